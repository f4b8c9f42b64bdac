// Play in the canvas on a fake clock: the run (whole animation or the segment, from the current
// frame, looping), the frames at their own times, the onion skin hidden, and the stop on the
// frame shown, which stays current; nothing of the animation changes.
#include <gtest/gtest.h>

#include <vector>

#include "ViewFakes.h"
#include "view/ports/PlaybackTicksPort.h"
#include "view/preview/PreviewSequence.h"

namespace {

class FakeClock : public IPreviewClock {
  public:
    std::int64_t GetTickMicros() override { return m_nNow; }
    void SleepUntil(std::int64_t nTick) override { m_nNow = std::max(m_nNow, nTick); }
    std::int64_t m_nNow = 1'000'000;
};

class FakeTicks : public IPlaybackTicksPort {
  public:
    void StartTicks() override { bTicking = true; }
    void StopTicks() override { bTicking = false; }
    bool bTicking = false;
};

struct PlayFixture : ViewFixture {
    explicit PlayFixture(int nFrames) : ViewFixture(nFrames) {
        view->SetPlaybackPorts(&ticks, &clock);
        // Every frame's neighbours would tint (0, 0) if the onion skin showed.
        for (int i = 0; i < nFrames; ++i)
            Dot(i, 0, 0);
        doc.SetModifiedFlag(false);
    }
    // Ticks every millisecond until nCount frame changes have come; the frames shown, each with
    // the milliseconds from its change to the next. Getting each new frame onto the screen takes
    // nDrawMicros.
    std::vector<std::pair<int, int>> Play(int nCount, std::int64_t nDrawMicros = 0) {
        std::vector<std::pair<int, int>> shown;
        std::int64_t nSince = clock.m_nNow;
        int nOnShow = view->m_nCurFrame;
        while (static_cast<int>(shown.size()) < nCount) {
            clock.m_nNow += 1000;
            if (view->OnPlayTick(PREVIEW_FINISH_WAIT)) {
                shown.emplace_back(nOnShow, static_cast<int>((clock.m_nNow - nSince) / 1000));
                nSince = clock.m_nNow;
                clock.m_nNow += nDrawMicros;
                view->OnPlayFrameShown();
                nOnShow = view->m_nCurFrame;
                EXPECT_EQ(OverlayPixel(0, 0), kWhite);  // no onion skin while playing
            }
        }
        return shown;
    }
    FakeClock clock;
    FakeTicks ticks;
};

TEST(PlayInCanvas, PlaysTheWholeAnimationFromTheCurrentFrameAndLoops) {
    PlayFixture f(4);
    f.doc.SetFrameTime(1, 5);  // the others show the default, 10 hundredths
    f.view->m_nCurFrame = 2;
    f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
    ASSERT_TRUE(f.view->IsPlayingInCanvas());
    EXPECT_TRUE(f.ticks.bTicking);
    const std::vector<std::pair<int, int>> expected = {{2, 100}, {3, 100}, {0, 100}, {1, 50}, {2, 100}};
    EXPECT_EQ(f.Play(5), expected);
}

// Each frame reaches the screen as long after its change as the one before it did, so counting
// from the change keeps every frame up for its time; counting from the screen would add the
// drawing to each.
TEST(PlayInCanvas, DrawingAFrameDoesNotLengthenIt) {
    PlayFixture f(3);
    f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
    const std::vector<std::pair<int, int>> expected = {{0, 100}, {1, 100}, {2, 100}, {0, 100}};
    EXPECT_EQ(f.Play(4, 3'000), expected);
}

struct SegmentCase {
    int nFrom, nTo;  // the segment fields, 1-based as typed
    int nCurrent;
    std::vector<int> frames;  // played, from the start
};

TEST(PlayInCanvas, WithTheSegmentOptionPlaysTheSegmentOnly) {
    const SegmentCase cases[] = {
        {2, 4, 2, {2, 3, 1, 2, 3}},     // from the current frame, inside the segment
        {2, 4, 5, {1, 2, 3, 1, 2}},     // outside it: from the segment's first frame
        {4, 2, 2, {2, 1, 3, 2, 1}},     // backward
        {3, 3, 0, {2, 2, 2}},           // one frame
        {5, 99, 0, {4, 5, 4, 5}},       // past the end: up to the last frame
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nFrom << "-" << c.nTo << " at " << c.nCurrent);
        PlayFixture f(6);
        f.frameWnd.nSegmentFrom = c.nFrom;
        f.frameWnd.nSegmentTo = c.nTo;
        f.view->m_nCurFrame = c.nCurrent;
        f.view->OnCommand(ID_VIEW_PLAY_SEGMENT);
        f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
        std::vector<int> frames;
        for (const auto& shown : f.Play(static_cast<int>(c.frames.size())))
            frames.push_back(shown.first);
        EXPECT_EQ(frames, c.frames);
    }
}

// Enter (the command again), Escape and a click each stop on the frame on show.
TEST(PlayInCanvas, StopsOnTheFrameShownWhichStaysCurrent) {
    for (int nWay = 0; nWay < 3; ++nWay) {
        SCOPED_TRACE(nWay);
        PlayFixture f(5);
        f.Draw(3, 3);  // a step to undo afterwards
        f.Dot(4, 7, 7);  // the onion skin of frame 3 shows it
        f.doc.SetModifiedFlag(false);
        f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
        f.Play(3);
        ASSERT_EQ(f.view->m_nCurFrame, 3);
        if (nWay == 0)
            f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
        else if (nWay == 1)
            f.view->OnCommand(ID_VIEW_STOP_PLAYING);
        else
            f.view->OnLButtonDown(MK_LBUTTON, CPoint(f.view->m_nMarginX + 20, f.view->m_nMarginY + 20));
        EXPECT_FALSE(f.view->IsPlayingInCanvas());
        EXPECT_FALSE(f.ticks.bTicking);
        EXPECT_EQ(f.view->m_nCurFrame, 3);
        EXPECT_EQ(f.frameWnd.calls.back(), "SetDuration 0");
        // The click drew nothing and took no capture; the animation is not modified.
        EXPECT_FALSE(f.wnd.bCaptured);
        EXPECT_EQ(f.FramePixel(3, 10, 10), kWhite);
        EXPECT_FALSE(f.doc.IsModified());
        // The onion skin is back, and the history kept.
        EXPECT_EQ(f.OverlayPixel(7, 7), kNextTint);
        EXPECT_TRUE(f.view->m_bCanUndo);
        EXPECT_FALSE(f.view->OnPlayTick(PREVIEW_FINISH_WAIT));
    }
}

TEST(PlayInCanvas, AnotherCommandStopsFirstAndActsOnTheFrameShown) {
    PlayFixture f(5);
    f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
    f.Play(2);
    f.view->OnCommand(ID_FRAME_STEP_FORWARD);
    EXPECT_FALSE(f.view->IsPlayingInCanvas());
    EXPECT_EQ(f.view->m_nCurFrame, 3);
}

TEST(PlayInCanvas, WithoutPortsNothingPlays) {
    ViewFixture f(3);
    CCmdUI ui(ID_VIEW_PLAY_IN_CANVAS);
    f.view->OnUpdateCommand(ID_VIEW_PLAY_IN_CANVAS, ui);
    EXPECT_FALSE(ui.m_bEnabled);
    f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
    EXPECT_FALSE(f.view->IsPlayingInCanvas());
}

}  // namespace

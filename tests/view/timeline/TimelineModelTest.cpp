// The timeline model's catch-up: what it tells the strip after each kind of change, the cells'
// facts, the totals, and thumbnails kept per frame until that frame's picture changes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "view/ViewFakes.h"
#include "view/timeline/TimelineModel.h"
#include "view/ports/PlaybackTicksPort.h"
#include "view/ports/TimelinePort.h"
#include "view/preview/PreviewSequence.h"

namespace {

// Stands in for the strip and writes each call it gets as a short string, so a test can compare
// both the calls and their order. The tests change the document or the view directly, call Sync,
// and then compare what Take returns; cell facts are read from the model itself.
class RecordingPort : public ITimelinePort {
  public:
    void SetStripExtent(int w, int h) override {
        calls.push_back("extent " + std::to_string(w) + "x" + std::to_string(h));
    }
    void RepaintCells(int a, int b) override {
        calls.push_back("cells " + std::to_string(a) + "-" + std::to_string(b));
    }
    void ScrollCellIntoView(int i) override { calls.push_back("show " + std::to_string(i)); }
    // Kept apart from the calls: a new totals text never shows up in Take, and only the latest one
    // is held.
    void SetTotalsText(const std::string& s) override { totals = s; }
    // Hands over the calls and leaves the list empty, so each check sees only what came since the
    // previous Take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }
    std::vector<std::string> calls;
    std::string totals;
};

using Calls = std::vector<std::string>;

// Time stands at 0 and a sleep returns at once, so playback can be switched on without real
// waiting.
class StillClock : public IPreviewClock {
  public:
    std::int64_t GetTickMicros() override { return 0; }
    void SleepUntil(std::int64_t) override {}
};

class NoTicks : public IPlaybackTicksPort {
  public:
    void StartTicks() override {}
    void StopTicks() override {}
};

}  // namespace

TEST(TimelineModel, SyncTellsOnlyWhatChanged) {
    ViewFixture f(10);  // 160 x 120: cells 72 wide, pitch 74
    RecordingPort port;
    CTimelineModel model(f.doc, *f.view, port);
    model.Sync();
    // Ten cells at pitch 74, less the gap of 2 after the last one: 10 × 74 - 2 = 738.
    EXPECT_EQ(port.Take(), (Calls{"extent 738x70", "show 0"}));
    model.Sync();
    EXPECT_EQ(port.Take(), Calls{});

    struct Case {
        const char* name;
        std::function<void()> change;
        Calls calls;
    };
    // The cases build on each other: each one's calls are the difference from the state the
    // previous case left, so their order matters.
    const std::vector<Case> cases = {
        {"own time", [&] { f.doc.SetFrameTime(4, 7); }, {"cells 4-4"}},
        {"current, with its onion skin", [&] { f.view->m_nCurFrame = 5; },
         {"cells 0-6", "show 5"}},
        {"onion off", [&] { f.view->m_bOverlayNext = false; }, {"cells 6-6"}},
        {"segment", [&] { f.frameWnd.nSegmentTo = 3; }, {"cells 0-2"}},
        {"default time: every cell", [&] { f.doc.SetDefaultFrameTime(12); }, {"cells 0-9"}},
        {"a frame more", [&] { f.doc.AddFrame(); }, {"extent 812x70", "show 5"}},
    };
    for (const Case& c : cases) {
        c.change();
        model.Sync();
        EXPECT_EQ(port.Take(), c.calls) << c.name;
    }
    const CTimelineCell cell = model.Cell(4);
    EXPECT_EQ(cell.nNumber, 5);
    EXPECT_EQ(cell.nTimeMs, 70);
    EXPECT_FALSE(cell.bDefaultTime);
    EXPECT_EQ(model.Cell(4).onion, OnionSide::Previous);
    EXPECT_EQ(model.Cell(3).onion, OnionSide::None);  // one frame of onion skin each way
    EXPECT_TRUE(model.Cell(0).bDefaultTime);
    EXPECT_EQ(model.Cell(0).nTimeMs, 120);
    EXPECT_TRUE(model.Cell(2).bInSegment);
    EXPECT_FALSE(model.Cell(3).bInSegment);
    // Ten frames at the default 120 ms plus frame 4's own 70 ms make 1.27 s; the segment is 3 ×
    // 120 ms. The literal is split before the 3 because a hex escape would otherwise take that
    // digit in.
    EXPECT_EQ(port.totals,
              "11 frames \xC2\xB7 1.27 s    Segment 1\xE2\x80\x93" "3: 3 frames \xC2\xB7 0.36 s");
}

TEST(TimelineModel, ThumbnailsFollowTheirFramesThroughMovesAndChanges) {
    ViewFixture f(4);
    RecordingPort port;
    CTimelineModel model(f.doc, *f.view, port);
    model.Sync();
    f.Dot(2, 0, 0);
    for (int i = 0; i < 4; ++i)
        model.Thumbnail(i);
    EXPECT_EQ(model.ThumbnailsMade(), 4u);
    // Frame 2 moved to the front keeps its thumbnail.
    f.view->m_nCurFrame = 2;
    f.view->m_selFrames.Reset(4, 2);
    f.view->MoveSelectedFrames(0);
    model.Sync();
    // The dot was drawn in frame 2, so finding it at index 0 with the count still 4 shows that the
    // cached picture moved with its frame.
    EXPECT_EQ(model.Thumbnail(0).At(0, 0), kThumbnailLineGrey);
    EXPECT_EQ(model.ThumbnailsMade(), 4u);
    // A present without a change checks the bits and keeps it; a change remakes it.
    model.OnCurrentPictureChanged();
    // The notice only marks the thumbnail as stale; the next Thumbnail call settles whether it
    // must be remade.
    EXPECT_TRUE(model.HasStaleThumbnails());
    model.Thumbnail(0);
    EXPECT_EQ(model.ThumbnailsMade(), 4u);
    EXPECT_FALSE(model.HasStaleThumbnails());
    f.Dot(0, 159, 119);
    model.OnCurrentPictureChanged();
    // The frame shrinks by 2.5 each way, so pixel (159, 119) lands in the last thumbnail pixel:
    // 159 / 2.5 = 63.6 and 119 / 2.5 = 47.6.
    EXPECT_EQ(model.Thumbnail(0).At(63, 47), kThumbnailLineGrey);
    EXPECT_EQ(model.ThumbnailsMade(), 5u);
    // A deleted frame's thumbnail goes with it.
    f.view->DeleteSelectedFrames();
    model.Sync();
    EXPECT_EQ(model.CachedThumbnails(), 3u);
}

// The bands under the cells are the canvas's onion skin: its frames, in its colours.
TEST(TimelineModel, OnionBandsFollowTheCanvasColoursLoopAndFixedFrames) {
    ViewFixture f(6);
    RecordingPort port;
    CTimelineModel model(f.doc, *f.view, port);
    model.Sync();
    port.Take();
    EXPECT_EQ(model.Cell(1).onion, OnionSide::Next);
    EXPECT_EQ(model.Cell(1).crOnion, RGB(205, 154, 154));

    f.view->m_onion.crNext = RGB(1, 2, 3);
    f.view->m_onion.bLoop = true;
    model.Sync();
    // With the loop on, the frame before frame 0 is frame 5. Only cells 1 and 5 differ, but the
    // range covers those between.
    EXPECT_EQ(port.Take(), (Calls{"cells 1-5"}));
    EXPECT_EQ(model.Cell(1).crOnion, RGB(1, 2, 3));
    EXPECT_EQ(model.Cell(5).onion, OnionSide::Previous);
    EXPECT_EQ(model.Cell(5).crOnion, RGB(154, 154, 205));

    // Fixed frames are held by frame id, not by index.
    f.view->m_onionFixed.insert(f.doc.GetFrameId(3));
    model.Sync();
    EXPECT_EQ(port.Take(), (Calls{"cells 3-3"}));
    EXPECT_EQ(model.Cell(3).onion, OnionSide::Fixed);
    EXPECT_EQ(model.Cell(3).crOnion, RGB(154, 205, 154));
    EXPECT_EQ(model.Cell(2).onion, OnionSide::None);
}

// The canvas plays without its onion skin, and so does the strip.
TEST(TimelineModel, OnionBandsGoWhileTheCanvasPlaysAndComeBackOnTheStop) {
    ViewFixture f(6);
    StillClock clock;
    NoTicks ticks;
    f.view->SetPlaybackPorts(&ticks, &clock);
    RecordingPort port;
    CTimelineModel model(f.doc, *f.view, port);
    // Syncs before reading, so each list reflects the view's state at the time of the call.
    const auto bands = [&] {
        model.Sync();
        std::vector<OnionSide> v;
        for (int i = 0; i < 6; ++i)
            v.push_back(model.Cell(i).onion);
        return v;
    };
    const std::vector<OnionSide> none(6, OnionSide::None);
    const std::vector<OnionSide> before = bands();
    // Makes sure there is a band to lose; otherwise the comparisons below could pass with no bands
    // at all.
    EXPECT_EQ(before[1], OnionSide::Next);
    f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
    ASSERT_TRUE(f.view->IsPlayingInCanvas());
    EXPECT_EQ(bands(), none);
    // The same command that started playback stops it.
    f.view->OnCommand(ID_VIEW_PLAY_IN_CANVAS);
    EXPECT_EQ(bands(), before);
}

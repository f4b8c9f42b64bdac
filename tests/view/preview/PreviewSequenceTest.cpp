// The player's frame order, frame times and progress bar, on a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "view/preview/PreviewSequence.h"

namespace {

class FakeClock : public IPreviewClock {
  public:
    std::int64_t GetTickMicros() override {
        const std::int64_t n = m_nNow;
        m_nNow += m_nAdvancePerRead;
        return n;
    }
    void SleepUntil(std::int64_t nTick) override {
        sleeps.push_back(nTick - m_nNow);
        m_nNow = std::max(m_nNow, nTick);
    }
    void AdvanceMs(int nMs) { m_nNow += std::int64_t{nMs} * 1000; }
    std::vector<std::int64_t> sleeps;
    std::int64_t NowMs() const { return m_nNow / 1000; }
    std::int64_t m_nNow = 5'000'000;  // any origin
    std::int64_t m_nAdvancePerRead = 0;
};

// An animation's own frame times; indices past the end have no frame (time 0).
CPreviewSequence::FrameTimeFn Times(std::vector<int> times) {
    return [times](int n) { return n >= 0 && n < static_cast<int>(times.size()) ? times[n] : 0; };
}

struct Shown {
    int nIndex;
    std::int64_t nAtMs;  // when it was put up
    int nProgress;       // progress bar position while it was up
};

// Plays with a timer ticking every nTickMs until nCount frames have come up (the first included).
std::vector<Shown> Play(CPreviewSequence& seq, FakeClock& clock, int nCount, int nTickMs = 1) {
    std::vector<Shown> shown;
    seq.Start();
    shown.push_back({seq.GetCurrent(), clock.NowMs(), seq.GetProgress().nPos});
    for (int nGuard = 0; static_cast<int>(shown.size()) < nCount && nGuard < 1'000'000; ++nGuard) {
        clock.AdvanceMs(nTickMs);
        const int nPeek = seq.PeekNext();
        const bool bChanged = seq.OnTimer();
        if (!bChanged)
            continue;
        EXPECT_EQ(seq.GetCurrent(), nPeek);  // what the player made ready is what comes

        shown.push_back({seq.GetCurrent(), clock.NowMs(), seq.GetProgress().nPos});
    }
    return shown;
}

std::vector<int> Indices(const std::vector<Shown>& shown) {
    std::vector<int> v;
    for (const Shown& s : shown)
        v.push_back(s.nIndex);
    return v;
}

std::vector<std::int64_t> Durations(const std::vector<Shown>& shown) {
    std::vector<std::int64_t> v;
    for (std::size_t i = 1; i < shown.size(); ++i)
        v.push_back(shown[i].nAtMs - shown[i - 1].nAtMs);
    return v;
}

struct RunCase {
    const char* name;
    int nFirst;
    int nLast;
    int nFrames;  // frames of the animation
    std::vector<int> expected;
};

class PreviewRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(PreviewRuns, PlayInOrderAndLoop) {
    const RunCase& c = GetParam();
    FakeClock clock;
    CPreviewSequence seq(c.nFirst, c.nLast, Times(std::vector<int>(c.nFrames, 0)), 10, clock);
    EXPECT_EQ(Indices(Play(seq, clock, static_cast<int>(c.expected.size()))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Player, PreviewRuns,
    ::testing::Values(
        RunCase{"WholeAnimationOf12", 0, 11, 12, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 1}},
        // The segment fields 3 to 7 are indices 2 to 6.
        RunCase{"Segment3To7", 2, 6, 12, {2, 3, 4, 5, 6, 2, 3}},
        // The segment fields 5 to 2: backward, back to the first after the last.
        RunCase{"BackwardSegment5To2", 4, 1, 12, {4, 3, 2, 1, 4, 3, 2, 1, 4}},
        RunCase{"OneFrame", 2, 2, 12, {2, 2, 2, 2}},
        RunCase{"OneFrameAnimation", 0, 0, 1, {0, 0, 0}},
        // Indices past the frame count are played like the others; they have no picture.
        RunCase{"SegmentPastTheEnd", 2, 6, 4, {2, 3, 4, 5, 6, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PreviewSequence, EachFrameStaysUpForItsOwnTimeOrTheDefault) {
    FakeClock clock;
    // Frame 1 uses the default; index 3 has no frame and lasts the default too.
    CPreviewSequence seq(0, 3, Times({25, 0, 1}), 10, clock);
    const std::vector<Shown> shown = Play(seq, clock, 6);
    EXPECT_EQ(Indices(shown), (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(Durations(shown), (std::vector<std::int64_t>{250, 100, 10, 100, 250}));
}

TEST(PreviewSequence, AFrameIsNeverCutShortEvenByAMicrosecond) {
    FakeClock clock;
    CPreviewSequence seq(0, 1, Times({5, 5}), 10, clock);
    seq.Start();
    clock.m_nNow += 49'999;
    EXPECT_FALSE(seq.OnTimer());
    clock.m_nNow += 1;
    EXPECT_TRUE(seq.OnTimer());
    EXPECT_EQ(seq.GetCurrent(), 1);
}

TEST(PreviewSequence, AFrameDueBeforeTheNextTickIsWaitedOutToTheMicrosecond) {
    FakeClock clock;
    CPreviewSequence seq(0, 1, Times({5, 5}), 10, clock);
    seq.Start();
    clock.m_nNow += 48'900;  // 1.1 ms to go: the next 1 ms tick comes first
    EXPECT_FALSE(seq.OnTimer(1000));
    EXPECT_TRUE(clock.sleeps.empty());
    clock.m_nNow += 300;  // 0.8 ms to go: the next tick would come too late
    EXPECT_TRUE(seq.OnTimer(1000));
    EXPECT_EQ(clock.sleeps, (std::vector<std::int64_t>{800}));
    EXPECT_EQ(seq.GetCurrent(), 1);
    EXPECT_EQ(seq.GetLastTick(), 5'000'000 + 50'000);  // frame 1 counts from its due moment
}

TEST(PreviewSequence, LateTicksAreNotMadeUpAndSkipNoFrame) {
    FakeClock clock;
    CPreviewSequence seq(0, 2, Times({10, 10, 10}), 10, clock);
    seq.Start();
    clock.AdvanceMs(340);  // one tick, far too late
    EXPECT_TRUE(seq.OnTimer());
    EXPECT_EQ(seq.GetCurrent(), 1);  // not frame 3 or beyond: nothing is skipped
    clock.AdvanceMs(99);
    EXPECT_FALSE(seq.OnTimer());  // frame 1 counts its 100 ms from when it came up
    clock.AdvanceMs(1);
    EXPECT_TRUE(seq.OnTimer());
    EXPECT_EQ(seq.GetCurrent(), 2);
}

TEST(PreviewSequence, TheNewFrameCountsFromTheClockReadAfterChoosingIt) {
    FakeClock clock;
    CPreviewSequence seq(0, 1, Times({1, 1}), 10, clock);
    seq.Start();
    clock.m_nAdvancePerRead = 3000;  // each read of the clock takes 3 ms
    clock.AdvanceMs(10);
    ASSERT_TRUE(seq.OnTimer());  // reads at +10 and +13 ms
    EXPECT_EQ(seq.GetDueTick(), 5'000'000 + 13'000 + 10'000);
}

TEST(PreviewSequence, ADefaultTimeOf0ShowsTheNextFrameAtEveryTick) {
    FakeClock clock;
    CPreviewSequence seq(0, 2, Times({0, 0, 0}), 0, clock);
    const std::vector<Shown> shown = Play(seq, clock, 5);
    EXPECT_EQ(Indices(shown), (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_EQ(Durations(shown), (std::vector<std::int64_t>{1, 1, 1, 1}));
}

TEST(PreviewSequence, ProgressShowsTheFrameOnShowInAForwardRun) {
    FakeClock clock;
    CPreviewSequence seq(2, 6, Times(std::vector<int>(12, 0)), 10, clock);
    const std::vector<Shown> shown = Play(seq, clock, 8);
    EXPECT_EQ(seq.GetProgress().nLower, 2);
    EXPECT_EQ(seq.GetProgress().nUpper, 6);
    for (const Shown& s : shown)
        EXPECT_EQ(s.nProgress, s.nIndex);
}

TEST(PreviewSequence, ProgressStaysAtTheStartInBackwardAndOneFrameRuns) {
    for (const auto& [nFirst, nLast] : std::vector<std::pair<int, int>>{{4, 1}, {3, 3}, {0, 0}}) {
        FakeClock clock;
        CPreviewSequence seq(nFirst, nLast, Times(std::vector<int>(12, 0)), 10, clock);
        for (const Shown& s : Play(seq, clock, 7))
            EXPECT_EQ(s.nProgress, nFirst);
    }
}

// The user's steps follow the run's order and wrap at its ends, in every kind of run.
TEST(PreviewSequence, StepsFollowTheRunAndWrap) {
    struct Case {
        const char* name;
        int nFirst, nLast;
        std::vector<int> forward;  // after each StepForward from the start
        std::vector<int> back;     // after each StepBack from the start
    };
    const Case cases[] = {
        {"forward", 1, 3, {2, 3, 1, 2}, {3, 2, 1, 3}},
        {"backward", 5, 2, {4, 3, 2, 5}, {2, 3, 4, 5}},
        {"one frame", 4, 4, {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        FakeClock clock;
        CPreviewSequence seq(c.nFirst, c.nLast, Times({}), 10, clock);
        seq.Start();
        std::vector<int> forward, back;
        for (std::size_t i = 0; i < c.forward.size(); ++i) {
            seq.StepForward();
            forward.push_back(seq.GetCurrent());
        }
        seq.GoFirst();
        EXPECT_EQ(seq.GetCurrent(), c.nFirst) << c.name;
        for (std::size_t i = 0; i < c.back.size(); ++i) {
            seq.StepBack();
            back.push_back(seq.GetCurrent());
        }
        EXPECT_EQ(forward, c.forward) << c.name;
        EXPECT_EQ(back, c.back) << c.name;
    }
}

// Paused, no tick changes the frame; resumed, the frame on show stays up for its whole time.
TEST(PreviewSequence, PauseHoldsTheFrameAndResumeRestartsItsTime) {
    FakeClock clock;
    CPreviewSequence seq(0, 2, Times({20, 30, 40}), 10, clock);
    seq.Start();
    seq.Pause();
    clock.AdvanceMs(5000);
    EXPECT_FALSE(seq.OnTimer());
    EXPECT_EQ(seq.GetCurrent(), 0);
    seq.Resume();
    clock.AdvanceMs(199);
    EXPECT_FALSE(seq.OnTimer());
    clock.AdvanceMs(1);
    EXPECT_TRUE(seq.OnTimer());
    EXPECT_EQ(seq.GetCurrent(), 1);
    EXPECT_EQ(seq.GetProgress().nPos, 1);
}

TEST(PreviewProgress, RangeEndsAreSixteenBitValues) {
    CPreviewProgress progress;
    progress.SetRange(0, 70000);  // 70000 as a 16-bit value is 4464
    EXPECT_EQ(progress.nUpper, 4464);
    progress.SetRange(0, -1);
    EXPECT_EQ(progress.nUpper, -1);
    EXPECT_EQ(progress.nPos, 0);
}

}  // namespace

// Previous, next, insert, delete and clear frame, and the navigator bar.

#include <gtest/gtest.h>

#include "ViewFakes.h"

namespace {

// Frame i gets a black pixel at (i, 0), so a frame can be recognised after it moved.
void MarkFrames(ViewFixture& f) {
    // Frame i is marked in column i, so the frames must not outnumber the columns of a frame.
    for (int i = 0; i < f.doc.GetFrameCount(); ++i)
        f.Dot(i, i, 0);
}

// Compares every pixel with white and stops at the first that differs, so one dot left over from a
// mark is enough to make a frame count as not blank.
bool IsBlank(ViewFixture& f, int nFrame) {
    const CSize size = f.doc.GetFrameSize();
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            if (f.FramePixel(nFrame, x, y) != kWhite)
                return false;
        }
    }
    return true;
}

// Asks the view the way a menu does. The expectation inside also checks that the view answers for
// the command; if it fails, the enabled state is still returned and the calling test goes on.
bool PreviousEnabled(ViewFixture& f) {
    CCmdUI ui(ID_FRAME_PREVIOUS);
    EXPECT_TRUE(f.view->OnUpdateCommand(ID_FRAME_PREVIOUS, ui));
    return ui.m_bEnabled;
}

}  // namespace

TEST(ViewFrameCommands, PreviousAtFrameZeroDoesNothing) {
    ViewFixture f(3);
    EXPECT_FALSE(PreviousEnabled(f));
    // Whatever the fixture and the query above recorded is dropped, so the lists checked below
    // hold only what the command itself does.
    f.frameWnd.calls.clear();
    f.wnd.presents.clear();
    // The command counts as handled although nothing happens at frame 0. The handler is then
    // called directly as well, so the result does not rest on the disabled menu entry.
    EXPECT_TRUE(f.view->OnCommand(ID_FRAME_PREVIOUS));
    f.view->OnFramePrevious();
    EXPECT_EQ(f.view->m_nCurFrame, 0);
    EXPECT_TRUE(f.frameWnd.calls.empty());
    EXPECT_TRUE(f.wnd.presents.empty());
}

TEST(ViewFrameCommands, PreviousStepsBackAndRefreshes) {
    ViewFixture f(3);
    // Only the target frame gets this time, so "SetDuration 15" shows that the duration comes from
    // the frame stepped to and not from the one left.
    f.doc.SetFrameTime(1, 15);
    f.Dot(0, 9, 9);
    f.view->m_nCurFrame = 2;
    EXPECT_TRUE(PreviousEnabled(f));
    f.frameWnd.calls.clear();
    f.wnd.presents.clear();
    f.view->OnCommand(ID_FRAME_PREVIOUS);
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{"SetDuration 15"});
    EXPECT_EQ(f.OverlayPixel(9, 9), kPrevTint);  // overlays rebuilt around frame 1
    // One step gives a single repaint, and it covers the whole 160 x 120 frame.
    ASSERT_EQ(f.wnd.presents.size(), 1u);
    EXPECT_EQ(f.wnd.presents[0].rcSource, CRect(0, 0, 160, 120));
}

TEST(ViewFrameCommands, NextOnTheLastFrameAppendsOne) {
    ViewFixture f(3);
    f.view->m_nCurFrame = 2;
    f.frameWnd.calls.clear();
    f.view->OnCommand(ID_FRAME_NEXT);
    EXPECT_EQ(f.doc.GetFrameCount(), 4);
    EXPECT_EQ(f.view->m_nCurFrame, 3);
    EXPECT_TRUE(IsBlank(f, 3));
    // Comparing the whole list also fixes the order: the navigator learns the new frame count
    // first, then the time of the appended frame.
    const std::vector<std::string> expected = {"SetSegmentRange 4", "SetDuration 0"};
    EXPECT_EQ(f.frameWnd.calls, expected);
}

TEST(ViewFrameCommands, NextInsideTheAnimationOnlySteps) {
    ViewFixture f(3);
    f.frameWnd.calls.clear();
    f.view->OnCommand(ID_FRAME_NEXT);
    EXPECT_EQ(f.doc.GetFrameCount(), 3);
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    // No SetSegmentRange here, because the number of frames stays the same.
    EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{"SetDuration 0"});
}

TEST(ViewFrameCommands, InsertPutsABlankFrameBeforeTheCurrentOne) {
    ViewFixture f(5);
    MarkFrames(f);
    f.view->m_nCurFrame = 2;
    f.frameWnd.calls.clear();
    f.view->OnCommand(ID_FRAME_INSERT);
    EXPECT_EQ(f.doc.GetFrameCount(), 6);
    // The index stays 2 but now stands for the new frame, so the user goes on drawing in the blank
    // one. Old frames 2 to 4 move up to 3 to 5.
    EXPECT_EQ(f.view->m_nCurFrame, 2);
    EXPECT_TRUE(IsBlank(f, 2));
    EXPECT_EQ(f.FramePixel(3, 2, 0), kBlack);  // the former frame 2
    EXPECT_EQ(f.FramePixel(1, 1, 0), kBlack);
    const std::vector<std::string> expected = {"SetSegmentRange 6", "SetDuration 0"};
    EXPECT_EQ(f.frameWnd.calls, expected);
    EXPECT_TRUE(f.view->m_bCanUndo);
}

TEST(ViewFrameCommands, DeleteOfTheOnlyFrameLeavesOneBlankFrame) {
    ViewFixture f(1);
    // The dot proves that the frame was really replaced: the count is 1 before and after, so it
    // alone would not show a deletion.
    f.Dot(0, 1, 1);
    f.view->OnCommand(ID_FRAME_DELETE);
    EXPECT_EQ(f.doc.GetFrameCount(), 1);
    EXPECT_EQ(f.view->m_nCurFrame, 0);
    EXPECT_TRUE(IsBlank(f, 0));
    // No answer was queued, yet the deletion went ahead: the fake prompt agrees unless a test
    // gives it another answer.
    EXPECT_EQ(f.prompts.asked,
              std::vector<std::string>{"Delete frame: Are you sure you want to delete this frame"});
}

TEST(ViewFrameCommands, DeleteOfTheLastFrameMovesBackOne) {
    ViewFixture f(5);
    MarkFrames(f);
    // Frame 3 becomes the current one once frame 4 is gone, so its time is the one the frame
    // window must be given.
    f.doc.SetFrameTime(3, 33);
    f.view->m_nCurFrame = 4;
    f.frameWnd.calls.clear();
    f.view->OnCommand(ID_FRAME_DELETE);
    EXPECT_EQ(f.doc.GetFrameCount(), 4);
    EXPECT_EQ(f.view->m_nCurFrame, 3);
    EXPECT_EQ(f.FramePixel(3, 3, 0), kBlack);
    const std::vector<std::string> expected = {"SetSegmentRange 4", "SetDuration 33"};
    EXPECT_EQ(f.frameWnd.calls, expected);
}

TEST(ViewFrameCommands, DeleteInTheMiddleKeepsTheIndex) {
    ViewFixture f(4);
    MarkFrames(f);
    f.view->m_nCurFrame = 1;
    f.view->OnCommand(ID_FRAME_DELETE);
    EXPECT_EQ(f.doc.GetFrameCount(), 3);
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    // Old frame 2 has moved down to index 1 and is known by its mark in column 2.
    EXPECT_EQ(f.FramePixel(1, 2, 0), kBlack);
}

TEST(ViewFrameCommands, ClearGivesAWhiteFrameWithTimeZeroAtTheSameIndex) {
    // Deleting the last frame moves the index back, clearing it must not, so that position is
    // tried along with an inner one.
    for (int nCur : {1, 2}) {  // inside, and the last frame
        ViewFixture f(3);
        MarkFrames(f);
        // A second dot and a time other than zero give the command something to reset besides the
        // mark.
        f.Dot(nCur, 50, 50);
        f.doc.SetFrameTime(nCur, 50);
        f.view->m_nCurFrame = nCur;
        f.frameWnd.calls.clear();
        f.view->OnCommand(ID_FRAME_CLEAR);
        EXPECT_EQ(f.doc.GetFrameCount(), 3) << nCur;
        EXPECT_EQ(f.view->m_nCurFrame, nCur) << nCur;
        EXPECT_TRUE(IsBlank(f, nCur)) << nCur;
        EXPECT_EQ(f.doc.GetFrameTime(nCur), 0) << nCur;
        EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{"SetDuration 0"}) << nCur;
        // Frame 0 keeps its mark: the clearing reaches the current frame alone.
        EXPECT_EQ(f.FramePixel(0, 0, 0), kBlack) << nCur;
        EXPECT_EQ(f.prompts.asked, std::vector<std::string>{
                                       "Clear frame: Are you sure you want to clear this frame"});
    }
}

TEST(ViewFrameCommands, CancelledConfirmationsChangeNothing) {
    for (UINT nID : {ID_FRAME_DELETE, ID_FRAME_CLEAR}) {
        ViewFixture f(3);
        MarkFrames(f);
        f.view->m_nCurFrame = 1;
        f.prompts.answers = {PromptAnswer::Cancel};
        f.frameWnd.calls.clear();
        f.wnd.presents.clear();
        // Cleared after the setup has drawn its marks, so a set flag can only come from the
        // command.
        f.doc.SetModifiedFlag(false);
        f.view->OnCommand(nID);
        EXPECT_EQ(f.prompts.asked.size(), 1u) << nID;
        EXPECT_EQ(f.doc.GetFrameCount(), 3) << nID;
        EXPECT_EQ(f.FramePixel(1, 1, 0), kBlack) << nID;
        EXPECT_FALSE(f.doc.IsModified()) << nID;
        // A cancelled command must not leave an undo step behind, as there would be nothing to
        // undo.
        EXPECT_FALSE(f.view->m_bCanUndo) << nID;
        EXPECT_TRUE(f.frameWnd.calls.empty()) << nID;
        EXPECT_TRUE(f.wnd.presents.empty()) << nID;
    }
}

// One navigator button: the command, the frame it starts from and the frame it must reach among
// seven.
struct NavigatorCase {
    UINT nID;
    int nFrom;
    int nTo;
};

class NavigatorTest : public ::testing::TestWithParam<NavigatorCase> {};

TEST_P(NavigatorTest, StepsAndWrapsAroundSevenFrames) {
    const NavigatorCase& c = GetParam();
    ViewFixture f(7);
    // The time depends on the target, for example 71 for frame 1, so the recorded duration tells
    // which frame was shown.
    f.doc.SetFrameTime(c.nTo, 70 + c.nTo);
    f.view->m_nCurFrame = c.nFrom;
    // Both flags are set by hand so that the test can see them dropped: moving to another frame
    // ends undo and redo, whichever button is used.
    f.view->m_bCanUndo = TRUE;
    f.view->m_bCanRedo = TRUE;
    f.frameWnd.calls.clear();
    f.wnd.presents.clear();
    EXPECT_TRUE(f.view->OnCommand(c.nID));
    EXPECT_EQ(f.view->m_nCurFrame, c.nTo);
    EXPECT_EQ(f.doc.GetFrameCount(), 7);
    EXPECT_FALSE(f.view->m_bCanUndo);
    EXPECT_FALSE(f.view->m_bCanRedo);
    EXPECT_EQ(f.frameWnd.calls,
              std::vector<std::string>{"SetDuration " + std::to_string(70 + c.nTo)});
    // A jump is painted once, not once for each frame passed or each turn around the animation.
    EXPECT_EQ(f.wnd.presents.size(), 1u);
}

// The ten-steps wrap by whole turns of seven: 5 + 10 = 15 and 15 − 14 = 1; 3 − 10 = −7 and −7 + 7
// = 0; 2 − 10 = −8 and −8 + 14 = 6.
INSTANTIATE_TEST_SUITE_P(
    Cases, NavigatorTest,
    ::testing::Values(NavigatorCase{ID_NAV_FORWARD_TEN, 5, 1}, NavigatorCase{ID_NAV_BACK_TEN, 3, 0},
                      NavigatorCase{ID_NAV_BACK_TEN, 2, 6}, NavigatorCase{ID_NAV_FORWARD_ONE, 6, 0},
                      NavigatorCase{ID_NAV_FORWARD_ONE, 2, 3}, NavigatorCase{ID_NAV_BACK_ONE, 0, 6},
                      NavigatorCase{ID_NAV_BACK_ONE, 4, 3}, NavigatorCase{ID_NAV_FIRST, 5, 0},
                      NavigatorCase{ID_NAV_LAST, 2, 6}));

TEST(ViewFrameCommands, TenStepsWrapMoreThanOnceInAShortAnimation) {
    // Adding or subtracting the count just once would leave −7 or 9, outside the three frames, so
    // the wrap has to repeat until the index is in range.
    ViewFixture f(3);
    f.view->OnCommand(ID_NAV_BACK_TEN);  // −10 + 3 + 3 + 3 + 3
    EXPECT_EQ(f.view->m_nCurFrame, 2);
    f.view->OnCommand(ID_NAV_FORWARD_TEN);  // 12 − 3 − 3 − 3 − 3
    EXPECT_EQ(f.view->m_nCurFrame, 0);
}

TEST(ViewFrameCommands, EveryFrameCommandIsAlwaysEnabledButPrevious) {
    // With a single frame there is nowhere to go and nothing to spare, and still these commands
    // stay enabled.
    ViewFixture f(1);
    for (UINT nID :
         {ID_FRAME_NEXT, ID_FRAME_INSERT, ID_FRAME_DELETE, ID_FRAME_CLEAR, ID_NAV_FIRST,
          ID_NAV_LAST, ID_NAV_BACK_ONE, ID_NAV_BACK_TEN, ID_NAV_FORWARD_ONE, ID_NAV_FORWARD_TEN}) {
        CCmdUI ui(nID);
        EXPECT_TRUE(f.view->OnUpdateCommand(nID, ui)) << nID;
        EXPECT_TRUE(ui.m_bEnabled) << nID;
        // The view claims the command but leaves its state alone, so the enabled state seen here
        // is the one CCmdUI starts with.
        EXPECT_FALSE(ui.m_bEnableSet) << nID;
    }
    // An ID the view does not know: both functions return false, which tells it apart from a
    // command that was handled without effect.
    CCmdUI ui(1);
    EXPECT_FALSE(f.view->OnUpdateCommand(1, ui));
    EXPECT_FALSE(f.view->OnCommand(1));
}

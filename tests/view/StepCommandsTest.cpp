// The keys' commands beyond the menu's: steps between frames that append nothing and keep the
// history, zoom by one step and to the window, the picture centred, and the floating picture
// moved by keys.
#include <gtest/gtest.h>

#include "ViewFakes.h"

namespace {

struct StepCase {
    UINT nID;
    int nFrom;
    int nTo;  // -1: disabled, nothing happens
};

TEST(StepCommands, GoBetweenFramesWithoutAppendingAndKeepTheHistory) {
    const StepCase cases[] = {
        {ID_FRAME_STEP_BACK, 2, 1},    {ID_FRAME_STEP_BACK, 0, -1},
        {ID_FRAME_STEP_FORWARD, 1, 2}, {ID_FRAME_STEP_FORWARD, 3, -1},
        {ID_FRAME_GO_FIRST, 2, 0},     {ID_FRAME_GO_LAST, 1, 3},
    };
    for (const StepCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nID << " from " << c.nFrom);
        ViewFixture f(4);
        f.view->m_nCurFrame = c.nFrom;
        f.Draw(5, 5);
        CCmdUI ui(c.nID);
        f.view->OnUpdateCommand(c.nID, ui);
        EXPECT_EQ(ui.m_bEnabled, c.nTo >= 0);
        f.view->OnCommand(c.nID);
        EXPECT_EQ(f.view->m_nCurFrame, c.nTo >= 0 ? c.nTo : c.nFrom);
        EXPECT_EQ(f.doc.GetFrameCount(), 4);
        EXPECT_TRUE(f.view->m_bCanUndo);
    }
}

struct FitCase {
    CSize sizeFrame;
    CSize sizeClient;
    int nZoom;
};

TEST(StepCommands, FitToWindowTakesTheLargestZoomThatShowsTheWholeFrame) {
    const FitCase cases[] = {
        {{160, 120}, {800, 600}, 5},   {{160, 120}, {799, 600}, 4},
        {{160, 120}, {800, 599}, 4},   {{1024, 1024}, {800, 600}, 1},
        {{8, 8}, {1000, 1000}, 30},    {{100, 10}, {1000, 1000}, 10},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sizeClient.cx << "x" << c.sizeClient.cy);
        ViewFixture f(1, c.sizeFrame);
        f.wnd.sizeClient = c.sizeClient;
        f.view->OnCommand(ID_VIEW_FIT_TO_WINDOW);
        EXPECT_EQ(f.view->m_nZoom, c.nZoom);
    }
}

TEST(StepCommands, ZoomStepsStopAtTheirEnds) {
    ViewFixture f(1);
    f.view->OnCommand(ID_VIEW_ZOOM_IN);
    EXPECT_EQ(f.view->m_nZoom, 3);
    f.view->OnCommand(ID_VIEW_ZOOM_OUT);
    f.view->OnCommand(ID_VIEW_ZOOM_OUT);
    EXPECT_EQ(f.view->m_nZoom, 1);
    CCmdUI ui(ID_VIEW_ZOOM_OUT);
    f.view->OnUpdateCommand(ID_VIEW_ZOOM_OUT, ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

TEST(StepCommands, CenterCanvasPutsTheMiddleOfThePictureInTheMiddle) {
    ViewFixture f(1);
    f.wnd.sizeClient = CSize(200, 100);
    f.wnd.nScrollLimitX = 100000;
    f.wnd.nScrollLimitY = 100000;
    f.view->CenterCanvas();
    // Zoom 2: the middle of the picture is 160 and 120 pixels past the margins.
    EXPECT_EQ(f.wnd.ptScroll, CPoint(f.view->m_nMarginX + 160 - 100, f.view->m_nMarginY + 120 - 50));
    // A window larger than the whole content stays at the start.
    f.wnd.nScrollLimitX = 0;
    f.wnd.nScrollLimitY = 0;
    f.view->CenterCanvas();
    EXPECT_EQ(f.wnd.ptScroll, CPoint(0, 0));
}

TEST(StepCommands, ArrowKeysMoveTheFloatingPictureInOneStep) {
    ViewFixture f(1);
    f.Dot(0, 10, 10);
    f.view->OnCommand(ID_TOOL_SELECTION);
    // A band from (8, 8) to (14, 14) lifts the dot.
    const auto at = [&](int x, int y) {
        return CPoint(f.view->m_nMarginX + 2 * x, f.view->m_nMarginY + 2 * y);
    };
    f.view->OnLButtonDown(MK_LBUTTON, at(8, 8));
    f.view->OnMouseMove(MK_LBUTTON, at(14, 14));
    f.view->OnLButtonUp(0, at(14, 14));
    ASSERT_EQ(f.view->m_nTool, TOOL_FLOATING);
    CCmdUI ui(ID_SEL_NUDGE_FIRST);
    f.view->OnUpdateCommand(ID_SEL_NUDGE_FIRST, ui);
    EXPECT_TRUE(ui.m_bEnabled);
    f.view->OnCommand(ID_SEL_NUDGE_FIRST + 1);      // right by one
    f.view->OnCommand(ID_SEL_NUDGE_FIRST + 4 + 3);  // down by ten
    EXPECT_EQ(f.view->m_rcSelDest, CRect(9, 18, 15, 24));
    f.view->CommitSelection();
    EXPECT_EQ(f.FramePixel(0, 11, 20), kBlack);
    EXPECT_EQ(f.FramePixel(0, 10, 10), kWhite);
    // One Undo takes the lift and both moves back.
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.FramePixel(0, 10, 10), kBlack);
    EXPECT_EQ(f.FramePixel(0, 11, 20), kWhite);
}

}  // namespace

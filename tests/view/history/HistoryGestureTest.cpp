// The history under real gestures: presses and releases through the mouse handlers, as the
// canvas widget delivers them.

#include <gtest/gtest.h>

#include "view/ViewFakes.h"

namespace {

// Window point of frame pixel (x, y) at zoom 2 with margins (324, 20).
CPoint At(int x, int y) {
    // The added 1 picks the second of the two window pixels that a frame pixel spans on each axis:
    // At(10, 10) is (345, 41), and (345 - 324) / 2 is 10 again in whole numbers.
    return CPoint(324 + 2 * x + 1, 20 + 2 * y + 1);
}

}  // namespace

TEST(ViewHistoryGestures, PenStrokesAcrossFramesUndoOnTheirOwnFrames) {
    ViewFixture f(2);
    f.view->OnLButtonDown(MK_LBUTTON, At(10, 10));
    f.view->OnMouseMove(MK_LBUTTON, At(20, 10));
    f.view->OnLButtonUp(0, At(20, 10));
    // No event touched x = 15; it is black only if the move joined 10 to 20.
    ASSERT_EQ(f.FramePixel(0, 15, 10), kBlack);

    f.view->OnCommand(ID_FRAME_NEXT);
    f.view->OnLButtonDown(MK_LBUTTON, At(30, 30));
    f.view->OnLButtonUp(0, At(30, 30));
    ASSERT_EQ(f.FramePixel(1, 30, 30), kBlack);

    // A middle press undoes too, here the dot on the current frame 1.
    f.view->OnMButtonDown(MK_MBUTTON, At(0, 0));
    EXPECT_EQ(f.FramePixel(1, 30, 30), kWhite);
    // The step left belongs to frame 0 while frame 1 is current, so Undo has to switch frames as
    // well.
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.view->m_nCurFrame, 0);
    EXPECT_EQ(f.FramePixel(0, 15, 10), kWhite);
    EXPECT_EQ(f.FramePixel(1, 15, 10), kWhite);

    // Redo runs oldest first, the line and then the dot; the crossed checks below catch a picture
    // restored onto the wrong frame.
    f.view->OnCommand(ID_EDIT_REDO);
    f.view->OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.FramePixel(0, 15, 10), kBlack);
    EXPECT_EQ(f.FramePixel(1, 30, 30), kBlack);
    EXPECT_EQ(f.FramePixel(0, 30, 30), kWhite);
    EXPECT_EQ(f.FramePixel(1, 15, 10), kWhite);
}

TEST(ViewHistoryGestures, LineThenClearThenUndoBoth) {
    ViewFixture f(1);
    f.view->OnCommand(ID_TOOL_LINE);
    f.view->OnLButtonDown(MK_LBUTTON, At(5, 5));
    f.view->OnMouseMove(MK_LBUTTON, At(40, 5));
    f.view->OnLButtonUp(0, At(40, 5));
    ASSERT_EQ(f.FramePixel(0, 20, 5), kBlack);
    f.view->OnCommand(ID_FRAME_CLEAR);
    ASSERT_EQ(f.FramePixel(0, 20, 5), kWhite);
    // Clear is a step of its own, so the first Undo brings back the line and the second removes
    // it.
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.FramePixel(0, 20, 5), kBlack);
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.FramePixel(0, 20, 5), kWhite);
    CCmdUI ui(ID_EDIT_UNDO);
    f.view->OnUpdateCommand(ID_EDIT_UNDO, ui);
    EXPECT_FALSE(ui.m_bEnabled);
}

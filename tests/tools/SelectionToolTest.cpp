// The selection tool through the mouse handlers: the band and the lift, the drags of the free
// and proportional modes, the commit, the mode buttons, the marks the canvas paints and the
// history of a floating picture.

#include <gtest/gtest.h>

#include "view/SelectionFakes.h"

TEST(SelectionTool, BandLiftsExactlyItsRectangle) {
    SelectionFixture f;
    f.FillFrame(0, kBlack);
    f.Lift(10, 10, 30, 20);
    EXPECT_EQ(f.v().m_nTool, TOOL_FLOATING);
    EXPECT_EQ(f.v().m_rcSelSource, CRect(10, 10, 30, 20));
    EXPECT_EQ(f.v().m_rcSelDest, CRect(10, 10, 30, 20));
    ASSERT_TRUE(f.v().m_pbmSelection);
    EXPECT_EQ(f.v().m_pbmSelection->GetWidth(), 20);
    EXPECT_EQ(f.v().m_pbmSelection->GetHeight(), 10);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(f.PicturePixel(x, y), kBlack) << x << "," << y;
    // White exactly in columns 10 … 29 and rows 10 … 19.
    for (int y = 8; y < 22; ++y) {
        for (int x = 8; x < 32; ++x) {
            const bool bInside = x >= 10 && x < 30 && y >= 10 && y < 20;
            EXPECT_EQ(f.FramePixel(0, x, y), bInside ? kWhite : kBlack) << x << "," << y;
        }
    }
    // The composition shows the lifted pixels where they were, through the floating picture.
    f.v().ComposeImage();
    EXPECT_EQ(f.WorkPixel(10, 10), kBlack);
    EXPECT_EQ(f.WorkPixel(29, 19), kBlack);
}

TEST(SelectionTool, ClickLiftsNothing) {
    SelectionFixture f;
    f.Block(0, CRect(5, 5, 15, 15), kBlack);
    f.Lift(10, 10, 10, 10);
    EXPECT_EQ(f.v().m_nTool, TOOL_SELECTION);
    EXPECT_TRUE(f.v().m_rcSelSource.IsRectEmpty());
    EXPECT_TRUE(f.v().m_rcSelDest.IsRectEmpty());
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 100);
    EXPECT_TRUE(f.v().GetSelectionMarks().IsEmpty());
}

TEST(SelectionTool, PixelsLiftedFromOutsideTheFrameAreWhite) {
    SelectionFixture f;
    f.FillFrame(0, kBlack);
    f.Lift(-5, -4, 5, 6);
    ASSERT_EQ(f.v().m_rcSelSource, CRect(-5, -4, 5, 6));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(f.PicturePixel(x, y), x >= 5 && y >= 4 ? kBlack : kWhite) << x << "," << y;
}

TEST(SelectionTool, ProportionalTopHandleScalesAboutTheCentre) {
    SelectionFixture f;
    f.v().OnCommand(ID_SEL_PROPORTIONAL_SCALE);
    f.Block(0, CRect(20, 40, 60, 60), kBlack);
    f.Lift(20, 40, 60, 60);  // 40 × 20, centre x 40
    f.Drag(40, 40, 40, 30);  // the top-middle handle up by 10
    const CRect s = f.v().m_rcSelDest;
    EXPECT_EQ(s.Width(), 60);
    EXPECT_EQ(s.Height(), 30);
    EXPECT_EQ((s.left + s.right) / 2, 40);
    EXPECT_EQ(s, CRect(10, 30, 70, 60));
    // Committed, the scaled picture covers exactly the new rectangle.
    f.v().OnCommand(ID_TOOL_PEN);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 60 * 30);
    EXPECT_EQ(f.FramePixel(0, 10, 30), kBlack);
    EXPECT_EQ(f.FramePixel(0, 69, 59), kBlack);
}

TEST(SelectionTool, EdgeDraggedPastTheOppositeOneLeavesOnePixel) {
    SelectionFixture f;
    f.Lift(20, 40, 60, 60);
    f.Drag(60, 50, 0, 50);  // middle-right handle far past the left edge
    EXPECT_EQ(f.v().m_rcSelDest, CRect(20, 40, 21, 60));
    f.Drag(20, 60, 20, 100);  // bottom-middle (cx 20) dragged down, then the top past it
    f.Drag(20, 40, 20, 110);
    EXPECT_EQ(f.v().m_rcSelDest.Height(), 1);
}

TEST(SelectionTool, InsideDragMovesAndCommitPlacesThePicture) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    f.wnd.presents.clear();
    f.Drag(15, 15, 45, 25);
    EXPECT_EQ(f.v().m_rcSelDest, CRect(40, 20, 50, 30));
    // Only the union of the old and new places, grown by 1, was shown again.
    ASSERT_FALSE(f.wnd.presents.empty());
    EXPECT_EQ(f.wnd.presents.back().rcSource, CRect(9, 9, 51, 31));
    // A press outside commits it and starts a band.
    f.Press(100, 100);
    EXPECT_EQ(f.v().m_nTool, TOOL_SELECTION);
    f.Release(100, 100);
    EXPECT_EQ(f.CountBlack(0, CRect(40, 20, 50, 30)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 0);
}

TEST(SelectionTool, ModeButtonsAreDisabledWhileAPictureFloats) {
    SelectionFixture f;
    const UINT ids[] = {ID_SEL_FREE_SCALE, ID_SEL_PROPORTIONAL_SCALE, ID_SEL_ROTATE,
                        ID_SEL_SCALE_TO_FIT};
    f.v().OnCommand(ID_SEL_ROTATE);
    for (UINT id : ids) {
        CCmdUI ui(id);
        ASSERT_TRUE(f.v().OnUpdateCommand(id, ui));
        EXPECT_TRUE(ui.m_bEnabled);
        EXPECT_EQ(ui.m_nCheck, id == ID_SEL_ROTATE ? 1 : 0);
    }
    f.Lift(10, 10, 30, 20);
    for (UINT id : ids)
        EXPECT_FALSE(f.Enabled(id)) << id;
    // The mirror and negative buttons have no update handler: always enabled.
    for (UINT id : {ID_SEL_MIRROR_HORZ, ID_SEL_MIRROR_VERT, ID_SEL_NEGATIVE}) {
        CCmdUI ui(id);
        EXPECT_TRUE(f.v().OnUpdateCommand(id, ui));
        EXPECT_FALSE(ui.m_bEnableSet);
    }
    f.v().OnCommand(ID_TOOL_PEN);
    EXPECT_TRUE(f.Enabled(ID_SEL_FREE_SCALE));
}

TEST(SelectionTool, HandlesAreFourWindowPixelsWhileHitAreasAreFourFramePixels) {
    SelectionFixture f;  // zoom 2
    f.Lift(10, 10, 30, 20);
    const CSelectionMarks marks = f.v().GetSelectionMarks();
    // Four 1-pixel edges and eight handles in the free scale mode.
    ASSERT_EQ(marks.fills.size(), 12u);
    const CPoint tl = f.Win(10, 10);
    bool bFoundCorner = false;
    for (std::size_t k = 4; k < marks.fills.size(); ++k) {
        EXPECT_EQ(marks.fills[k].Width(), 4);
        EXPECT_EQ(marks.fills[k].Height(), 4);
        if (marks.fills[k] == CRect(tl.x - 2, tl.y - 2, tl.x + 2, tl.y + 2))
            bFoundCorner = true;
    }
    EXPECT_TRUE(bFoundCorner);
    EXPECT_EQ(marks.fills[0], CRect(tl.x, tl.y, f.Win(30, 10).x, tl.y + 1));
    // Window columns that grab the top-left handle on the row of the top edge: frame 8 … 11.
    int nFirst = -1;
    int nLast = -1;
    for (int wx = tl.x - 20; wx < tl.x + 20; ++wx) {
        const CPoint q = f.v().WindowToFrame(CPoint(wx, tl.y), Clamp::No);
        if (f.v().HitTestSelRect(f.v().m_rcSelDest, 2, q) == 2) {
            if (nFirst < 0)
                nFirst = wx;
            nLast = wx;
        }
    }
    EXPECT_EQ(nLast - nFirst + 1, 8);
    EXPECT_EQ(nFirst, f.Win(8, 10).x);
    // While a handle is dragged the frame is off the window; it is back after the release.
    f.Press(30, 15);
    EXPECT_TRUE(f.v().GetSelectionMarks().IsEmpty());
    f.Move(40, 15);
    f.Release(40, 15);
    EXPECT_EQ(f.v().GetSelectionMarks().fills[0].right, f.Win(40, 10).x);
}

TEST(SelectionTool, ProportionalModeShowsOnlyTheEdgeMiddles) {
    SelectionFixture f;
    f.v().OnCommand(ID_SEL_PROPORTIONAL_SCALE);
    f.v().OnCommand(ID_TOOL_SELECTION);
    f.Press(10, 10);
    f.Move(30, 20);
    // The band itself is a frame in the mode's handle set.
    EXPECT_EQ(f.v().GetSelectionMarks().fills.size(), 8u);
    f.Release(30, 20);
    EXPECT_EQ(f.v().GetSelectionMarks().fills.size(), 8u);
    EXPECT_EQ(f.v().HitTestSelRect(f.v().m_rcSelDest, 2, CPoint(10, 10)), 1);
}

TEST(SelectionTool, AllDragsOfOnePictureUndoAsOneStep) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    f.Drag(15, 15, 35, 15);
    f.Drag(35, 15, 55, 15);
    f.Drag(55, 15, 75, 15);
    f.v().OnCommand(ID_EDIT_UNDO);  // commits at the last place, then goes back before the lift
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(20, 0, 160, 120)), 0);
    f.v().OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.CountBlack(0, CRect(70, 10, 80, 20)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 70, 120)), 0);
}

TEST(SelectionTool, ChoosingAToolCommitsTheFloatingPicture) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    f.Drag(15, 15, 25, 15);
    f.v().OnCommand(ID_TOOL_LINE);
    EXPECT_EQ(f.v().m_nTool, TOOL_LINE);
    EXPECT_TRUE(f.v().m_rcSelDest.IsRectEmpty());
    EXPECT_EQ(f.CountBlack(0, CRect(20, 10, 30, 20)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 0);
}

TEST(SelectionTool, ACommandThatPlacesThePictureDuringADragLeavesNoEmptyStep) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    f.Press(15, 15);
    f.Move(25, 15);
    f.v().OnCommand(ID_SEL_MIRROR_HORZ);  // F11 with the button still down
    const int nPos = f.v().m_nHistoryPos;
    f.Release(25, 15);
    EXPECT_EQ(f.v().m_nHistoryPos, nPos);
    f.v().OnCommand(ID_EDIT_UNDO);  // straight back to the frame before the lift
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(20, 0, 160, 120)), 0);
}

// The mirror and negative commands on the whole frame and on a floating picture, with their
// two-half history recording.

#include <gtest/gtest.h>

#include "view/SelectionFakes.h"

TEST(MirrorCommand, WholeFrameSwapsEdgesAndUndoBringsItBack) {
    struct Case {
        UINT nID;
        CPoint from;
        CPoint to;
    };
    // An asymmetric mark: a pixel at (0, 0) and one at (1, 0) of a 17 × 9 frame.
    for (const Case& c : {Case{ID_SEL_MIRROR_HORZ, CPoint(0, 0), CPoint(16, 0)},
                          Case{ID_SEL_MIRROR_HORZ, CPoint(1, 0), CPoint(15, 0)},
                          Case{ID_SEL_MIRROR_VERT, CPoint(0, 0), CPoint(0, 8)},
                          Case{ID_SEL_MIRROR_VERT, CPoint(1, 0), CPoint(1, 8)}}) {
        SelectionFixture f(1, CSize(17, 9));
        f.Dot(0, 0, 0);
        f.Dot(0, 1, 0);
        f.Dot(0, 1, 1);
        const int nPos = f.v().m_nHistoryPos;
        f.v().OnCommand(c.nID);
        EXPECT_EQ(f.FramePixel(0, c.to.x, c.to.y), kBlack) << c.nID;
        EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 17, 9)), 3);
        EXPECT_EQ(f.FramePixel(0, 0, 0), kWhite);
        EXPECT_EQ(f.v().m_nHistoryPos, nPos + 1);
        EXPECT_TRUE(f.doc.IsModified());  // a changed frame is not lost on closing
        ASSERT_TRUE(f.Enabled(ID_EDIT_UNDO));
        f.v().OnCommand(ID_EDIT_UNDO);
        EXPECT_EQ(f.FramePixel(0, c.from.x, c.from.y), kBlack);
        EXPECT_EQ(f.FramePixel(0, c.to.x, c.to.y), kWhite);
        f.v().OnCommand(ID_EDIT_REDO);
        EXPECT_EQ(f.FramePixel(0, c.to.x, c.to.y), kBlack);
    }
}

TEST(MirrorCommand, FloatingPictureIsCommittedMirroredWithinItsRectangle) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 12, 20), kBlack);  // the left two columns of the picture
    f.Lift(10, 10, 20, 20);
    f.Drag(15, 15, 35, 15);  // now at (30, 10)-(40, 20)
    f.v().OnCommand(ID_SEL_MIRROR_HORZ);
    EXPECT_TRUE(f.v().m_rcSelDest.IsRectEmpty());
    EXPECT_EQ(f.v().m_nTool, TOOL_FLOATING);
    EXPECT_EQ(f.CountBlack(0, CRect(38, 10, 40, 20)), 20);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 20);
    // The next press finds nothing to grab and starts a band; nothing else is drawn.
    f.Press(35, 15);
    EXPECT_EQ(f.v().m_nTool, TOOL_SELECTION);
    f.Release(35, 15);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 20);
    // Undo gives back the frame from before the lift.
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 12, 20)), 20);
    EXPECT_EQ(f.CountBlack(0, CRect(12, 0, 160, 120)), 0);
}

TEST(NegativeCommand, FloatingBlackSquareBecomesWhiteOnBlack) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(5, 5, 25, 25);
    f.v().OnCommand(ID_SEL_NEGATIVE);
    EXPECT_TRUE(f.v().m_rcSelSource.IsRectEmpty());
    EXPECT_TRUE(f.v().m_rcSelDest.IsRectEmpty());
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 0);
    EXPECT_EQ(f.CountBlack(0, CRect(5, 5, 25, 25)), 400 - 100);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 300);
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 100);
}

TEST(NegativeCommand, WholeFrameIsInvertedInTwoHalves) {
    SelectionFixture f(1, CSize(9, 5));
    f.Dot(0, 3, 2);
    f.v().OnCommand(ID_SEL_NEGATIVE);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 9, 5)), 44);
    EXPECT_EQ(f.FramePixel(0, 3, 2), kWhite);
    EXPECT_EQ(f.v().m_nHistoryPos, 1);
    EXPECT_FALSE(f.Enabled(ID_EDIT_REDO));
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 9, 5)), 1);
    f.v().OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 9, 5)), 44);
}

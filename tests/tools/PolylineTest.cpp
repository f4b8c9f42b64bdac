// The polyline: vertices by either button, the pending segment following the mouse with no
// button down, the double-click ending it as one history step, and the ends that a tool choice
// or a command give it.

#include "ToolTestFixture.h"

namespace {

class PolylineTest : public ToolTest {
  protected:
    PolylineTest() { Choose(ID_TOOL_POLYLINE); }

    // A chain (20, 20) → (60, 20) → (60, 70), its last vertex added by the right button.
    void DrawChainUpToTheLastVertex() {
        Down(0, 20, 20);
        Up(0, 20, 20);
        Move(40, 20, 0);
        Move(60, 20, 0);
        Down(1, 60, 20);
        Up(1, 60, 20);
        Move(60, 70, 0);
    }

    static Picture ChainReference(int w) {
        return Reference([w](CDC& dc) {
            CPen pen(PS_SOLID, w, RGB(0, 0, 0));
            dc.SelectObject(&pen);
            dc.MoveTo(20, 20);
            dc.LineTo(60, 20);
            dc.LineTo(60, 70);
            if (w == 1)
                dc.LineTo(59, 70);
        });
    }
};

TEST_F(PolylineTest, PressesMovesAndADoubleClickDrawOneChain) {
    DrawChainUpToTheLastVertex();
    EXPECT_TRUE(wnd.bCaptured) << "the polyline keeps the capture between its presses";
    EXPECT_TRUE(view.m_bPolylineActive);
    EXPECT_EQ(Composed(60, 50), RGB(0, 0, 0)) << "pending segment follows the mouse";
    EXPECT_FALSE(Black(60, 50));
    EXPECT_FALSE(doc.IsModified());

    Down(0, 60, 70);
    Up(0, 60, 70);
    DblClk(0, 60, 70);
    Up(0, 60, 70);
    EXPECT_FALSE(wnd.bCaptured);
    EXPECT_FALSE(view.m_bPolylineActive);
    EXPECT_EQ(view.m_nPreviewWidth, -1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(FirstDifference(Take(), ChainReference(1)), "");

    ASSERT_TRUE(view.OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(CountBlack(), 0) << "the whole polyline is one step";
    EXPECT_FALSE(view.m_bCanUndo);
}

// A vertex added with the right button keeps the first press's width and colour.
TEST_F(PolylineTest, RightButtonVertexUsesTheFirstPressesPen) {
    view.m_nPenWidth = 3;
    DrawChainUpToTheLastVertex();
    Down(1, 60, 70);
    DblClk(1, 60, 70);
    // The closing zero-length segment uses the right button's pen (white, 10): only the chain
    // up to the last vertex is compared, away from it.
    const Picture expected = ChainReference(3);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < W; ++x)
            EXPECT_EQ(Black(x, y), expected[y * W + x]) << x << "," << y;
}

// Choosing a tool in the middle ends the polyline: what it has drawn stays as one history step,
// the capture goes and the pending segment disappears.
TEST_F(PolylineTest, ChoosingAToolEndsThePolylineAsOneStep) {
    DrawChainUpToTheLastVertex();
    Down(0, 60, 70);
    Up(0, 60, 70);
    Move(100, 100, 0);  // pending segment (60, 70) → (100, 100)
    Choose(ID_TOOL_LINE);
    EXPECT_FALSE(wnd.bCaptured);
    EXPECT_FALSE(view.m_bPolylineActive);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(FirstDifference(Take(), ChainReference(1)), "");
    EXPECT_EQ(Composed(80, 85), RGB(255, 255, 255)) << "pending segment gone";

    // The line tool works with its own points, not the polyline's.
    Drag(0, {100, 10}, {110, 10});
    for (int x = 100; x <= 110; ++x)
        EXPECT_TRUE(Black(x, 10)) << x;
    ASSERT_TRUE(view.OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(FirstDifference(Take(), ChainReference(1)), "");
    ASSERT_TRUE(view.OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(CountBlack(), 0);
}

TEST_F(PolylineTest, ACommandEndsThePolylineFirst) {
    DrawChainUpToTheLastVertex();
    Down(0, 60, 70);
    Up(0, 60, 70);
    ASSERT_TRUE(view.OnCommand(ID_TONE_FIRST + 8));
    EXPECT_FALSE(wnd.bCaptured);
    EXPECT_FALSE(view.m_bPolylineActive);
    EXPECT_EQ(FirstDifference(Take(), ChainReference(1)), "");

    // Choosing the polyline again starts a new chain rather than continuing the old one.
    Choose(ID_TONE_FIRST);
    Choose(ID_TOOL_POLYLINE);
    Down(0, 100, 100);
    Up(0, 100, 100);
    DblClk(0, 100, 100);
    EXPECT_TRUE(Black(100, 100));
    EXPECT_FALSE(Black(80, 85));
}

TEST_F(PolylineTest, MiddleButtonUndoEndsThePolylineAndUndoesIt) {
    DrawChainUpToTheLastVertex();
    view.OnMButtonDown(MK_MBUTTON, Win(0, 0));
    EXPECT_FALSE(wnd.bCaptured);
    EXPECT_FALSE(view.m_bPolylineActive);
    EXPECT_EQ(CountBlack(), 0);
}

}  // namespace

// The fill tool: boundary colour by button, the tone brush, and the history of a press.

#include "ToolTestFixture.h"

namespace {

class FloodFillToolTest : public ToolTest {
  protected:
    FloodFillToolTest() {
        Choose(ID_TOOL_FILL);
        // A closed black outline, columns and rows 20 … 59.
        CDC& dc = Frame();
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        CPen* pOld = dc.SelectObject(&pen);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(20, 20, 60, 60);
        dc.SelectObject(pOld);
    }
    bool OnOutline(int x, int y) {
        return (x == 20 || x == 59 || y == 20 || y == 59) && x >= 20 && x <= 59 && y >= 20 &&
               y <= 59;
    }
};

TEST_F(FloodFillToolTest, LeftFillWithToneEightPatternsExactlyTheInside) {
    Choose(ID_TONE_FIRST + 8);
    Down(0, 40, 40);
    Up(0, 40, 40);
    const Picture pattern = TonePattern(8);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool inside = x > 20 && x < 59 && y > 20 && y < 59;
            const bool expected = OnOutline(x, y) || (inside && pattern[y * W + x]);
            ASSERT_EQ(Black(x, y), expected) << x << "," << y;
        }
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FloodFillToolTest, PressOnTheBoundaryColourChangesNothingButStillCounts) {
    const Picture before = Take();
    const int nPos = view.m_nHistoryPos;
    Down(0, 20, 30);
    Up(0, 20, 30);
    EXPECT_EQ(FirstDifference(Take(), before), "");
    EXPECT_EQ(view.m_nHistoryPos, nPos + 1);
    EXPECT_EQ(view.m_nHistoryTop, nPos + 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FloodFillToolTest, PressInTheMarginChangesNothing) {
    const Picture before = Take();
    Down(0, -5, 40);
    Up(0, -5, 40);
    Down(0, 40, H + 3);
    Up(0, 40, H + 3);
    EXPECT_EQ(FirstDifference(Take(), before), "");
}

// The right button's boundary is white: with tone 0 a black area stays black; after a swap the
// left button fills black areas and the right button white ones.
TEST_F(FloodFillToolTest, BoundaryFollowsTheButtonsColour) {
    Frame().FillSolidRect(80, 80, 20, 20, RGB(0, 0, 0));
    const Picture before = Take();
    Down(1, 90, 90);
    Up(1, 90, 90);
    EXPECT_EQ(FirstDifference(Take(), before), "");

    Choose(ID_SWAP_COLORS);
    Choose(ID_TONE_FIRST + 8);
    Down(0, 90, 90);  // black square, bounded by white: becomes the pattern
    Up(0, 90, 90);
    const Picture pattern = TonePattern(8);
    for (int y = 80; y < 100; ++y)
        for (int x = 80; x < 100; ++x)
            ASSERT_EQ(Black(x, y), pattern[y * W + x]) << x << "," << y;
    EXPECT_TRUE(Black(20, 20)) << "the outline elsewhere is untouched";

    Down(1, 40, 40);  // right is white now: fills the white inside up to black
    Up(1, 40, 40);
    for (int y = 21; y < 59; ++y)
        for (int x = 21; x < 59; ++x)
            ASSERT_EQ(Black(x, y), pattern[y * W + x]) << x << "," << y;
    EXPECT_FALSE(Black(10, 10)) << "outside the outline stays white";
}

}  // namespace

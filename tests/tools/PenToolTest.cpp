// The freehand pen and the right-button eraser, through the mouse handlers.

#include "ToolTestFixture.h"

namespace {

using PenToolTest = ToolTest;

TEST_F(PenToolTest, ClickWithWidthOnePaintsExactlyThePixel) {
    Down(0, 37, 21);
    Up(0, 37, 21);
    EXPECT_TRUE(Black(37, 21));
    EXPECT_EQ(CountBlack(), 1);
}

TEST_F(PenToolTest, WiderClickPaintsARoundDotOfItsWidth) {
    view.m_nPenWidth = 9;
    Down(0, 50, 50);
    Up(0, 50, 50);
    int minX = W, maxX = -1, minY = H, maxY = -1;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (Black(x, y)) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
    EXPECT_TRUE(Black(50, 50));
    EXPECT_EQ(maxX - minX + 1, 9);
    EXPECT_EQ(maxY - minY + 1, 9);
    EXPECT_FALSE(Black(minX, minY)) << "round, not square";
    EXPECT_LT(CountBlack(), 81);
}

TEST_F(PenToolTest, HorizontalDragPaintsBothEnds) {
    Down(0, 10, 10);
    for (int x = 12; x <= 20; x += 4)
        Move(x, 10);
    Up(0, 20, 10);
    for (int x = 10; x <= 20; ++x)
        EXPECT_TRUE(Black(x, 10)) << x;
    EXPECT_EQ(CountBlack(), 11);
}

// Consecutive wide segments join without gaps: every pixel of the path between the mouse
// positions is covered, including at the corners.
TEST_F(PenToolTest, WideSegmentsJoinWithoutGaps) {
    view.m_nPenWidth = 5;
    Down(0, 20, 20);
    Move(60, 20);
    Move(60, 70);
    Move(20, 90);
    Up(0, 20, 90);
    for (int x = 20; x <= 60; ++x)
        for (int dy = -2; dy <= 2; ++dy)
            EXPECT_TRUE(Black(x, 20 + dy)) << x;
    for (int y = 20; y <= 70; ++y)
        for (int dx = -2; dx <= 2; ++dx)
            EXPECT_TRUE(Black(60 + dx, y)) << y;
    for (int x = 20; x <= 60; ++x)
        EXPECT_TRUE(Black(x, 90 - (x - 20) / 2)) << x;
}

TEST_F(PenToolTest, RightButtonErasesWithTheEraserSizeIgnoringTheTone) {
    Choose(ID_TONE_FIRST + 8);
    FillFrame(RGB(0, 0, 0));
    Down(1, 30, 60);
    Move(130, 60, MK_RBUTTON);
    Up(1, 130, 60);
    for (int x = 40; x <= 120; ++x) {
        int white = 0;
        for (int y = 50; y < 70; ++y)
            white += !Black(x, y);
        EXPECT_GE(white, 9) << x;
        EXPECT_LE(white, 11) << x;
        for (int y = 57; y <= 63; ++y)
            EXPECT_FALSE(Black(x, y)) << x << "," << y;
    }
}

// Two tone strokes that cross show one pattern where they overlap: each covered pixel takes the
// pattern's value at its own place.
TEST_F(PenToolTest, CrossingToneStrokesShowOneContinuousPattern) {
    Choose(ID_TONE_FIRST + 8);
    view.m_nPenWidth = 12;
    Down(0, 10, 60);
    Move(150, 60);
    Up(0, 150, 60);
    Down(0, 80, 5);
    Move(80, 115);
    Up(0, 80, 115);
    const Picture pattern = TonePattern(8);
    for (int y = 50; y <= 70; ++y)
        for (int x = 70; x <= 90; ++x)
            if (std::abs(y - 60) <= 4 || std::abs(x - 80) <= 4) {
                EXPECT_EQ(Black(x, y), pattern[y * W + x]) << x << "," << y;
            }
}

// Outside the frame nothing is painted; the stroke that comes back in continues as one line.
TEST_F(PenToolTest, StrokeLeavingAndReenteringTheFrameIsOneLine) {
    Down(0, 100, 10);
    Move(100, -40);
    Move(140, -40);
    Move(140, 10);
    Up(0, 140, 10);
    for (int y = 0; y <= 10; ++y) {
        EXPECT_TRUE(Black(100, y)) << y;
        EXPECT_TRUE(Black(140, y)) << y;
    }
    EXPECT_EQ(CountBlack(), 22);
}

TEST_F(PenToolTest, StrokeRefreshesOnlyAroundTheSegment) {
    view.m_nPenWidth = 3;
    Down(0, 10, 10);
    wnd.presents.clear();
    Move(30, 15);
    ASSERT_EQ(wnd.presents.size(), 1u);
    EXPECT_EQ(wnd.presents[0].rcSource, CRect(7, 7, 33, 18));
    Up(0, 30, 15);
}

TEST_F(PenToolTest, UndoAfterAToneStrokeRestoresTheFrameExactly) {
    Frame().FillSolidRect(20, 20, 50, 30, RGB(0, 0, 0));
    const Picture before = Take();
    Choose(ID_TONE_FIRST + 8);
    view.m_nPenWidth = 15;
    Down(0, 5, 5);
    Move(90, 60);
    Move(150, 10);
    Up(0, 150, 10);
    const Picture after = Take();
    ASSERT_NE(FirstDifference(before, after), "");

    ASSERT_TRUE(view.OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(FirstDifference(Take(), before), "");
    ASSERT_TRUE(view.OnCommand(ID_EDIT_REDO));
    EXPECT_EQ(FirstDifference(Take(), after), "");
}

}  // namespace

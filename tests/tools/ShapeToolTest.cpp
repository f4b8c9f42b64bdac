// Lines, parallel lines, rectangles and ellipses: geometry, SHIFT, previews and the tone.

#include "ToolTestFixture.h"

namespace {

using ShapeToolTest = ToolTest;

TEST_F(ShapeToolTest, LineDragPaintsBothEndsAndAClickOnePixel) {
    Choose(ID_TOOL_LINE);
    Drag(0, {10, 10}, {20, 10});
    for (int x = 10; x <= 20; ++x)
        EXPECT_TRUE(Black(x, 10)) << x;
    // GDI's LineTo stops short of its end point, so columns 10 to 20 give 11 pixels only if the
    // end is painted as well.
    EXPECT_EQ(CountBlack(), 11);

    FillFrame(RGB(255, 255, 255));
    Drag(0, {70, 70}, {70, 70});
    EXPECT_TRUE(Black(70, 70));
    EXPECT_EQ(CountBlack(), 1);
}

// Rectangle takes its right and bottom bounds as exclusive, so a drag to (20, 20) ends in column
// and row 19.
TEST_F(ShapeToolTest, RectangleOutlineLiesInColumnsAndRowsTenToNineteen) {
    Choose(ID_TOOL_RECTANGLE);
    Drag(0, {10, 10}, {20, 20});
    for (int i = 10; i <= 19; ++i) {
        EXPECT_TRUE(Black(i, 10)) << i;
        EXPECT_TRUE(Black(i, 19)) << i;
        EXPECT_TRUE(Black(10, i)) << i;
        EXPECT_TRUE(Black(19, i)) << i;
    }
    // Four sides of 10 pixels share 4 corners: 4 × 10 − 4 = 36.
    EXPECT_EQ(CountBlack(), 36);
    EXPECT_FALSE(Black(15, 15));
}

// Each shape lands where the raster layer would draw it with the box the tool computes.
struct ShapeCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters, digits
    // and underscores.
    const char* name;
    UINT nTool;
    bool bShift;
    CPoint from, to;
    CRect box;  // where the shape is expected
    bool bEllipse;
};

class ShapeBoxTest : public ToolTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapeBoxTest, DrawsTheExpectedBox) {
    const ShapeCase& c = GetParam();
    Choose(c.nTool);
    wnd.bShift = c.bShift;
    Down(0, c.from.x, c.from.y);
    Move((c.from.x + c.to.x) / 2, (c.from.y + c.to.y) / 2);
    Move(c.to.x, c.to.y);
    Up(0, c.to.x, c.to.y);
    const Picture expected = Reference([&c](CDC& dc) {
        dc.SelectStockObject(NULL_BRUSH);
        c.bEllipse ? (void)dc.Ellipse(&c.box) : (void)dc.Rectangle(&c.box);
    });
    EXPECT_EQ(FirstDifference(Take(), expected), "");
}

// An ellipse grows from its centre: (50, 50) to (60, 55) has half-axes 10 and 5, hence (40, 45,
// 60, 55). With SHIFT the circle takes the shorter distance as its radius, 5 or 6 here. The
// squares compare signed distances instead and use the smaller one: (80, 60) gives min(30, 10),
// side 10, but (20, 60) gives min(−30, 10), side 30. Each axis keeps its own direction, so that
// last square runs left to x 20 and down to y 80.
INSTANTIATE_TEST_SUITE_P(
    Boxes, ShapeBoxTest,
    ::testing::Values(
        ShapeCase{"EllipseFromTheCentre",
                  ID_TOOL_ELLIPSE,
                  false,
                  {50, 50},
                  {60, 55},
                  {40, 45, 60, 55},
                  true},
        ShapeCase{"ShiftCircle", ID_TOOL_ELLIPSE, true, {50, 50}, {60, 55}, {45, 45, 55, 55}, true},
        ShapeCase{
            "ShiftCircleUpLeft", ID_TOOL_ELLIPSE, true, {50, 50}, {44, 30}, {44, 44, 56, 56}, true},
        ShapeCase{"ShiftSquareRightDown",
                  ID_TOOL_RECTANGLE,
                  true,
                  {50, 50},
                  {80, 60},
                  {50, 50, 60, 60},
                  false},
        ShapeCase{"ShiftSquareLeftUp",
                  ID_TOOL_RECTANGLE,
                  true,
                  {50, 50},
                  {20, 40},
                  {20, 20, 50, 50},
                  false},
        ShapeCase{"ShiftSquareLeftDown",
                  ID_TOOL_RECTANGLE,
                  true,
                  {50, 50},
                  {20, 60},
                  {20, 50, 50, 80},
                  false},
        ShapeCase{"ShiftSquareRightUp",
                  ID_TOOL_RECTANGLE,
                  true,
                  {50, 50},
                  {80, 40},
                  {50, 40, 60, 50},
                  false},
        ShapeCase{"RectangleDraggedUpLeft",
                  ID_TOOL_RECTANGLE,
                  false,
                  {50, 50},
                  {20, 40},
                  {20, 40, 50, 50},
                  false}),
    [](const auto& info) { return std::string(info.param.name); });

// The squared end point is shown: the refreshed area holds the whole square, also when the
// square reaches beyond the mouse position.
TEST_F(ShapeToolTest, ShiftSquarePreviewIsPresentedWhole) {
    Choose(ID_TOOL_RECTANGLE);
    wnd.bShift = true;
    Down(0, 50, 50);
    wnd.presents.clear();
    // The signed distances are −30 and −10, so the side is 30 and the square spans (20, 20, 50,
    // 50). Its top lies 20 rows above the mouse, and an area built from the raw position would
    // miss it.
    Move(20, 40);
    ASSERT_FALSE(wnd.presents.empty());
    const CRect& r = wnd.presents.back().rcSource;
    EXPECT_LE(r.top, 20);
    EXPECT_EQ(Composed(30, 20), RGB(0, 0, 0)) << "top edge of the square in the preview";
    Up(0, 20, 40);
}

TEST_F(ShapeToolTest, ParallelLinesFollowTheFirstLinesSlope) {
    Choose(ID_TOOL_PARALLEL);
    Drag(0, {0, 0}, {10, 5});
    EXPECT_TRUE(view.m_bParallelSet);
    EXPECT_DOUBLE_EQ(view.m_dParallelSlope, 0.5);

    FillFrame(RGB(255, 255, 255));
    Down(0, 0, 20);
    Move(30, 90);
    // The x distance drives the end: 20 + 30 × 0.5 = 35, and the mouse's y of 90 is ignored.
    EXPECT_EQ(view.m_ptEnd, CPoint(30, 35));
    Up(0, 30, 90);
    const Picture expected = Reference([](CDC& dc) {
        dc.MoveTo(0, 20);
        dc.LineTo(30, 35);
        // One step back paints the pixel at (30, 35), which the LineTo before it leaves out.
        dc.LineTo(29, 35);
    });
    EXPECT_EQ(FirstDifference(Take(), expected), "");
}

TEST_F(ShapeToolTest, ParallelSeriesOfASteepFirstLineIsDrivenByY) {
    Choose(ID_TOOL_PARALLEL);
    Drag(0, {10, 10}, {20, 50});  // slope 4, taller than wide
    Down(0, 40, 0);
    Move(0, 40);
    // Here y drives and x follows: 40 / 4 = 10 columns to the right of 40, although the mouse went
    // left to 0.
    EXPECT_EQ(view.m_ptEnd, CPoint(50, 40));
    Up(0, 0, 40);
}

TEST_F(ShapeToolTest, VerticalFirstLineKeepsTheSeriesVerticalUntilTheToolIsChosenAgain) {
    Choose(ID_TOOL_PARALLEL);
    Drag(0, {10, 10}, {10, 40});
    EXPECT_TRUE(view.m_bParallelVert);
    Down(0, 50, 10);
    Move(80, 60);
    EXPECT_EQ(view.m_ptEnd, CPoint(50, 60));
    Up(0, 80, 60);
    for (int y = 10; y <= 60; ++y)
        EXPECT_TRUE(Black(50, y)) << y;

    Choose(ID_TOOL_PARALLEL);  // again: the next line sets a new direction
    EXPECT_FALSE(view.m_bParallelSet);
    Down(0, 100, 10);
    Move(130, 60);
    EXPECT_EQ(view.m_ptEnd, CPoint(130, 60));
    Up(0, 130, 60);
}

// The preview of a line is solid even with a tone; the line drawn at the release is the pattern.
TEST_F(ShapeToolTest, ToneLinePreviewIsSolidAndTheDrawnLineIsThePattern) {
    Choose(ID_TONE_FIRST + 8);
    Choose(ID_TOOL_LINE);
    view.m_nPenWidth = 4;
    Down(0, 20, 50);
    Move(140, 50);
    for (int x = 20; x < 140; ++x)
        EXPECT_EQ(Composed(x, 50), RGB(0, 0, 0)) << x;
    EXPECT_EQ(CountBlack(), 0) << "the preview never reaches the frame";
    Up(0, 140, 50);
    const Picture pattern = TonePattern(8);
    int black = 0;
    // Two pixels, half the pen width, are left off at either end, so the line's caps don't enter
    // the comparison.
    for (int x = 22; x < 138; ++x) {
        EXPECT_EQ(Black(x, 50), pattern[50 * W + x]) << x;
        black += Black(x, 50);
    }
    // A row where the pattern is blank would let the loop pass without any line; this rules that
    // out.
    EXPECT_GT(black, 0);
    EXPECT_EQ(view.m_nPreviewWidth, -1);
}

TEST_F(ShapeToolTest, FilledShapesHaveASolidOutlineAndAPatternedInterior) {
    const Picture pattern8 = TonePattern(8);
    for (UINT nTool : {ID_TOOL_FILLED_RECTANGLE, ID_TOOL_FILLED_ELLIPSE}) {
        FillFrame(RGB(255, 255, 255));
        Choose(ID_TONE_FIRST + 8);
        Choose(nTool);
        view.m_nPenWidth = 2;
        const bool bRect = nTool == ID_TOOL_FILLED_RECTANGLE;
        // The same start is a corner for the rectangle but the centre for the ellipse, so 30 right
        // and 30 down gives a box 60 wide and 60 high.
        Drag(0, {80, 60}, bRect ? CPoint{120, 100} : CPoint{110, 90});
        // Rectangle (80, 60, 120, 100); ellipse box (50, 30, 110, 90).
        if (bRect) {
            for (int i = 80; i < 120; ++i)
                EXPECT_TRUE(Black(i, 60) && Black(i, 61)) << i;
            // Pen width 2 takes two pixels from each side, leaving columns 82 to 117 and rows 62
            // to 97. The pattern is indexed by frame position, so it doesn't shift with the shape.
            for (int y = 62; y < 98; ++y)
                for (int x = 82; x < 118; ++x)
                    EXPECT_EQ(Black(x, y), pattern8[y * W + x]) << x << "," << y;
        } else {
            EXPECT_TRUE(Black(80, 30) && Black(80, 31) && Black(50, 60) && Black(51, 60));
            // This block stays inside the outline: its farthest corner is 15 and 20 from the
            // centre, a distance of 25 against a radius of 30 less the pen's 2.
            for (int y = 40; y < 80; ++y)
                for (int x = 65; x < 95; ++x)
                    EXPECT_EQ(Black(x, y), pattern8[y * W + x]) << x << "," << y;
        }
    }
}

// Right button, tone 4: the outline is white and the interior the tone-4 pattern, not inverted.
TEST_F(ShapeToolTest, RightButtonFilledRectangleHasAWhiteOutlineAndTheTone) {
    FillFrame(RGB(0, 0, 0));
    Choose(ID_TONE_FIRST + 4);
    Choose(ID_TOOL_FILLED_RECTANGLE);
    // The right button draws with the eraser's size; 1 keeps the outline to a single row, so the
    // interior starts at 11.
    view.m_nEraserSize = 1;
    Drag(1, {10, 10}, {50, 40});
    const Picture pattern4 = TonePattern(4);
    for (int x = 10; x < 50; ++x)
        EXPECT_FALSE(Black(x, 10) || Black(x, 39)) << x;
    for (int y = 11; y < 39; ++y)
        for (int x = 11; x < 49; ++x)
            EXPECT_EQ(Black(x, y), pattern4[y * W + x]) << x << "," << y;
    EXPECT_TRUE(Black(5, 5)) << "outside untouched";
}

// The filled preview shows the tone tile: its black cells in the drag colour, its white cells
// in the complement.
TEST_F(ShapeToolTest, FilledPreviewShowsTheToneTileInTheDragColour) {
    Choose(ID_TONE_FIRST + 8);
    Choose(ID_TOOL_FILLED_RECTANGLE);
    CDC tile;
    tile.CreateCompatibleDC(nullptr);
    tile.SelectObject(view.m_pbmTone.get());
    view.m_nEraserSize = 1;
    for (int b : {0, 1}) {
        Down(b, 10, 10);
        Move(60, 50, b ? MK_RBUTTON : MK_LBUTTON);
        const COLORREF drag = b ? RGB(255, 255, 255) : RGB(0, 0, 0);
        for (int y = 12; y < 48; ++y)
            for (int x = 12; x < 58; ++x) {
                // The 8 × 8 tile repeats from the frame's origin, not from the shape's corner, so
                // x 12 falls on tile column 4.
                const bool cellBlack = tile.GetPixel(x % 8, y % 8) == RGB(0, 0, 0);
                const COLORREF expected = cellBlack ? drag : ComplementColor(drag);
                // The mask drops the top byte, which holds no colour in an RGB COLORREF.
                ASSERT_EQ(Composed(x, y) & 0xFFFFFF, expected) << b << ": " << x << "," << y;
            }
        Up(b, 60, 50);
        FillFrame(RGB(255, 255, 255));
    }
}

}  // namespace

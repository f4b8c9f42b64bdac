// Tones, the colour swap and the pen rule, seen through what the tools paint.

#include "ToolTestFixture.h"

namespace {

TEST(ToneGreyTest, LevelsOfSixteenAndTheNearWhiteLast) {
    struct Case {
        int t;
        COLORREF grey;
    };
    for (const Case& c : {Case{0, 0x000000}, Case{1, 0x101010}, Case{8, 0x808080},
                          Case{15, 0xF0F0F0}, Case{16, 0xFAFAFA}})
        EXPECT_EQ(ToneGrey(c.t), c.grey) << "tone " << c.t;
}

using ToneCommandTest = ToolTest;

TEST_F(ToneCommandTest, ToneCommandSetsTheToneAndChecksOnlyItsButton) {
    CCmdUI before(ID_TONE_FIRST);
    ASSERT_TRUE(view.OnUpdateCommand(ID_TONE_FIRST, before));
    EXPECT_EQ(before.m_nCheck, 1) << "tone 0 is checked after the initial update";

    Choose(ID_TONE_FIRST + 8);
    EXPECT_EQ(view.m_nTone, 8);
    for (UINT id = ID_TONE_FIRST; id <= ID_TONE_LAST; ++id) {
        CCmdUI ui(id);
        ASSERT_TRUE(view.OnUpdateCommand(id, ui));
        EXPECT_EQ(ui.m_nCheck, id == ID_TONE_FIRST + 8 ? 1 : 0) << id;
    }
}

// The preview tile of tone t is the dither of grey 15·t: of its 64 cells, round(64 · 15t / 255)
// = round(64t / 17) are white, a shade fewer than the fill of the same tone (grey 16·t, 250 for
// tone 16) whitens, and never a cell the fill leaves black.
TEST_F(ToneCommandTest, ToneTileIsAShadeDarkerThanTheFillOfItsTone) {
    struct Case {
        int t;
        int nWhite;  // of the tile's 64 cells
    };
    for (const Case& c : {Case{0, 0}, Case{1, 4}, Case{4, 15}, Case{8, 30}, Case{12, 45},
                          Case{15, 56}, Case{16, 60}}) {
        Choose(ID_TONE_FIRST + c.t);
        ASSERT_TRUE(view.m_pbmTone);
        CDC tile;
        tile.CreateCompatibleDC(nullptr);
        tile.SelectObject(view.m_pbmTone.get());
        const Picture fill = TonePattern(c.t);
        int nWhite = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const bool bWhite = tile.GetPixel(x, y) != RGB(0, 0, 0);
                nWhite += bWhite;
                EXPECT_FALSE(bWhite && fill[y * W + x])
                    << "tone " << c.t << ": cell " << x << "," << y << " white, the fill black";
            }
        EXPECT_EQ(nWhite, c.nWhite) << "tone " << c.t;
    }
}

TEST_F(ToneCommandTest, ToneEightIsAFiftyPercentPatternAlignedToTheOrigin) {
    const Picture p = TonePattern(8);
    int black = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            black += p[y * W + x];
            EXPECT_EQ(p[y * W + x], p[(y % 8) * W + x % 8]) << x << "," << y;
        }
    EXPECT_EQ(black, W * H / 2);
}

// With tone 8 the left button strokes the pattern; the right button, white, strokes solid.
TEST_F(ToneCommandTest, ToneAppliesToBlackStrokesOnlyAndWhiteStaysSolid) {
    Choose(ID_TONE_FIRST + 8);
    Choose(ID_TOOL_LINE);
    view.m_nPenWidth = 6;
    Drag(0, {20, 30}, {120, 30});
    const Picture pattern = TonePattern(8);
    int black = 0, white = 0;
    for (int x = 30; x < 110; ++x)
        for (int y = 28; y <= 32; ++y) {
            EXPECT_EQ(Black(x, y), pattern[y * W + x]) << x << "," << y;
            (Black(x, y) ? black : white)++;
        }
    EXPECT_GT(black, 0);
    EXPECT_GT(white, 0);

    FillFrame(RGB(0, 0, 0));
    view.m_nEraserSize = 6;
    Drag(1, {20, 30}, {120, 30});
    for (int x = 30; x < 110; ++x)
        for (int y = 28; y <= 32; ++y)
            EXPECT_FALSE(Black(x, y)) << x << "," << y;
}

// Home swaps the colours, the widths stay with their buttons; Home again restores the defaults.
TEST_F(ToneCommandTest, SwapColorsAndBack) {
    Choose(ID_TONE_FIRST + 8);
    Choose(ID_TOOL_LINE);
    view.m_nPenWidth = 1;
    view.m_nEraserSize = 10;

    Choose(ID_SWAP_COLORS);
    EXPECT_EQ(view.m_crPrimary, RGB(255, 255, 255));
    EXPECT_EQ(view.m_crSecondary, RGB(0, 0, 0));
    FillFrame(RGB(0, 0, 0));
    Drag(0, {10, 10}, {20, 10});
    for (int x = 10; x <= 20; ++x)
        EXPECT_FALSE(Black(x, 10)) << "left draws solid white " << x;
    EXPECT_EQ(CountBlack(), W * H - 11);

    FillFrame(RGB(255, 255, 255));
    Drag(1, {20, 60}, {140, 60});
    const Picture pattern = TonePattern(8);
    int black = 0;
    for (int x = 30; x < 130; ++x)
        for (int y = 57; y <= 63; ++y) {
            EXPECT_EQ(Black(x, y), pattern[y * W + x]) << "right draws the tone " << x << "," << y;
            black += Black(x, y);
        }
    EXPECT_GT(black, 0)
        << "rows 57 … 63 need the eraser size 10, which stays with the right button";

    Choose(ID_SWAP_COLORS);
    EXPECT_EQ(view.m_crPrimary, RGB(0, 0, 0));
    EXPECT_EQ(view.m_crSecondary, RGB(255, 255, 255));
    CCmdUI ui(ID_SWAP_COLORS);
    EXPECT_TRUE(view.OnUpdateCommand(ID_SWAP_COLORS, ui));
    EXPECT_FALSE(ui.m_bEnableSet) << "no update handler: always enabled";
}

TEST_F(ToneCommandTest, DefaultsAfterInitialUpdate) {
    view.m_nTone = 5;
    view.m_crPrimary = RGB(255, 255, 255);
    view.m_nPenWidth = 7;
    view.OnInitialUpdate();
    EXPECT_EQ(view.m_nTone, 0);
    EXPECT_EQ(view.m_crPrimary, RGB(0, 0, 0));
    EXPECT_EQ(view.m_crSecondary, RGB(255, 255, 255));
    EXPECT_EQ(view.m_nPenWidth, 1);
    EXPECT_EQ(view.m_nEraserSize, 10);
    EXPECT_EQ(view.m_nTool, 1);

    // Left: solid black, width 1.
    Drag(0, {10, 10}, {20, 10});
    EXPECT_EQ(CountBlack(), 11);
    // Right: solid white, width 10.
    FillFrame(RGB(0, 0, 0));
    Drag(1, {40, 50}, {100, 50});
    int white = 0;
    for (int y = 40; y < 60; ++y)
        white += !Black(70, y);
    EXPECT_GE(white, 9);
    EXPECT_LE(white, 11);
}

}  // namespace

/*
 * Checks how DrawText splits text into lines, measures it, handles ampersands and paints the
 * result, with a font whose glyphs are plain bars so that expected pixels can be worked out by
 * hand. The fake glyph source supplies sizes and ink masks and records what it was asked for. A
 * fixture ties it to a font; all but the last test select that font into a small surface, then
 * compare the returned height, the rectangle or the whole picture.
 */
#include <gtest/gtest.h>

#include "RasterFixture.h"
#include "raster/GlyphSource.h"

using rastertest::Rows;
using rastertest::Surface;

namespace {

// Every byte is a 2-pixel cell: a 1 × 3 bar of ink then a gap, except a space (no ink). Lines
// are 4 pixels high; an underline is row 3.
class BarGlyphs : public IGlyphSource {
  public:
    GlyphMetrics GetMetrics(const LOGFONT& lf) override {
        last = lf;
        return {4, 3, 3, 1};
    }
    int GetTextWidth(const LOGFONT&, std::string_view line) override {
        return 2 * static_cast<int>(line.size());
    }
    GlyphMask RenderLine(const LOGFONT&, std::string_view line) override {
        // Stored as an owned string, because the view need not outlast the call.
        lines.emplace_back(line);
        GlyphMask m;
        m.nWidth = 2 * static_cast<int>(line.size());
        m.nHeight = 4;
        m.bits.assign(static_cast<size_t>(m.Stride()) * 4, 0);
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == ' ')
                continue;
            // Bits run from the high end of each byte: character 5 starts at x = 10, so its bar is
            // byte 1, mask 0x80 >> 2 = 0x20.
            int x = 2 * static_cast<int>(i);
            for (int y = 0; y < 3; ++y)
                m.bits[y * m.Stride() + x / 8] |= 0x80 >> (x % 8);
        }
        return m;
    }
    LOGFONT last;
    std::vector<std::string> lines;
};

struct TextFixture {
    // Declared before the font, which is given its address, so that it is destroyed after the
    // font.
    BarGlyphs glyphs;
    CFont font;
    TextFixture() {
        LOGFONT lf{};
        lf.lfHeight = 4;
        lf.lfFaceName = "Bars";
        font.CreateFontIndirect(&lf, &glyphs);
    }
};

TEST(DrawText, CalcRectMeasuresTheWidestLineAndEveryLineHeight) {
    struct Case {
        const char* text;
        UINT format;
        int w, h;
    };
    // CRLF is one break and so is a lone CR or LF, so the third text has four lines, the last one
    // empty: 4 × 4 = 16. A single & takes no cell and && takes one, unless DT_NOPREFIX is given.
    const Case cases[] = {
        {"AB", DT_CALCRECT, 4, 4},           {"AB\r\nCDE", DT_CALCRECT, 6, 8},
        {"A\nB\rC\r\n", DT_CALCRECT, 2, 16}, {"&Ab", DT_CALCRECT, 4, 4},
        {"A&&B", DT_CALCRECT, 6, 4},         {"&Ab", DT_CALCRECT | DT_NOPREFIX, 6, 4},
        {"A\tB", DT_CALCRECT, 6, 4},         {"", DT_CALCRECT, 0, 4},
    };
    for (const Case& c : cases) {
        TextFixture f;
        Surface s(4, 4);
        s.dc.SelectObject(&f.font);
        CRect r(5, 7, 5, 7);
        EXPECT_EQ(s.dc.DrawText(c.text, -1, &r, c.format), c.h) << c.text;
        EXPECT_EQ(r, CRect(5, 7, 5 + c.w, 7 + c.h)) << c.text;
        EXPECT_EQ(s.CountBlack(), 0) << "measuring draws nothing";
        EXPECT_EQ(f.glyphs.last.lfFaceName, "Bars");
    }
}

TEST(DrawText, GlyphPixelsTakeTheTextColourAndTheRestIsUntouched) {
    TextFixture f;
    Surface s(8, 8);
    s.dc.FillSolidRect(0, 4, 8, 4, RGB(0, 0, 0));
    s.dc.SelectObject(&f.font);
    s.dc.SetBkMode(TRANSPARENT);
    s.dc.SetTextColor(RGB(0, 0, 0));
    CRect r(0, 0, 8, 8);
    // The second line is black on black, so it shows only that transparent gaps leave the
    // background alone.
    EXPECT_EQ(s.dc.DrawText("a b\n&x&&", &r, 0), 8);
    EXPECT_EQ(s.Picture(), Rows({"#...#...", "#...#...", "#...#...", "........", "########",
                                 "########", "########", "########"}));
    EXPECT_EQ(f.glyphs.lines, (std::vector<std::string>{"a b", "x&"}));

    // White text on the black lower half, with the underline of the prefixed character.
    Surface w(8, 8);
    w.dc.FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
    w.dc.SelectObject(&f.font);
    w.dc.SetBkMode(TRANSPARENT);
    w.dc.SetTextColor(RGB(255, 255, 255));
    CRect r2(0, 4, 8, 8);
    // The x is underlined across its cell, columns 0 and 1 of row 4 + 3 = 7; the literal & is not.
    w.dc.DrawText("&x&&", &r2, 0);
    EXPECT_EQ(w.Picture(), Rows({"########", "########", "########", "########", ".#.#####",
                                 ".#.#####", ".#.#####", "..######"}));
}

TEST(DrawText, OpaqueModePaintsTheLineCellsAndTheRectangleClips) {
    TextFixture f;
    Surface s(8, 5);
    s.dc.FillSolidRect(0, 0, 8, 5, RGB(0, 0, 0));
    s.dc.SelectObject(&f.font);
    s.dc.SetBkMode(OPAQUE);
    s.dc.SetBkColor(RGB(255, 255, 255));
    s.dc.SetTextColor(RGB(0, 0, 0));
    // Bars fall at x = 1, 3, 5 and 7. The rectangle ends before x = 6 and y = 3, so the last bar
    // and the line's fourth row are cut off and the black there survives.
    CRect r(1, 0, 6, 3);
    s.dc.DrawText("abcd", &r, 0);
    EXPECT_EQ(s.Picture(), Rows({"##.#.###", "##.#.###", "##.#.###", "########", "########"}));
}

TEST(DrawText, WithoutAGlyphSourceNothingHappens) {
    Surface s(4, 4);
    CRect r(0, 0, 4, 4);
    // Zero here differs from empty text with a font, which still measures one line.
    EXPECT_EQ(s.dc.DrawText("abc", &r, DT_CALCRECT), 0);
    EXPECT_EQ(r, CRect(0, 0, 4, 4));
}

}  // namespace

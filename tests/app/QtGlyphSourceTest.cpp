// Glyphs from real fonts: the cell height, black-or-white pixels, the styles, and tabs kept as
// one character.

#include <gtest/gtest.h>

#include <QFontDatabase>

#include "app/QtGlyphSource.h"
#include "raster/CDC.h"

namespace {

// Checks CQtGlyphSource directly through its metrics, widths and rendered masks, and once through
// a device context that draws on a bitmap. The tests build their fonts here: adjust changes the
// LOGFONT after height and face are set, so a test states just the style it needs. Results are
// judged by counting ink or by comparing mask bits between variants, because exact glyph shapes
// depend on the installed fonts.
LOGFONT Font(int nHeight, auto adjust) {
    LOGFONT lf;
    lf.lfHeight = nHeight;
    lf.lfFaceName = "DejaVu Sans";
    adjust(lf);
    return lf;
}
LOGFONT Font(int nHeight) {
    return Font(nHeight, [](LOGFONT&) {});
}

// Adds up the inked pixels of the whole mask; the styles are compared by this total.
int Ink(const GlyphMask& m) {
    int n = 0;
    for (int y = 0; y < m.nHeight; ++y)
        for (int x = 0; x < m.nWidth; ++x)
            n += m.Ink(x, y);
    return n;
}

// The range is half-open: y0 is counted, y1 is not, so passing the height as y1 ends at the last
// row.
int InkInRows(const GlyphMask& m, int y0, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < m.nWidth; ++x)
            n += m.Ink(x, y);
    return n;
}

}  // namespace

TEST(QtGlyphSource, CellHeightIsTheFontHeight) {
    CQtGlyphSource glyphs;
    for (int h : {8, 12, 20, 37}) {
        EXPECT_EQ(glyphs.GetMetrics(Font(h)).nHeight, h);
        const GlyphMask m = glyphs.RenderLine(Font(h), "AB");
        EXPECT_EQ(m.nHeight, h);
        // The mask may be wider than the text width but never narrower, or the line would be cut
        // off.
        EXPECT_GE(m.nWidth, glyphs.GetTextWidth(Font(h), "AB"));
        EXPECT_GT(Ink(m), 0);
    }
}

TEST(QtGlyphSource, DrawTextOfTwelvePointsOnAMonochromeSurface) {
    CQtGlyphSource glyphs;
    CFont font;
    const LOGFONT lf = Font(12);
    // The font is given a pointer to the glyph source, which is declared first and so outlives it.
    ASSERT_TRUE(font.CreateFontIndirect(&lf, &glyphs));
    CBitmap bm;
    ASSERT_TRUE(bm.CreateBitmap(64, 32, 1, 1, nullptr));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bm);
    dc.SelectObject(&font);
    CRect rc(0, 0, 0, 0);
    // DT_CALCRECT only measures: it fills rc and draws nothing. The same rc is then used for the
    // real drawing.
    dc.DrawText("AB", &rc, DT_CALCRECT);
    EXPECT_EQ(rc.Height(), 12);
    EXPECT_GT(rc.Width(), 8);
    dc.FillSolidRect(0, 0, 64, 32, RGB(255, 255, 255));
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(0, 0, 0));
    dc.DrawText("AB", &rc, 0);
    int nBlack = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            // Any grey from smoothed edges would stop the test here.
            ASSERT_TRUE(c == RGB(0, 0, 0) || c == RGB(255, 255, 255));
            if (c == RGB(0, 0, 0)) {
                ++nBlack;
                EXPECT_LT(y, 12);
                EXPECT_LT(x, rc.right);
            }
        }
    EXPECT_GT(nBlack, 10);
}

TEST(QtGlyphSource, StylesChangeTheInk) {
    CQtGlyphSource glyphs;
    const int h = 24;
    const GlyphMask plain = glyphs.RenderLine(Font(h), "HH");
    const GlyphMask bold = glyphs.RenderLine(Font(h, [](LOGFONT& lf) { lf.lfWeight = 700; }), "HH");
    const GlyphMask italic = glyphs.RenderLine(Font(h, [](LOGFONT& lf) { lf.lfItalic = 1; }), "HH");
    const GlyphMask under =
        glyphs.RenderLine(Font(h, [](LOGFONT& lf) { lf.lfUnderline = 1; }), "HH");
    const GlyphMask strike =
        glyphs.RenderLine(Font(h, [](LOGFONT& lf) { lf.lfStrikeOut = 1; }), "HH");
    EXPECT_GT(Ink(bold), Ink(plain));
    EXPECT_NE(italic.bits, plain.bits);
    const GlyphMetrics m = glyphs.GetMetrics(Font(h));
    // Underline below the baseline, strike-out across the letters' middle.
    EXPECT_GT(InkInRows(under, m.nAscent, h), InkInRows(plain, m.nAscent, h));
    EXPECT_GT(Ink(strike), Ink(plain));
    // The strike-out adds ink, but none of it below the baseline.
    EXPECT_EQ(InkInRows(strike, m.nAscent, h), InkInRows(plain, m.nAscent, h));
}

TEST(QtGlyphSource, ATabIsOneCharacterNotATabStop) {
    CQtGlyphSource glyphs;
    const LOGFONT lf = Font(16);
    EXPECT_EQ(glyphs.GetTextWidth(lf, "A\tB"), glyphs.GetTextWidth(lf, "A B"));
    // Eight spaces are the counter-check: a tab widened to a distant tab stop could reach their
    // width.
    EXPECT_LT(glyphs.GetTextWidth(lf, "A\tB"), glyphs.GetTextWidth(lf, "A        B"));
    EXPECT_EQ(glyphs.RenderLine(lf, "A\tB").bits, glyphs.RenderLine(lf, "A B").bits);
}

#pragma once
// Where text gets its glyphs. The raster layer lays out lines and prefixes; the shell renders
// one line of one font from a real font (tests use a small fake).

#include <string_view>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/CGdiObject.h"

struct GlyphMetrics {
    int nHeight = 0;              // one line: DrawText advances this much per line
    int nAscent = 0;              // baseline, from the top of the line
    int nUnderlinePos = 0;        // top row of an underline, from the top of the line
    int nUnderlineThickness = 1;  // rows of an underline
};

// One rendered line: 1 bit per pixel in the frame layout (rows top to bottom, stride
// 2 × ceil(nWidth / 16) bytes, most significant bit leftmost), here with 1 = glyph ink.
struct GlyphMask {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<BYTE> bits;

    int Stride() const { return static_cast<int>(MonoStride(nWidth)); }
    bool Ink(int x, int y) const {
        return x >= 0 && y >= 0 && x < nWidth && y < nHeight &&
               ((bits[static_cast<size_t>(y) * Stride() + x / 8] >> (7 - x % 8)) & 1) != 0;
    }
};

class IGlyphSource {
  public:
    virtual ~IGlyphSource() = default;
    virtual GlyphMetrics GetMetrics(const LOGFONT& lf) = 0;
    // Advance width in pixels of one line (UTF-8, no line breaks), as drawn; tabs are glyphs.
    virtual int GetTextWidth(const LOGFONT& lf, std::string_view line) = 0;
    // The line drawn from (0, 0) with no smoothing: nHeight = GetMetrics().nHeight, nWidth at
    // least the advance width (more where glyphs overhang). Underline and strike-out of the font
    // are drawn by the source.
    virtual GlyphMask RenderLine(const LOGFONT& lf, std::string_view line) = 0;
};

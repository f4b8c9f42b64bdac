// Glyphs for the raster layer's DrawText from real fonts, with no smoothing: every pixel of a
// rendered line is ink or not.
#pragma once

#include <QFont>

#include "raster/GlyphSource.h"

class CQtGlyphSource : public IGlyphSource {
  public:
    GlyphMetrics GetMetrics(const LOGFONT& lf) override;
    int GetTextWidth(const LOGFONT& lf, std::string_view line) override;
    GlyphMask RenderLine(const LOGFONT& lf, std::string_view line) override;

    // The Qt font of a LOGFONT: a positive height is the cell height in pixels (ascent plus
    // descent), a negative one the character height, 0 a default of 16 pixels.
    static QFont MakeFont(const LOGFONT& lf);
};

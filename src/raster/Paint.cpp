/*
 * Turns a colour, brush or pen into the Paint that describes a fill. For a monochrome target the
 * colours are settled here into eight pattern rows; for a colour target the Paint holds one solid
 * pixel value, or two and the pattern. A null brush or pen gives a default Paint, whose none flag
 * is not cleared.
 */
#include "raster/Dither.h"
#include "raster/SpanPainter.h"

namespace {

void SetMonoRows(Paint& paint, const std::array<BYTE, 8>& rows) {
    for (size_t i = 0; i < 8; ++i)
        paint.monoRows[i] = mono::Repeat(rows[i]);
}

}  // namespace

// On a monochrome target the colour becomes a single bit for the whole fill, unlike a solid brush,
// which gets its rows from dither::BrushPattern.
Paint Paint::OfColour(COLORREF c, bool monoTarget, int rop2) {
    Paint paint;
    paint.none = false;
    paint.rop2 = rop2;
    if (monoTarget) {
        BYTE b = dither::NearestBit(c) ? 0xFF : 0x00;
        SetMonoRows(paint, {b, b, b, b, b, b, b, b});
    } else {
        paint.solid = true;
        paint.colour0 = ColorRefToPixel(c);
    }
    return paint;
}

Paint Paint::OfBrush(const BrushData* brush, bool monoTarget, COLORREF crText, COLORREF crBk,
                     int rop2) {
    Paint paint;
    if (brush == nullptr || brush->kind == BrushData::Kind::Null)
        return paint;
    paint.none = false;
    paint.rop2 = rop2;
    if (brush->kind == BrushData::Kind::Solid) {
        if (monoTarget) {
            SetMonoRows(paint, dither::BrushPattern(brush->color));
        } else {
            paint.solid = true;
            paint.colour0 = ColorRefToPixel(brush->color);
        }
        return paint;
    }
    // Pattern brush: 0 bits in the text colour, 1 bits in the background colour.
    if (monoTarget) {
        const BYTE ink = dither::NearestBit(crText) ? 0xFF : 0x00;
        const BYTE paper = dither::NearestBit(crBk) ? 0xFF : 0x00;
        std::array<BYTE, 8> rows{};
        for (size_t i = 0; i < 8; ++i) {
            BYTE pat = brush->pattern[i];
            // With pat 0xF0, black text and white background give 0xF0, and the reverse gives
            // 0x0F.
            rows[i] = static_cast<BYTE>((pat & paper) | (~pat & ink));
        }
        SetMonoRows(paint, rows);
    } else {
        paint.solid = false;
        paint.colour0 = ColorRefToPixel(crText);
        paint.colour1 = ColorRefToPixel(crBk);
        paint.pattern = brush->pattern;
    }
    return paint;
}

Paint Paint::OfPen(const PenData* pen, bool monoTarget, COLORREF crText, COLORREF crBk, int rop2) {
    if (pen == nullptr || pen->style == PS_NULL)
        return Paint{};
    // A pen with a brush ignores its own colour, and a Null brush makes it paint like a null pen.
    if (pen->usesBrush)
        return OfBrush(&pen->brush, monoTarget, crText, crBk, rop2);
    return OfColour(pen->color, monoTarget, rop2);
}

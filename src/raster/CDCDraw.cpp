// Lines, rectangles, ellipses, polygons, fills and single pixels of the drawing surface.

#include "raster/CDC.h"
#include "raster/Dither.h"
#include "raster/Rasterize.h"
#include "raster/SpanPainter.h"

namespace {

// A null pen and PS_NULL both give 0; the null test must come first because the style is read
// through the pointer.
int PenWidth(const PenData* pen) {
    return pen == nullptr || pen->style == PS_NULL ? 0 : pen->width;
}

// Shared by LineTo, Polyline and Polygon. Widths 0 and 1 both take the thin path, and 2 is the
// first width drawn by WideLine.
void StrokeSegment(BitmapData& bm, const Paint& paint, int width, CPoint from, CPoint to) {
    if (paint.none)
        return;
    SpanPainter painter(bm, paint);
    if (width <= 1) {
        raster::ThinLine(from.x, from.y, to.x, to.y, bm.width, bm.height, painter);
    } else {
        raster::WideLine(from.x, from.y, to.x, to.y, width, bm.width, bm.height, painter);
    }
}

}  // namespace

BOOL CDC::LineTo(int x, int y) {
    const CPoint from = m_state.ptCurrent;
    // The start point is copied out first, since this overwrites it. The position moves even when
    // the pen paints nothing.
    m_state.ptCurrent = CPoint(x, y);
    BitmapData& bm = *m_state.bitmap;
    const Paint pen =
        Paint::OfPen(m_state.pen.get(), bm.IsMono(), m_state.crText, m_state.crBk, m_state.nRop2);
    StrokeSegment(bm, pen, PenWidth(m_state.pen.get()), from, CPoint(x, y));
    return TRUE;
}

BOOL CDC::Polyline(const CPoint* lpPoints, int nCount) {
    if (lpPoints == nullptr || nCount < 2)
        return FALSE;
    BitmapData& bm = *m_state.bitmap;
    const Paint pen =
        Paint::OfPen(m_state.pen.get(), bm.IsMono(), m_state.crText, m_state.crBk, m_state.nRop2);
    // Stopping at i + 1 < nCount keeps the second index in range: 3 points give the segments 0–1
    // and 1–2. Unlike LineTo, this neither reads nor moves ptCurrent.
    for (int i = 0; i + 1 < nCount; ++i) {
        StrokeSegment(bm, pen, PenWidth(m_state.pen.get()), lpPoints[i], lpPoints[i + 1]);
    }
    return TRUE;
}

BOOL CDC::Rectangle(int x1, int y1, int x2, int y2) {
    BitmapData& bm = *m_state.bitmap;
    const Paint pen =
        Paint::OfPen(m_state.pen.get(), bm.IsMono(), m_state.crText, m_state.crBk, m_state.nRop2);
    const Paint brush = Paint::OfBrush(m_state.brush.get(), bm.IsMono(), m_state.crText,
                                       m_state.crBk, m_state.nRop2);
    // A pen that paints nothing passes width 0 whatever width its data holds. Outline and interior
    // get separate painters on the same bitmap, both using the current nRop2.
    raster::RectangleSpans(x1, y1, x2, y2, pen.none ? 0 : PenWidth(m_state.pen.get()), bm.width,
                           bm.height, SpanPainter(bm, pen), SpanPainter(bm, brush));
    return TRUE;
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2) {
    BitmapData& bm = *m_state.bitmap;
    const Paint pen =
        Paint::OfPen(m_state.pen.get(), bm.IsMono(), m_state.crText, m_state.crBk, m_state.nRop2);
    const Paint brush = Paint::OfBrush(m_state.brush.get(), bm.IsMono(), m_state.crText,
                                       m_state.crBk, m_state.nRop2);
    raster::EllipseSpans(x1, y1, x2, y2, pen.none ? 0 : PenWidth(m_state.pen.get()), bm.height,
                         SpanPainter(bm, pen), SpanPainter(bm, brush));
    return TRUE;
}

BOOL CDC::Polygon(const CPoint* lpPoints, int nCount) {
    if (lpPoints == nullptr || nCount < 2)
        return FALSE;
    BitmapData& bm = *m_state.bitmap;
    const Paint brush = Paint::OfBrush(m_state.brush.get(), bm.IsMono(), m_state.crText,
                                       m_state.crBk, m_state.nRop2);
    // The interior goes first so that the outline lands on top; with a mixing nRop2 the pen
    // combines with pixels already filled, so swapping the two steps would change the result.
    if (!brush.none) {
        raster::PolygonSpans(lpPoints, nCount, m_state.nPolyFillMode == WINDING, bm.height,
                             SpanPainter(bm, brush));
    }
    // The outline is the closed chain of edges, each painted up to its end point, which the
    // next edge paints: every vertex once.
    const Paint pen =
        Paint::OfPen(m_state.pen.get(), bm.IsMono(), m_state.crText, m_state.crBk, m_state.nRop2);
    // The modulo closes the chain: 4 points give 0–1, 1–2, 2–3 and 3–0. Two points give one edge
    // out and the same edge back.
    for (int i = 0; i < nCount; ++i) {
        StrokeSegment(bm, pen, PenWidth(m_state.pen.get()), lpPoints[i],
                      lpPoints[(i + 1) % nCount]);
    }
    return TRUE;
}

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush) {
    if (lpRect == nullptr || pBrush == nullptr || !pBrush->Data())
        return;
    BitmapData& bm = *m_state.bitmap;
    // R2_COPYPEN replaces the surface's nRop2, so the current drawing mode does not affect this
    // fill, unlike Rectangle.
    const Paint brush =
        Paint::OfBrush(pBrush->Data().get(), bm.IsMono(), m_state.crText, m_state.crBk, R2_COPYPEN);
    // The right and bottom edges are excluded; an inverted rectangle fills nothing.
    if (lpRect->IsRectEmpty())
        return;
    SpanPainter painter(bm, brush);
    // With outline width 0 there is no separate border to paint, so one painter serves for both
    // arguments.
    raster::RectangleSpans(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, 0, bm.width,
                           bm.height, painter, painter);
}

void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    if (lpRect == nullptr || lpRect->IsRectEmpty())
        return;
    BitmapData& bm = *m_state.bitmap;
    // The paint is built from clr alone: the selected brush and the text and background colours
    // are neither read nor changed.
    const Paint paint = Paint::OfColour(clr, bm.IsMono(), R2_COPYPEN);
    SpanPainter painter(bm, paint);
    raster::RectangleSpans(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, 0, bm.width,
                           bm.height, painter, painter);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    // Zero or negative extents paint nothing; they are not mirrored.
    if (cx <= 0 || cy <= 0)
        return;
    BitmapData& bm = *m_state.bitmap;
    const Paint paint = Paint::OfColour(clr, bm.IsMono(), R2_COPYPEN);
    SpanPainter painter(bm, paint);
    // The sums are widened before adding: x = 2147483000 with cx = 1000 gives 2147484000, which
    // does not fit in an int.
    raster::RectangleSpans(x, y, static_cast<long long>(x) + cx, static_cast<long long>(y) + cy, 0,
                           bm.width, bm.height, painter, painter);
}

COLORREF CDC::GetPixel(int x, int y) const {
    const BitmapData& bm = *m_state.bitmap;
    if (x < 0 || y < 0 || x >= bm.width || y >= bm.height)
        return CLR_INVALID;
    // A set bit reads as white and a clear one as black, whatever the text and background colours
    // are.
    if (bm.IsMono())
        return mono::GetBit(bm.MonoRow(y), x) ? RGB(255, 255, 255) : RGB(0, 0, 0);
    return PixelToColorRef(bm.ColourRow(y)[x]);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF crColor) {
    BitmapData& bm = *m_state.bitmap;
    if (x < 0 || y < 0 || x >= bm.width || y >= bm.height)
        return CLR_INVALID;
    // Drops the top byte, so 0x01FF0000 is stored and returned as 0x00FF0000.
    crColor &= 0x00FFFFFFu;
    if (bm.IsMono()) {
        // One bit cannot hold the requested colour, so the caller gets back the black or white
        // actually stored.
        const bool white = dither::NearestBit(crColor);
        mono::SetBit(bm.MonoRow(y), x, white);
        return white ? RGB(255, 255, 255) : RGB(0, 0, 0);
    }
    bm.ColourRow(y)[x] = ColorRefToPixel(crColor);
    return crColor;
}

// Lines, polylines, parallel lines, rectangles and ellipses. While the button is held the shape
// is only a preview in the compose image; the release (for the polyline each new vertex and the
// closing double-click) draws it into the frame.

#include <algorithm>
#include <cstdlib>

#include "document/KalvettoDoc.h"
#include "raster/CDC.h"
#include "tools/Tones.h"
#include "view/KalvettoView.h"

CRect CKalvettoView::NormalRect(CPoint a, CPoint b) {
    CRect r(a.x, a.y, b.x, b.y);
    r.NormalizeRect();
    return r;
}

// Ellipses are drawn from the centre: the press point is the centre, the mouse a corner.
CRect CKalvettoView::EllipseBox(CPoint s, CPoint e) {
    const int dx = std::abs(s.x - e.x);
    const int dy = std::abs(s.y - e.y);
    return CRect(s.x - dx, s.y - dy, s.x + dx, s.y + dy);
}

CRect CKalvettoView::ShapeBox() const {
    if (m_nTool == TOOL_ELLIPSE || m_nTool == TOOL_FILLED_ELLIPSE)
        return EllipseBox(m_ptStart, m_ptEnd);
    return NormalRect(m_ptStart, m_ptEnd);
}

// The SHIFT rule. The box's sides decide which coordinate of the end point follows the other.
// Rectangles pass their unnormalised box, whose signed sides make the square's side depend on
// the direction of the drag; ellipses pass their box, which always gives a circle.
void CKalvettoView::ConstrainSquare(int left, int top, int right, int bottom, CPoint* pStart,
                                    CPoint* pEnd) {
    const CPoint s = *pStart;
    CPoint& e = *pEnd;
    if (right - left < bottom - top) {
        const int side = std::abs(e.x - s.x);
        e.y = e.y >= s.y ? s.y + side : s.y - side;
    } else {
        const int side = std::abs(e.y - s.y);
        e.x = e.x >= s.x ? s.x + side : s.x - side;
    }
}

void CKalvettoView::ShapeButtonDown(CPoint pt, COLORREF c, int w) {
    m_ptStart = m_ptEnd = pt;
    if (m_nTool == TOOL_PARALLEL)
        m_dParallelOffset = pt.y - pt.x * m_dParallelSlope;
    CRect r(pt.x, pt.y, pt.x, pt.y);
    r.InflateRect(w, w);
    m_crPreview = c;
    m_nPreviewWidth = w;
    ComposeImage(r);
    PresentImage(nullptr, r);
}

void CKalvettoView::ShapeMouseMove(CPoint pt) {
    const CRect rcOld = ShapeBox();
    m_ptEnd = pt;
    switch (m_nTool) {
        case TOOL_PARALLEL:
            if (m_bParallelSet)
                ConstrainParallel();
            break;
        case TOOL_RECTANGLE:
        case TOOL_FILLED_RECTANGLE:
            // The preview squares the end point itself; doing it here too (the rule gives the same
            // point when applied again) keeps the refreshed area over the square that is shown.
            if (m_pWnd->IsShiftDown())
                ConstrainSquare(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, &m_ptStart,
                                &m_ptEnd);
            break;
        case TOOL_ELLIPSE:
        case TOOL_FILLED_ELLIPSE:
            if (m_pWnd->IsShiftDown()) {
                const CRect box = EllipseBox(m_ptStart, m_ptEnd);
                ConstrainSquare(box.left, box.top, box.right, box.bottom, &m_ptStart, &m_ptEnd);
            }
            break;
        default:
            break;
    }
    CRect rcOldGrown = rcOld;
    CRect rcNew = ShapeBox();
    rcOldGrown.InflateRect(m_nPreviewWidth, m_nPreviewWidth);
    rcNew.InflateRect(m_nPreviewWidth, m_nPreviewWidth);
    CRect u;
    u.UnionRect(rcOldGrown, rcNew);
    u.InflateRect(1, 1);
    ComposeImage(u);
    PresentImage(nullptr, u);
}

// Later lines of a series keep the first line's direction. The reference box says which
// coordinate the mouse drives: the longer side of the first line.
void CKalvettoView::ConstrainParallel() {
    if (m_dParallelSlope == 0.0) {
        if (m_bParallelVert)
            m_ptEnd.x = m_ptStart.x;
        if (m_bParallelHorz)
            m_ptEnd.y = m_ptStart.y;
    } else if (m_rcParallelRef.Width() >= m_rcParallelRef.Height()) {
        m_ptEnd.y = static_cast<int>(m_ptEnd.x * m_dParallelSlope + m_dParallelOffset);
    } else {
        m_ptEnd.x = static_cast<int>((m_ptEnd.y - m_dParallelOffset) / m_dParallelSlope);
    }
}

// The release of a line, a parallel line or the closing segment of a polyline.
void CKalvettoView::LineButtonUp(COLORREF c, int w) {
    CDC* pDC = DrawingDC();
    if (pDC == nullptr)
        return;
    CPen pen;
    StrokePen(pen, c, w, StrokeKind::Line);
    CPen* pOldPen = pDC->SelectObject(&pen);

    if (m_nTool == TOOL_PARALLEL && !m_bParallelSet) {
        const int dx = m_ptEnd.x - m_ptStart.x;
        const int dy = m_ptEnd.y - m_ptStart.y;
        m_dParallelSlope = dx != 0 && dy != 0 ? static_cast<double>(dy) / dx : 0.0;
        m_bParallelVert = dx == 0;
        m_bParallelHorz = dy == 0;
        m_bParallelSet = true;
        m_rcParallelRef = NormalRect(m_ptStart, m_ptEnd);
    }

    pDC->MoveTo(m_ptStart);
    pDC->LineTo(m_ptEnd);
    if (m_nPreviewWidth == 1)
        pDC->LineTo(m_ptEnd.x - 1, m_ptEnd.y);
    pDC->SelectObject(pOldPen);

    // The refresh covers the preview that disappears as well as the drawn line: the closing
    // segment of a polyline may be drawn with a narrower pen than its preview.
    const int grow = std::max(w, m_nPreviewWidth);
    CRect r = NormalRect(m_ptStart, m_ptEnd);
    r.InflateRect(grow, grow);
    m_nPreviewWidth = -1;
    ComposeImage(r);
    PresentImage(nullptr, r);
}

// The release of rectangles and ellipses, outlined or filled. The outline of
// a filled shape is always solid; its interior takes the tone.
void CKalvettoView::FilledOrOutlinedButtonUp(COLORREF c, int w) {
    CDC* pDC = DrawingDC();
    if (pDC == nullptr)
        return;
    const bool bFilled = m_nTool == TOOL_FILLED_RECTANGLE || m_nTool == TOOL_FILLED_ELLIPSE;
    CPen pen;
    if (bFilled || m_nTone <= 0 || c == RGB(255, 255, 255))
        pen.CreatePen(PS_SOLID, m_nPreviewWidth, m_crPreview);
    else
        StrokePen(pen, c, w, StrokeKind::Line);
    CBrush brush;
    ToneBrush(brush);

    {
        const CSaveDC saved(*pDC);
        pDC->SelectObject(&pen);
        if (bFilled) {
            pDC->SelectObject(&brush);
            pDC->SetTextColor(m_crPreview);
            pDC->SetBkColor(ComplementColor(m_crPreview));
        } else {
            pDC->SelectStockObject(NULL_BRUSH);
        }
        if (m_nTool == TOOL_RECTANGLE || m_nTool == TOOL_FILLED_RECTANGLE) {
            const CRect r = NormalRect(m_ptStart, m_ptEnd);
            pDC->Rectangle(&r);
        } else {
            const CRect box = EllipseBox(m_ptStart, m_ptEnd);
            if (m_pWnd->IsShiftDown())
                ConstrainSquare(box.left, box.top, box.right, box.bottom, &m_ptStart, &m_ptEnd);
            pDC->Ellipse(&box);
        }
    }

    m_nPreviewWidth = -1;
    ComposeImage();
    PresentImage();
}

// A press while a polyline is active: the pending segment goes into the frame with the width and
// colour of the polyline's first press, and the next segment starts at its end.
void CKalvettoView::PolylineAddVertex() {
    CDC* pDC = DrawingDC();
    if (pDC == nullptr)
        return;
    CPen pen;
    StrokePen(pen, m_crPreview, m_nPreviewWidth, StrokeKind::Line);
    CPen* pOldPen = pDC->SelectObject(&pen);
    pDC->MoveTo(m_ptStart);
    pDC->LineTo(m_ptEnd);
    pDC->SelectObject(pOldPen);

    CRect r = NormalRect(m_ptStart, m_ptEnd);
    r.InflateRect(m_nPreviewWidth, m_nPreviewWidth);
    const int nWidth = m_nPreviewWidth;
    m_nPreviewWidth = -1;
    ComposeImage(r);
    PresentImage(nullptr, r);
    m_ptStart = m_ptEnd;
    m_nPreviewWidth = nWidth;
}

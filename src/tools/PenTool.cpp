// The freehand pen. The stroke's pen stays selected in the frame's surface from the press to the
// release, and the surface's current position carries the end of the last segment between moves.
// The right button is the eraser: the same pen with the secondary colour and the eraser size.

#include "document/KalvettoDoc.h"
#include "raster/CDC.h"
#include "view/KalvettoView.h"

namespace {

// With width 1 a line leaves out its end point: one step back from q paints exactly q.
void PaintEndPixel(CDC* pDC, CPoint q) {
    pDC->MoveTo(q);
    pDC->LineTo(q.x - 1, q.y);
    pDC->MoveTo(q);
}

}  // namespace

void CKalvettoView::PenButtonDown(CPoint q, COLORREF c, int w) {
    CDC* pDC = DrawingDC();
    if (pDC == nullptr)
        return;
    m_penDraw.DeleteObject();
    StrokePen(m_penDraw, c, w, StrokeKind::Freehand);
    pDC->SaveDC();
    pDC->SelectObject(&m_penDraw);
    if (w == 1) {
        PaintEndPixel(pDC, q);
    } else {
        // A zero-length segment of a round pen is a disc of the pen's width.
        pDC->MoveTo(q);
        pDC->LineTo(q);
    }
    CRect r(q.x, q.y, q.x, q.y);
    r.InflateRect(w, w);
    ComposeImage(r);
    PresentImage(nullptr, r);
}

void CKalvettoView::PenMouseMove(CPoint q, UINT nButton) {
    CDC* pDC = PenSurface();
    if (pDC == nullptr)
        return;
    const int w = nButton ? m_nEraserSize : m_nPenWidth;
    const CPoint p = pDC->GetCurrentPosition();
    CRect r(p.x, p.y, q.x, q.y);
    r.NormalizeRect();
    r.InflateRect(w, w);
    pDC->LineTo(q);
    if (w == 1)
        PaintEndPixel(pDC, q);
    ComposeImage(r);
    PresentImage(nullptr, r);
}

void CKalvettoView::PenButtonUp() {
    PenCancel();
}

// Deselects and deletes the stroke's pen; what the stroke has painted stays.
void CKalvettoView::PenCancel() {
    if (CDC* pDC = PenSurface())
        pDC->RestoreDC(-1);
    m_penDraw.DeleteObject();
}

// The surface the stroke's pen is selected into, or null when no stroke is in progress.
CDC* CKalvettoView::PenSurface() const {
    if (m_penDraw.GetSafeHandle() == nullptr)
        return nullptr;
    return DrawingDC();
}

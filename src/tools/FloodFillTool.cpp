// The fill: one press paints the connected area around the pressed pixel with the tone. The
// button's colour is the boundary; the release only completes the history step.

#include "document/KalvettoDoc.h"
#include "raster/CDC.h"
#include "tools/Tones.h"
#include "view/KalvettoView.h"

void CKalvettoView::FillButtonDown(CPoint q, COLORREF c) {
    CDC* pDC = DrawingDC();
    if (pDC == nullptr)
        return;
    CBrush brush;
    ToneBrush(brush);
    CBrush* pOldBrush = pDC->SelectObject(&brush);
    pDC->SetTextColor(c);
    pDC->SetBkColor(ComplementColor(c));
    pDC->FloodFill(q.x, q.y, c);
    pDC->SelectObject(pOldBrush);
    ComposeImage();
    PresentImage();
}

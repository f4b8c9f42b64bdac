// "Copy image mask": the current frame turns black where the previous frame is black and the
// next one white.

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnEditMask() {
    CKalvettoDoc* pDoc = GetDocument();
    const int c = m_nCurFrame;
    const int n = pDoc->GetFrameCount();
    if (!(0 < c && c < n - 1))
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    EndBackdropEditing();
    RecordHistoryStep(HISTORY_PICTURE);
    NameLastStep("mask on frame #");

    const int w = m_sizeFrame.cx;
    const int h = m_sizeFrame.cy;
    CDC* pFrameDC = pDoc->GetFrameDC(c);
    CBitmap bmMask;
    bmMask.CreateCompatibleBitmap(pFrameDC, w, h);
    CDC dcMask;
    dcMask.CreateCompatibleDC(pFrameDC);
    {
        const CSaveDC saved(dcMask);
        dcMask.SelectObject(&bmMask);
        dcMask.SetTextColor(RGB(0, 0, 0));
        // With 1 = white: c := c AND (previous OR NOT next).
        dcMask.BitBlt(0, 0, w, h, pDoc->GetFrameDC(c - 1), 0, 0, SRCCOPY);
        dcMask.BitBlt(0, 0, w, h, pDoc->GetFrameDC(c + 1), 0, 0, MERGEPAINT);
        dcMask.BitBlt(0, 0, w, h, pFrameDC, 0, 0, SRCAND);
        pFrameDC->BitBlt(0, 0, w, h, &dcMask, 0, 0, SRCCOPY);
    }
    // The frame has changed: closing without saving must ask.
    pDoc->SetModifiedFlag(TRUE);
    m_pWnd->Invalidate(EraseBackground::No);
}

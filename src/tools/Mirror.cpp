// The mirror and negative commands: on the whole frame, or on the floating picture, which they
// commit transformed. Each records the picture before and the picture after as one step.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

namespace {

// The area a floating picture covers: its rectangle, or in the rotate and fit modes the box
// around its quadrilateral, within the frame.
CRect FloatingArea(const CKalvettoView& view) {
    CRect rc = view.m_rcSelDest;
    if (view.m_nSelMode == SEL_MODE_ROTATE || view.m_nSelMode == SEL_MODE_FIT) {
        rc = CRect(view.m_ptCorner[0].x, view.m_ptCorner[0].y, view.m_ptCorner[0].x,
                   view.m_ptCorner[0].y);
        for (const CPoint& c : view.m_ptCorner) {
            rc.left = std::min(rc.left, c.x);
            rc.top = std::min(rc.top, c.y);
            rc.right = std::max(rc.right, c.x);
            rc.bottom = std::max(rc.bottom, c.y);
        }
    }
    CRect rcIn;
    rcIn.IntersectRect(rc, view.FrameRect());
    return rcIn;
}

}  // namespace

// Both commands record in two halves: the picture before the change in the slot at the position
// and, one position on, the picture after it. A floating picture's "before" is the frame from
// before it floated, which its lift or paste has stored already.
void CKalvettoView::Mirror(MirrorDirection direction) {
    CDC* pFrameDC = GetDocument()->GetFrameDC(m_nCurFrame);
    if (pFrameDC == nullptr)
        return;
    const int w = m_sizeFrame.cx;
    const int h = m_sizeFrame.cy;
    const bool bLeftRight = direction == MirrorDirection::LeftRight;
    CBitmap bmScratch;
    bmScratch.CreateCompatibleBitmap(pFrameDC, w, h);
    CDC dcScratch;
    dcScratch.CreateCompatibleDC(pFrameDC);
    dcScratch.SaveDC();
    dcScratch.SelectObject(&bmScratch);
    dcScratch.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));

    const bool bFloating = !m_rcSelSource.IsRectEmpty();
    if (!bFloating) {
        RecordStepBefore();
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const COLORREF cr = pFrameDC->GetPixel(x, y);
                if (bLeftRight) {
                    dcScratch.SetPixel(w - 1 - x, y, cr);
                } else {
                    dcScratch.SetPixel(x, h - 1 - y, cr);
                }
            }
        }
        pFrameDC->BitBlt(0, 0, w, h, &dcScratch, 0, 0, SRCCOPY);
    } else {
        KeepLiftStep();
        // The compose image shows the picture as a commit would draw it.
        m_dcCompose.SetTextColor(RGB(0, 0, 0));
        m_dcCompose.BitBlt(0, 0, w, h, pFrameDC, 0, 0, SRCCOPY);
        RenderFloatingSelection(m_dcCompose, true);
        const CRect s = FloatingArea(*this);
        for (int y = s.top; y < s.bottom; ++y) {
            for (int x = s.left; x < s.right; ++x) {
                const COLORREF cr = m_dcCompose.GetPixel(x, y);
                if (bLeftRight) {
                    dcScratch.SetPixel(s.left + s.right - 1 - x, y, cr);
                } else {
                    dcScratch.SetPixel(x, s.top + s.bottom - 1 - y, cr);
                }
            }
        }
        pFrameDC->BitBlt(s.left, s.top, s.Width(), s.Height(), &dcScratch, s.left, s.top, SRCCOPY);
        m_rcSelSource.SetRectEmpty();
        m_rcSelDest.SetRectEmpty();
        m_bSelStepRecorded = false;
    }
    dcScratch.RestoreDC(-1);
    RecordStepAfter();
    // The frame has changed: closing without saving must ask.
    GetDocument()->SetModifiedFlag(TRUE);
    InvalidateSelectionMarks();
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::OnMirrorHorizontal() {
    Mirror(MirrorDirection::LeftRight);
}

void CKalvettoView::OnMirrorVertical() {
    Mirror(MirrorDirection::TopBottom);
}

void CKalvettoView::OnNegative() {
    CDC* pFrameDC = GetDocument()->GetFrameDC(m_nCurFrame);
    if (pFrameDC == nullptr)
        return;
    const int w = m_sizeFrame.cx;
    const int h = m_sizeFrame.cy;
    if (m_rcSelSource.IsRectEmpty()) {
        RecordStepBefore();
        pFrameDC->BitBlt(0, 0, w, h, nullptr, 0, 0, DSTINVERT);
    } else {
        KeepLiftStep();
        m_dcCompose.SetTextColor(RGB(0, 0, 0));
        m_dcCompose.BitBlt(0, 0, w, h, pFrameDC, 0, 0, SRCCOPY);
        RenderFloatingSelection(m_dcCompose, true);
        const CRect s = FloatingArea(*this);
        pFrameDC->BitBlt(s.left, s.top, s.Width(), s.Height(), &m_dcCompose, s.left, s.top,
                         NOTSRCCOPY);
        m_rcSelSource.SetRectEmpty();
        m_rcSelDest.SetRectEmpty();
        m_bSelStepRecorded = false;
    }
    RecordStepAfter();
    // The frame has changed: closing without saving must ask.
    GetDocument()->SetModifiedFlag(TRUE);
    ComposeImage();
    PresentImage();
    InvalidateSelectionMarks();
    m_pWnd->Invalidate(EraseBackground::Yes);
}

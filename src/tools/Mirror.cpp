// The mirror and negative commands: on the whole frame, or on the floating picture, which they
// commit transformed. Each records the picture before and the picture after as one step.

#include <algorithm>
#include <cstdint>

#include "document/KalvettoDoc.h"
#include "raster/Dither.h"
#include "raster/MonoBits.h"
#include "raster/MonoMirror.h"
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
    CBitmap* pFrame = DrawingBitmap();
    CDC* pFrameDC = DrawingDC();
    if (pFrame == nullptr || !pFrame->Data() || pFrameDC == nullptr)
        return;
    BitmapData& frame = *pFrame->Data();
    const MirrorAxis axis =
        direction == MirrorDirection::LeftRight ? MirrorAxis::LeftRight : MirrorAxis::TopBottom;

    if (m_rcSelSource.IsRectEmpty()) {
        RecordStepBefore();
        MirrorMonoRect(frame, FrameRect(), axis);
    } else {
        KeepLiftStep();
        // The compose image shows the picture as a commit would draw it; its area takes the
        // nearest of black and white into the frame, then turns there.
        m_dcCompose.SetTextColor(RGB(0, 0, 0));
        m_dcCompose.BitBlt(0, 0, m_sizeFrame.cx, m_sizeFrame.cy, pFrameDC, 0, 0, SRCCOPY);
        RenderFloatingSelection(m_dcCompose, true);
        const CRect s = FloatingArea(*this);
        const BitmapData& compose = *m_pbmCompose->Data();
        for (int y = s.top; y < s.bottom; ++y) {
            const std::uint32_t* pSrc = compose.ColourRow(y);
            BYTE* pDst = frame.MonoRow(y);
            for (int x = s.left; x < s.right; ++x)
                mono::SetBit(pDst, x, dither::NearestBit(PixelToColorRef(pSrc[x])));
        }
        MirrorMonoRect(frame, s, axis);
        m_rcSelSource.SetRectEmpty();
        m_rcSelDest.SetRectEmpty();
        m_bSelStepRecorded = false;
    }
    RecordStepAfter();
    NameLastStep("mirror on frame #");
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
    CDC* pFrameDC = DrawingDC();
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
    NameLastStep("negative on frame #");
    // The frame has changed: closing without saving must ask.
    GetDocument()->SetModifiedFlag(TRUE);
    ComposeImage();
    PresentImage();
    InvalidateSelectionMarks();
    m_pWnd->Invalidate(EraseBackground::Yes);
}

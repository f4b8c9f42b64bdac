// Building what the canvas shows: the overlay image of tinted neighbouring frames, the compose
// image of the current frame with the tool preview, their combination in the working image,
// and its magnified copy in the window.

#include <algorithm>
#include <cmath>

#include "document/KalvettoDoc.h"
#include "view/CanvasBlit.h"
#include "view/KalvettoView.h"
#include "view/ReferencePicture.h"

namespace {

// The current frame's black as it shows above the backdrop being edited.
constexpr COLORREF kFaintFrame = RGB(200, 200, 200);

}  // namespace

bool CKalvettoView::HasImages() const {
    return m_pbmWork && m_pbmWork->Data() && m_pbmOverlay && m_pbmOverlay->Data() && m_pbmCompose &&
           m_pbmCompose->Data();
}

void CKalvettoView::RenderOverlays() {
    if (!HasImages())
        return;  // before the first initial update, or a frame it could not hold
    CKalvettoDoc* pDoc = GetDocument();
    const int c = m_nCurFrame;
    const int n = pDoc->GetFrameCount();
    const int p = pDoc->GetPrevOverlayCount();
    const int q = pDoc->GetNextOverlayCount();
    const int w = m_sizeFrame.cx;
    const int h = m_sizeFrame.cy;

    // At strength 0.2 the level is 205 and its double, kept to 8 bits, 154.
    const int t = 256 - static_cast<int>(std::floor(256.0 * m_dOverlayStrength));
    const int t2 = (2 * t) % 256;
    const COLORREF crPrevTint = RGB(t2, t2, t);
    const COLORREF crNextTint = RGB(t, t2, t2);

    // The first copy replaces the old content; every further one ANDs, so a pixel keeps the
    // tint of each neighbour that is black there.
    BitmapData& overlay = *m_pbmOverlay->Data();
    const CRect rcAll(0, 0, w, h);
    auto copyFrame = [&](int i, BlitOp op) {
        const CBitmap* pFrame = pDoc->GetFrameBitmap(i);
        if (pFrame == nullptr || !pFrame->Data())
            return;
        BlitMonoToColour(overlay, *pFrame->Data(), rcAll, m_dcOverlay.GetTextColor(),
                         m_dcOverlay.GetBkColor(), op);
    };
    DWORD dwRop = SRCCOPY;
    // While the canvas plays, no onion skin: the overlay stays white.
    const bool bShow = !IsPlayingInCanvas();
    if (bShow && p != 0 && c != 0 && m_bOverlayPrev) {
        const int k = std::min(p, c);
        for (int i = c - 1; i >= c - k; --i) {
            m_dcOverlay.SetTextColor(crPrevTint);
            copyFrame(i, dwRop == SRCCOPY ? BlitOp::Copy : BlitOp::And);
            dwRop = SRCAND;
        }
    }
    if (bShow && m_bOverlayNext && q != 0 && c < n - 1) {
        const int k = std::min(q, n - 1 - c);
        for (int i = c + 1; i <= c + k; ++i) {
            m_dcOverlay.SetTextColor(crNextTint);
            copyFrame(i, dwRop == SRCCOPY ? BlitOp::Copy : BlitOp::And);
            dwRop = SRCAND;
        }
    }
    if (dwRop == SRCCOPY)
        FillColour(overlay, rcAll, RGB(255, 255, 255));
}

void CKalvettoView::ComposeImage() {
    ComposeImage(FrameRect());
}

void CKalvettoView::ComposeImage(const CRect& rect) {
    if (!HasImages())
        return;
    CRect r;
    if (!r.IntersectRect(rect, FrameRect()))
        return;
    BitmapData& work = *m_pbmWork->Data();
    BitmapData& compose = *m_pbmCompose->Data();
    // Working image := overlay, then := compose AND working: done as one pass at the end, as
    // the preview draws into the compose image only.
    m_dcCompose.SetTextColor(RGB(0, 0, 0));
    const CBitmap* pFrame = GetDocument()->GetFrameBitmap(m_nCurFrame);
    const CFrame* pBackdrop = GetDocument()->GetBackdrop();
    // Playing shows the frames as every output does, also while the backdrop is edited.
    const bool bEditing = m_bEditBackdrop && pBackdrop != nullptr && !IsPlayingInCanvas();
    const CBitmap* pDrawn = bEditing ? &pBackdrop->m_bitmap : pFrame;
    if (pDrawn != nullptr && pDrawn->Data()) {
        BlitMonoToColour(compose, *pDrawn->Data(), r, m_dcCompose.GetTextColor(),
                         m_dcCompose.GetBkColor(), BlitOp::Copy);
    }
    // The frame over its backdrop: black where either is black.
    if (!bEditing && pBackdrop != nullptr && pBackdrop->m_bitmap.Data()) {
        BlitMonoToColour(compose, *pBackdrop->m_bitmap.Data(), r, RGB(0, 0, 0),
                         RGB(255, 255, 255), BlitOp::And);
    }
    DrawToolPreview();
    if (bEditing) {
        // The backdrop being drawn, with the current frame faint above it.
        if (pFrame != nullptr && pFrame->Data()) {
            BlitMonoToColour(work, *pFrame->Data(), r, kFaintFrame, RGB(255, 255, 255),
                             BlitOp::Copy);
            AndColours(work, compose, work, r);
        } else {
            BlitColour(work, compose, r, BlitOp::Copy);
        }
    } else {
        AndColours(work, compose, *m_pbmOverlay->Data(), r);
    }
    if (const CGreyPicture* pReference = ShownReference())
        MultiplyGrey(work, *pReference, r);
}

const CGreyPicture* CKalvettoView::ShownReference() {
    // Playing shows the frames as every output does: without the picture to trace.
    if (m_pReference == nullptr || IsPlayingInCanvas())
        return nullptr;
    return m_pReference->ForFrame(m_nCurFrame, m_sizeFrame,
                                  static_cast<std::uint64_t>(GetDocument()->GetFrameCount()));
}

void CKalvettoView::OnReferenceChanged() {
    ComposeImage();
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::DrawToolPreview() {
    switch (m_nTool) {
        case TOOL_LINE:
        case TOOL_POLYLINE:
        case TOOL_PARALLEL:
        case TOOL_RECTANGLE:
        case TOOL_FILLED_RECTANGLE:
        case TOOL_ELLIPSE:
        case TOOL_FILLED_ELLIPSE:
            DrawShapePreview(m_dcCompose);
            break;
        case TOOL_FLOATING:
            DrawFloatingSelection(m_dcCompose);
            break;
        default:  // selection rubber band, pen and fill show nothing here
            break;
    }
}

void CKalvettoView::PresentImage(IPresentTarget* pTarget) {
    if (!HasImages())
        return;
    IPresentTarget& target = pTarget != nullptr ? *pTarget : *m_pWnd;
    const int w = m_sizeFrame.cx;
    const int h = m_sizeFrame.cy;
    target.StretchFromImage(
        CRect(m_nMarginX, m_nMarginY, m_nMarginX + m_nZoom * w, m_nMarginY + m_nZoom * h),
        *m_pbmWork, CRect(0, 0, w, h));
}

void CKalvettoView::PresentImage(IPresentTarget* pTarget, const CRect& rect) {
    if (!HasImages())
        return;
    CRect r;
    if (!r.IntersectRect(rect, FrameRect()))
        return;
    IPresentTarget& target = pTarget != nullptr ? *pTarget : *m_pWnd;
    const int xDest = m_nZoom * r.left + m_nMarginX;
    const int yDest = m_nZoom * r.top + m_nMarginY;
    target.StretchFromImage(
        CRect(xDest, yDest, xDest + m_nZoom * r.Width(), yDest + m_nZoom * r.Height()), *m_pbmWork,
        r);
}

void CKalvettoView::OnDraw(IPresentTarget& target) {
    ComposeImage();
    PresentImage(&target);
}

void CKalvettoView::RefreshOverlays() {
    RenderOverlays();
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::OnToggleOverlayPrev() {
    m_bOverlayPrev = !m_bOverlayPrev;
    RenderOverlays();
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::OnToggleOverlayNext() {
    m_bOverlayNext = !m_bOverlayNext;
    RenderOverlays();
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::OnUpdateOverlayPrev(CCmdUI& ui) {
    ui.SetCheck(m_bOverlayPrev ? 1 : 0);
}

void CKalvettoView::OnUpdateOverlayNext(CCmdUI& ui) {
    ui.SetCheck(m_bOverlayNext ? 1 : 0);
}

CKalvettoView::CommandMap CKalvettoView::OverlayCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_OVERLAY_PREV, &CKalvettoView::OnToggleOverlayPrev, &CKalvettoView::OnUpdateOverlayPrev},
        {ID_OVERLAY_NEXT, &CKalvettoView::OnToggleOverlayNext, &CKalvettoView::OnUpdateOverlayNext},
    };
    return kMap;
}

// Building what the canvas shows: the overlay image of tinted neighbouring frames (the onion
// skin, view/OnionSkin.h), the compose image of the current frame with the tool preview, their
// combination in the working image, and its magnified copy in the window.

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
    BitmapData& overlay = *m_pbmOverlay->Data();
    // While the canvas plays, no onion skin: the overlay stays white.
    if (IsPlayingInCanvas()) {
        RenderOnionImage(overlay, {});
        m_pbmOverBlack.reset();
        return;
    }
    CKalvettoDoc* pDoc = GetDocument();
    std::vector<const BitmapData*> frames(static_cast<std::size_t>(pDoc->GetFrameCount()));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const CBitmap* pFrame = pDoc->GetFrameBitmap(static_cast<int>(i));
        frames[i] = pFrame != nullptr ? pFrame->Data().get() : nullptr;
    }
    // The picture of lines over black is made only while it is asked for.
    if (!m_onion.bOnBlack) {
        m_pbmOverBlack.reset();
    } else if (!m_pbmOverBlack || m_pbmOverBlack->GetWidth() != m_sizeFrame.cx ||
               m_pbmOverBlack->GetHeight() != m_sizeFrame.cy) {
        m_pbmOverBlack = std::make_unique<CBitmap>();
        if (!m_pbmOverBlack->CreateCompatibleBitmap(nullptr, m_sizeFrame.cx, m_sizeFrame.cy))
            m_pbmOverBlack.reset();
    }
    std::vector<char> fixed;
    RenderOnion(overlay, m_pbmOverBlack ? m_pbmOverBlack->Data().get() : nullptr, frames,
                OnionScope(fixed), m_onion, m_dOverlayStrength);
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
        const BitmapData* pOverBlack =
            m_onion.bOnBlack && m_pbmOverBlack ? m_pbmOverBlack->Data().get() : nullptr;
        ComposeOverOnion(work, compose, *m_pbmOverlay->Data(), pOverBlack, r);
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

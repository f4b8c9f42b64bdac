// Frame > Edit backdrop, Merge backdrop into frames and Lift backdrop from frames: the commands
// of the picture held under every frame, and the surface the tools draw into.

#include <algorithm>
#include <utility>

#include "document/Backdrop.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"
#include "view/history/BackdropChange.h"

// The surface follows m_bEditBackdrop at the time of the call, so the result must not be kept
// across a switch of that mode. It is null when the backdrop is being edited but the document
// holds none.
CDC* CKalvettoView::DrawingDC() const {
    if (m_bEditBackdrop) {
        CFrame* pBackdrop = GetDocument()->GetBackdrop();
        return pBackdrop != nullptr ? &pBackdrop->m_dc : nullptr;
    }
    return GetDocument()->GetFrameDC(m_nCurFrame);
}

CBitmap* CKalvettoView::DrawingBitmap() const {
    if (m_bEditBackdrop) {
        CFrame* pBackdrop = GetDocument()->GetBackdrop();
        return pBackdrop != nullptr ? &pBackdrop->m_bitmap : nullptr;
    }
    return GetDocument()->GetFrameBitmap(m_nCurFrame);
}

// Goes by the picture number alone, whatever surface is being edited. A missing backdrop is
// created, in the frame size, only for MakeBackdrop::Yes; otherwise the result is null.
CBitmap* CKalvettoView::PictureBitmap(int nPicture, MakeBackdrop make) const {
    CKalvettoDoc* pDoc = GetDocument();
    if (nPicture != BACKDROP_PICTURE)
        return pDoc->GetFrameBitmap(nPicture);
    if (!pDoc->HasBackdrop() && make == MakeBackdrop::Yes)
        pDoc->PutBackdrop(std::make_unique<CFrame>(m_sizeFrame.cx, m_sizeFrame.cy));
    CFrame* pBackdrop = pDoc->GetBackdrop();
    return pBackdrop != nullptr ? &pBackdrop->m_bitmap : nullptr;
}

namespace {

// A set bit is white. Whole bytes are compared first, then the pixels left over in a last partial
// byte; the scan stops at the first row with a black pixel.
bool IsAllWhite(const CFrame& picture) {
    const CBitmap& bm = picture.m_bitmap;
    const BYTE* p = bm.GetBits();
    const CSize size = picture.GetSize();
    const std::size_t nStride = static_cast<std::size_t>(bm.GetStride());
    const std::size_t nFull = static_cast<std::size_t>(size.cx) / 8;
    const int nRest = size.cx % 8;
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* pRow = p + static_cast<std::size_t>(y) * nStride;
        if (!std::all_of(pRow, pRow + nFull, [](BYTE b) { return b == 0xFF; }))
            return false;
        // The bits past the picture's width are forced to 1 so that padding cannot count as black.
        // With a width of 13, nFull is 1 and nRest is 5: 0xFF >> 5 is 0x07, which masks the three
        // unused low bits.
        if (nRest != 0 && (pRow[nFull] | (0xFF >> nRest)) != 0xFF)
            return false;
    }
    return true;
}

}  // namespace

// A toggle. The floating picture is committed first, while DrawingDC and DrawingBitmap still give
// the surface that was in use before the switch.
void CKalvettoView::OnFrameEditBackdrop() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    if (!m_bEditBackdrop) {
        // A white backdrop to draw on; it is no change of the animation until drawn on.
        if (!pDoc->HasBackdrop())
            pDoc->PutBackdrop(std::make_unique<CFrame>(m_sizeFrame.cx, m_sizeFrame.cy));
        m_bEditBackdrop = true;
    } else {
        // The flag has to be cleared first: DropWhiteBackdrop returns at once while the backdrop
        // is being edited.
        m_bEditBackdrop = false;
        DropWhiteBackdrop();
    }
    RenderOverlays();
    RedrawWholeFrame();
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::DropWhiteBackdrop() {
    if (m_bEditBackdrop)
        return;
    CKalvettoDoc* pDoc = GetDocument();
    if (const CFrame* pBackdrop = std::as_const(*pDoc).GetBackdrop();
        pBackdrop && IsAllWhite(*pBackdrop))
        pDoc->TakeBackdrop();
}

// The test matters because OnFrameEditBackdrop toggles: without it, a call outside backdrop
// editing would start it.
void CKalvettoView::EndBackdropEditing() {
    if (m_bEditBackdrop)
        OnFrameEditBackdrop();
}

void CKalvettoView::OnUpdateFrameEditBackdrop(CCmdUI& ui) {
    ui.SetCheck(m_bEditBackdrop ? 1 : 0);
}

void CKalvettoView::OnFrameMergeBackdrop() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    if (!pDoc->HasBackdrop())
        return;
    // Cleared directly, not through EndBackdropEditing, which would drop a white backdrop before
    // the state below is taken.
    m_bEditBackdrop = false;
    // Taken after the commit and before the merge, so the recorded change spans the merge alone.
    CBackdropChange::Pictures before = CBackdropChange::Take(*pDoc);
    MergeBackdropIntoFrames(*pDoc);
    RecordChange(std::make_shared<CBackdropChange>(std::move(before), CBackdropChange::Take(*pDoc)),
                 HISTORY_FRAME_LIST, "merge backdrop into frames");
    RenderOverlays();
    RedrawWholeFrame();
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::OnUpdateFrameMergeBackdrop(CCmdUI& ui) {
    ui.Enable(GetDocument()->HasBackdrop());
}

void CKalvettoView::OnFrameLiftBackdrop() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    CBackdropChange::Pictures before = CBackdropChange::Take(*pDoc);
    // The earlier state has to be taken before the outcome is known, since a successful lift
    // changes the pictures. On failure it is simply discarded and no step is recorded.
    if (!LiftBackdropFromFrames(*pDoc))
        return;
    RecordChange(std::make_shared<CBackdropChange>(std::move(before), CBackdropChange::Take(*pDoc)),
                 HISTORY_FRAME_LIST, "lift backdrop from frames");
    RenderOverlays();
    RedrawWholeFrame();
    m_pWnd->Invalidate(EraseBackground::No);
}

CKalvettoView::CommandMap CKalvettoView::BackdropCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_FRAME_EDIT_BACKDROP, &CKalvettoView::OnFrameEditBackdrop,
         &CKalvettoView::OnUpdateFrameEditBackdrop},
        {ID_FRAME_MERGE_BACKDROP, &CKalvettoView::OnFrameMergeBackdrop,
         &CKalvettoView::OnUpdateFrameMergeBackdrop, RunWhen::Enabled},
        {ID_FRAME_LIFT_BACKDROP, &CKalvettoView::OnFrameLiftBackdrop,
         &CKalvettoView::OnUpdateAlwaysEnabled},
    };
    return kMap;
}

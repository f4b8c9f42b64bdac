// The onion skin's options and the frames marked to show always.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

// Marks are held by frame id, not by position. An id of 0 never counts as marked.
bool CKalvettoView::IsOnionFixed(int nFrame) const {
    if (m_onionFixed.empty())
        return false;
    const std::uint64_t nId = GetDocument()->GetFrameId(nFrame);
    return nId != 0 && m_onionFixed.count(nId) != 0;
}

// The returned scope only views the caller's vector, so that vector must outlive the scope and
// stay unchanged meanwhile. With no marks it is left empty, which PlanOnionLayers takes as no
// fixed frames.
COnionScope CKalvettoView::OnionScope(std::vector<char>& fixed) const {
    const CKalvettoDoc* pDoc = GetDocument();
    const int n = pDoc->GetFrameCount();
    fixed.clear();
    if (!m_onionFixed.empty()) {
        fixed.resize(static_cast<std::size_t>(n), 0);
        for (int i = 0; i < n; ++i)
            fixed[static_cast<std::size_t>(i)] = IsOnionFixed(i) ? 1 : 0;
    }
    COnionScope scope;
    scope.nFrames = n;
    scope.nCurrent = m_nCurFrame;
    scope.nPrevCount = pDoc->GetPrevOverlayCount();
    scope.nNextCount = pDoc->GetNextOverlayCount();
    scope.bPrevOn = m_bOverlayPrev;
    scope.bNextOn = m_bOverlayNext;
    scope.fixed = fixed;
    return scope;
}

std::vector<COnionLayer> CKalvettoView::PlanOnion() const {
    // The canvas plays without its onion skin (RenderOverlays).
    if (IsPlayingInCanvas())
        return {};
    // A local is enough here: the layers carry indices and colours, no reference to the marks.
    std::vector<char> fixed;
    return PlanOnionLayers(OnionScope(fixed), m_onion, m_dOverlayStrength);
}

void CKalvettoView::OnViewOnionOptions() {
    if (m_pViewDialogs == nullptr)
        return;
    // The dialog edits a copy, so m_onion keeps its values when it returns false.
    COnionOptions options = m_onion;
    if (!m_pViewDialogs->DoOnionSkinDlg(options, m_dOverlayStrength))
        return;
    m_onion = options;
    RefreshOverlays();
}

void CKalvettoView::OnFrameOnionFixed() {
    const std::vector<int> sel = SelectedFrames();
    // Decided before the loop changes any mark. A mixed selection is marked as a whole: with two
    // of five frames marked, all five end up marked, and the next call unmarks them.
    const bool bAll = std::all_of(sel.begin(), sel.end(), [&](int i) { return IsOnionFixed(i); });
    for (int i : sel) {
        const std::uint64_t nId = GetDocument()->GetFrameId(i);
        if (nId == 0)
            continue;
        if (bAll)
            m_onionFixed.erase(nId);
        else
            m_onionFixed.insert(nId);
    }
    RefreshOverlays();
}

void CKalvettoView::OnUpdateFrameOnionFixed(CCmdUI& ui) {
    const std::vector<int> sel = SelectedFrames();
    // The same test as in OnFrameOnionFixed, so a mixed selection shows no check.
    const bool bAll = std::all_of(sel.begin(), sel.end(), [&](int i) { return IsOnionFixed(i); });
    ui.SetCheck(bAll ? 1 : 0);
}

CKalvettoView::CommandMap CKalvettoView::OnionCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_VIEW_ONION_OPTIONS, &CKalvettoView::OnViewOnionOptions},
        {ID_FRAME_ONION_FIXED, &CKalvettoView::OnFrameOnionFixed,
         &CKalvettoView::OnUpdateFrameOnionFixed},
    };
    return kMap;
}

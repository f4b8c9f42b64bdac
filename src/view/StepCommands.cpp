// Keys beyond the menu's: stepping between frames without appending one, zooming by one step and
// to the window, and keeping the picture in the middle of the canvas.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

namespace {
constexpr int kMaxZoom = 30;
}  // namespace

void CKalvettoView::GoToFrameKeepingHistory(int nFrame) {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    m_nCurFrame = nFrame;
    RefreshCurrentFrame();
}

int CKalvettoView::FitToWindowZoom() const {
    const CSize sizeClient = m_pWnd->GetClientSize();
    const long long cx = std::max(1, m_sizeFrame.cx);
    const long long cy = std::max(1, m_sizeFrame.cy);
    int z = kMaxZoom;
    while (z > 1 && (cx * z > sizeClient.cx || cy * z > sizeClient.cy))
        --z;
    return z;
}

void CKalvettoView::OnViewFitToWindow() {
    SetZoom(FitToWindowZoom());
    CenterCanvas();
}

void CKalvettoView::CenterCanvas() {
    const CSize sizeClient = m_pWnd->GetClientSize();
    const struct {
        ScrollBar bar;
        int nMargin, nLength, nClient;
    } axes[] = {{ScrollBar::Horz, m_nMarginX, m_nZoom * m_sizeFrame.cx, sizeClient.cx},
                {ScrollBar::Vert, m_nMarginY, m_nZoom * m_sizeFrame.cy, sizeClient.cy}};
    for (const auto& a : axes) {
        const int nLimit = m_pWnd->GetScrollLimit(a.bar);
        const int nPos = std::clamp(a.nMargin + a.nLength / 2 - a.nClient / 2, 0, std::max(0, nLimit));
        if (nPos != (a.bar == ScrollBar::Horz ? m_pWnd->GetScrollPosition().x
                                              : m_pWnd->GetScrollPosition().y))
            m_pWnd->SetScrollPos(a.bar, nPos);
    }
}

bool CKalvettoView::RouteStepCommand(UINT nID, CCmdUI* pUI) {
    const int nLast = GetDocument()->GetFrameCount() - 1;
    bool bEnabled = true;
    int nFrame = -1;  // the frame a step goes to
    switch (nID) {
        case ID_FRAME_STEP_BACK:
            bEnabled = m_nCurFrame > 0;
            nFrame = m_nCurFrame - 1;
            break;
        case ID_FRAME_STEP_FORWARD:
            // Unlike Right, the last frame is as far as it goes: nothing is appended.
            bEnabled = m_nCurFrame < nLast;
            nFrame = m_nCurFrame + 1;
            break;
        case ID_FRAME_GO_FIRST:
            nFrame = 0;
            break;
        case ID_FRAME_GO_LAST:
            nFrame = nLast;
            break;
        case ID_VIEW_ZOOM_IN:
            bEnabled = m_nZoom < kMaxZoom;
            break;
        case ID_VIEW_ZOOM_OUT:
            bEnabled = m_nZoom > 1;
            break;
        case ID_VIEW_FIT_TO_WINDOW:
            break;
        default:
            return false;
    }
    if (pUI != nullptr) {
        pUI->Enable(bEnabled);
        return true;
    }
    if (!bEnabled)
        return true;
    if (nID == ID_VIEW_ZOOM_IN || nID == ID_VIEW_ZOOM_OUT)
        SetZoom(m_nZoom + (nID == ID_VIEW_ZOOM_IN ? 1 : -1));
    else if (nID == ID_VIEW_FIT_TO_WINDOW)
        OnViewFitToWindow();
    else
        GoToFrameKeepingHistory(nFrame);
    return true;
}

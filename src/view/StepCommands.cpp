// Keys beyond the menu's: stepping between frames without appending one, zooming by one step and
// to the window, and keeping the picture in the middle of the canvas.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

namespace {
constexpr int kMaxZoom = 30;
}  // namespace

// A target outside the animation is ignored, so the step handlers may pass the current frame plus
// or minus one unchecked.
void CKalvettoView::GoToFrameKeepingHistory(int nFrame) {
    if (nFrame < 0 || nFrame >= GetDocument()->GetFrameCount())
        return;
    // The gesture and the floating selection are finished while the old frame is still current.
    // This comes before the test for the same frame, so going to the first frame from the first
    // frame still commits a floating selection.
    EndToolGesture();
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    if (nFrame == m_nCurFrame)
        return;
    // As when playing stops, the next edit of a time then starts a step of its own.
    ++m_nHistorySerial;
    m_nCurFrame = nFrame;
    RefreshCurrentFrame();
}

// Counts down from the largest factor to the first at which both sides fit. A 100 by 80 frame in a
// 640 by 480 window gives 6: 7 would need 700 across. When nothing fits the answer is 1.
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
    // The zoom comes first, because CenterCanvas works from m_nZoom and the scroll limits that
    // SetZoom changes.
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
        // Brings the picture's middle to the middle of the window: margin 10, length 600 and
        // client 400 give 10 + 300 - 200 = 110. The inner max keeps the upper bound from falling
        // below 0, which std::clamp requires.
        const int nPos = std::clamp(a.nMargin + a.nLength / 2 - a.nClient / 2, 0, std::max(0, nLimit));
        if (nPos != (a.bar == ScrollBar::Horz ? m_pWnd->GetScrollPosition().x
                                              : m_pWnd->GetScrollPosition().y))
            m_pWnd->SetScrollPos(a.bar, nPos);
    }
}

CKalvettoView::CommandMap CKalvettoView::StepCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_FRAME_STEP_BACK, &CKalvettoView::OnFrameStepBack, &CKalvettoView::OnUpdateFramePrevious,
         RunWhen::Enabled},
        {ID_FRAME_STEP_FORWARD, &CKalvettoView::OnFrameStepForward,
         &CKalvettoView::OnUpdateFrameStepForward, RunWhen::Enabled},
        {ID_FRAME_GO_FIRST, &CKalvettoView::OnFrameGoFirst, &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FRAME_GO_LAST, &CKalvettoView::OnFrameGoLast, &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_VIEW_ZOOM_IN, ID_VIEW_ZOOM_OUT, &CKalvettoView::OnViewZoomStep,
         &CKalvettoView::OnUpdateViewZoomStep, RunWhen::Enabled},
        {ID_VIEW_FIT_TO_WINDOW, &CKalvettoView::OnViewFitToWindow,
         &CKalvettoView::OnUpdateAlwaysEnabled},
    };
    return kMap;
}

void CKalvettoView::OnFrameStepBack() {
    GoToFrameKeepingHistory(m_nCurFrame - 1);
}

// Unlike Right, the last frame is as far as it goes: nothing is appended.
void CKalvettoView::OnFrameStepForward() {
    GoToFrameKeepingHistory(m_nCurFrame + 1);
}

void CKalvettoView::OnUpdateFrameStepForward(CCmdUI& ui) {
    ui.Enable(m_nCurFrame + 1 < GetDocument()->GetFrameCount());
}

void CKalvettoView::OnFrameGoFirst() {
    GoToFrameKeepingHistory(0);
}

void CKalvettoView::OnFrameGoLast() {
    // With no frames this asks for -1, which is refused.
    GoToFrameKeepingHistory(GetDocument()->GetFrameCount() - 1);
}

void CKalvettoView::OnViewZoomStep(UINT nID) {
    // Both commands share this handler, and the command's ID gives the direction.
    SetZoom(m_nZoom + (nID == ID_VIEW_ZOOM_IN ? 1 : -1));
}

void CKalvettoView::OnUpdateViewZoomStep(CCmdUI& ui) {
    ui.Enable(ui.m_nID == ID_VIEW_ZOOM_IN ? m_nZoom < kMaxZoom : m_nZoom > 1);
}

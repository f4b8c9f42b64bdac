// Shift+arrows move the floating picture by one frame pixel, Ctrl+Shift+arrows by ten: the same
// move as a drag, one step of Undo with the drags of the same picture.

#include "tools/SelectionGeometry.h"
#include "tools/TransformGeometry.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

void CKalvettoView::NudgeFloatingPicture(int dx, int dy) {
    if (m_nTool != TOOL_FLOATING || m_rcSelSource.IsRectEmpty())
        return;
    const CPoint d(dx, dy);
    if (m_nSelMode == SEL_MODE_ROTATE) {
        m_ptSelCenter = m_ptSelCenter + d;
        m_ptCorner = RotatedSelCorners(m_rcSelSource, m_ptSourceCenter, m_ptSelCenter, m_fSelAngle);
    } else if (m_nSelMode == SEL_MODE_FIT) {
        for (CPoint& c : m_ptCorner)
            c = c + d;
    } else {
        m_rcSelDest.OffsetRect(dx, dy);
    }
    // As a drag's release: the first move after a lift records its step, later ones join it.
    AdvanceHistoryPos();
    if (m_bSelStepRecorded)
        TakeBackHistoryAdvance();
    else
        m_bSelStepRecorded = true;
    EndHistoryGesture();
    if (IsTransformMode(m_nSelMode)) {
        TransformButtonUp();
    } else {
        ComposeImage();
        PresentImage();
        InvalidateSelectionMarks();
    }
    GetDocument()->SetModifiedFlag(true);
}

CKalvettoView::CommandMap CKalvettoView::NudgeCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_SEL_NUDGE_FIRST, ID_SEL_NUDGE_LAST, &CKalvettoView::OnSelNudge,
         &CKalvettoView::OnUpdateSelNudge, RunWhen::Enabled},
    };
    return kMap;
}

// Left, right, up, down by one, then the same by ten.
void CKalvettoView::OnSelNudge(UINT nID) {
    static constexpr CPoint kDirections[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const UINT k = nID - ID_SEL_NUDGE_FIRST;
    const int nStep = k < 4 ? 1 : 10;
    NudgeFloatingPicture(kDirections[k % 4].x * nStep, kDirections[k % 4].y * nStep);
}

void CKalvettoView::OnUpdateSelNudge(CCmdUI& ui) {
    ui.Enable(m_nTool == TOOL_FLOATING);
}

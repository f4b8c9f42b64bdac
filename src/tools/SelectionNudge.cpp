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

bool CKalvettoView::RouteNudgeCommand(UINT nID, CCmdUI* pUI) {
    if (nID < ID_SEL_NUDGE_FIRST || nID > ID_SEL_NUDGE_LAST)
        return false;
    if (pUI != nullptr) {
        pUI->Enable(m_nTool == TOOL_FLOATING);
        return true;
    }
    // Left, right, up, down by one, then the same by ten.
    static const CPoint kDirections[4] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const UINT k = nID - ID_SEL_NUDGE_FIRST;
    const int nStep = k < 4 ? 1 : 10;
    NudgeFloatingPicture(kDirections[k % 4].x * nStep, kDirections[k % 4].y * nStep);
    return true;
}

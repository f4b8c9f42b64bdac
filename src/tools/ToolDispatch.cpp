// Choosing a tool, and the three tool routines that hand a gesture's press, moves and release to
// the tool that does the drawing.

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnToolSelection() {
    EndToolGesture();
    if (m_nTool == 10)
        CommitSelection();
    m_nTool = 0;
}

void CKalvettoView::OnUpdateToolSelection(CCmdUI& ui) {
    ui.SetCheck(m_nTool == 0 || m_nTool == 10 ? 1 : 0);
}

void CKalvettoView::OnToolRange(UINT nID) {
    EndToolGesture();
    if (m_nTool == 10)
        CommitSelection();
    m_nTool = static_cast<int>(nID - ID_TOOL_SELECTION);
    // Choosing parallel lines, also again, starts a series that takes its direction from the
    // next line drawn.
    if (m_nTool == 9)
        m_bParallelSet = false;
}

void CKalvettoView::OnUpdateToolRange(CCmdUI& ui) {
    ui.SetCheck(static_cast<int>(ui.m_nID - ID_TOOL_SELECTION) == m_nTool ? 1 : 0);
}

// A gesture must not outlive a change of tool or a command: the release would otherwise run with
// another tool's points, or after the frame under the pen has changed. It ends as its own tool
// would end it: a polyline as by a double-click on its last vertex, anything else as by the
// release of its button.
void CKalvettoView::EndToolGesture() {
    if (!m_pWnd->GetCapture())
        return;
    if (m_nTool == 4) {
        // The pending segment is dropped; the chain closes on its last vertex.
        m_ptEnd = m_ptStart;
        OnButtonDblClk(m_nGestureButton);
        ComposeImage();
        PresentImage();
    } else {
        ToolButtonUp(m_nGestureButton);
        m_pWnd->ReleaseCapture();
        GetDocument()->SetModifiedFlag(true);
    }
}

void CKalvettoView::ToolButtonDown(CPoint point, UINT nButton) {
    const CPoint q = WindowToFrame(point, Clamp::No);
    const COLORREF c = nButton ? m_crSecondary : m_crPrimary;
    const int w = nButton ? m_nEraserSize : m_nPenWidth;
    switch (m_nTool) {
        case 0:
        case 10:
            SelectionButtonDown(point, nButton);
            break;
        case 1:
            TakeSnapshot(0);
            PenButtonDown(q, c, w);
            break;
        case 2:
            TakeSnapshot(0);
            FillButtonDown(q, c);
            break;
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            TakeSnapshot(0);
            ShapeButtonDown(WindowToFrame(point, Clamp::Yes), c, w);
            break;
        case 4:
            if (m_bPolylineActive) {
                PolylineAddVertex();
            } else {
                TakeSnapshot(0);
                ShapeButtonDown(WindowToFrame(point, Clamp::Yes), c, w);
                m_bPolylineActive = true;
            }
            break;
        default:
            break;
    }
}

void CKalvettoView::ToolMouseMove(CPoint point, UINT nButton) {
    const CPoint q = WindowToFrame(point, Clamp::No);
    switch (m_nTool) {
        case 0:
        case 10:
            SelectionMouseMove(point, nButton);
            break;
        case 1:
            PenMouseMove(q, nButton);
            break;
        case 3:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            ShapeMouseMove(q);
            break;
        case 4:
            if (m_bPolylineActive)
                ShapeMouseMove(WindowToFrame(point, Clamp::Yes));
            break;
        default:
            break;
    }
}

void CKalvettoView::ToolButtonUp(UINT nButton) {
    const COLORREF c = nButton ? m_crSecondary : m_crPrimary;
    const int w = nButton ? m_nEraserSize : m_nPenWidth;
    AdvanceHistoryPos();
    switch (m_nTool) {
        case 0:
        case 10:
            SelectionButtonUp(nButton);
            break;
        case 1:
            TakeSnapshot(0);
            PenButtonUp();
            break;
        case 3:
        case 4:
        case 9:
            TakeSnapshot(0);
            LineButtonUp(c, w);
            break;
        case 5:
        case 6:
        case 7:
        case 8:
            // A cancelled or never started shape records nothing and leaves the top alone.
            if (m_nPreviewWidth <= 0)
                return;
            FilledOrOutlinedButtonUp(c, w);
            break;
        default:
            break;
    }
    EndHistoryGesture();
}

void CKalvettoView::CancelToolAction() {
    switch (m_nTool) {
        case 1:
            PenCancel();
            break;
        case 10:
            m_ptEnd = CPoint(0, 0);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
        case 9:
            m_nPreviewWidth = -1;
            break;
        default:
            break;
    }
    ComposeImage();
    PresentImage();
}

// Choosing a tool, and the three tool routines that hand a gesture's press, moves and release to
// the tool that does the drawing.

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnToolSelection() {
    EndToolGesture();
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    m_nTool = TOOL_SELECTION;
}

void CKalvettoView::OnUpdateToolSelection(CCmdUI& ui) {
    ui.SetCheck(m_nTool == TOOL_SELECTION || m_nTool == TOOL_FLOATING ? 1 : 0);
}

void CKalvettoView::OnToolRange(UINT nID) {
    EndToolGesture();
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    m_nTool = static_cast<int>(nID - ID_TOOL_SELECTION);
    // Choosing parallel lines, also again, starts a series that takes its direction from the
    // next line drawn.
    if (m_nTool == TOOL_PARALLEL)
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
    if (m_nTool == TOOL_POLYLINE) {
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
    if (IsShapeTool(m_nTool)) {
        TakeSnapshot(HISTORY_PICTURE);
        ShapeButtonDown(WindowToFrame(point, Clamp::Yes), c, w);
        return;
    }
    switch (m_nTool) {
        case TOOL_SELECTION:
        case TOOL_FLOATING:
            SelectionButtonDown(point, nButton);
            break;
        case TOOL_PEN:
            TakeSnapshot(HISTORY_PICTURE);
            PenButtonDown(q, c, w);
            break;
        case TOOL_FILL:
            TakeSnapshot(HISTORY_PICTURE);
            FillButtonDown(q, c);
            break;
        case TOOL_POLYLINE:
            if (m_bPolylineActive) {
                PolylineAddVertex();
            } else {
                TakeSnapshot(HISTORY_PICTURE);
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
    if (IsShapeTool(m_nTool)) {
        ShapeMouseMove(q);
        return;
    }
    switch (m_nTool) {
        case TOOL_SELECTION:
        case TOOL_FLOATING:
            SelectionMouseMove(point, nButton);
            break;
        case TOOL_PEN:
            PenMouseMove(q, nButton);
            break;
        case TOOL_POLYLINE:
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
        case TOOL_SELECTION:
        case TOOL_FLOATING:
            SelectionButtonUp(nButton);
            break;
        case TOOL_PEN:
            TakeSnapshot(HISTORY_PICTURE);
            PenButtonUp();
            break;
        case TOOL_LINE:
        case TOOL_POLYLINE:
        case TOOL_PARALLEL:
            TakeSnapshot(HISTORY_PICTURE);
            LineButtonUp(c, w);
            break;
        case TOOL_RECTANGLE:
        case TOOL_FILLED_RECTANGLE:
        case TOOL_ELLIPSE:
        case TOOL_FILLED_ELLIPSE:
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
    if (IsShapeTool(m_nTool) || m_nTool == TOOL_POLYLINE) {
        m_nPreviewWidth = -1;
    } else if (m_nTool == TOOL_PEN) {
        PenCancel();
    } else if (m_nTool == TOOL_FLOATING) {
        m_ptEnd = CPoint(0, 0);
    }
    ComposeImage();
    PresentImage();
}

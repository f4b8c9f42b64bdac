// The mouse handlers of the canvas. A gesture lasts as long as the view holds the mouse capture:
// taken at a press, released when the gesture ends. The polyline keeps it between its presses, so
// that its pending segment follows the mouse with no button down.

#include <cstdio>

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnLButtonDown(UINT /*nFlags*/, CPoint point) {
    OnButtonDown(point, 0);
}
void CKalvettoView::OnRButtonDown(UINT /*nFlags*/, CPoint point) {
    OnButtonDown(point, 1);
}
void CKalvettoView::OnLButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
    OnButtonUp(0);
}
void CKalvettoView::OnRButtonUp(UINT /*nFlags*/, CPoint /*point*/) {
    OnButtonUp(1);
}
void CKalvettoView::OnLButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {
    OnButtonDblClk(0);
}
void CKalvettoView::OnRButtonDblClk(UINT /*nFlags*/, CPoint /*point*/) {
    OnButtonDblClk(1);
}

void CKalvettoView::OnButtonDown(CPoint point, UINT nButton) {
    // A click stops playing, on the frame on show; it draws nothing.
    if (IsPlayingInCanvas()) {
        StopPlayingInCanvas();
        return;
    }
    if (m_pWnd->GetCapture()) {
        if (m_nTool == TOOL_POLYLINE) {
            ToolButtonDown(point, nButton);
            ToolMouseMove(point, nButton);
        } else {
            // The other button during a gesture abandons it.
            CancelToolAction();
            m_pWnd->ReleaseCapture();
        }
        return;
    }
    m_nGestureButton = nButton;
    ToolButtonDown(point, nButton);
    ToolMouseMove(point, nButton);
    m_pWnd->SetCapture();
}

void CKalvettoView::OnButtonUp(UINT nButton) {
    if (!m_pWnd->GetCapture() || m_nTool == TOOL_POLYLINE)
        return;
    ToolButtonUp(nButton);
    m_pWnd->ReleaseCapture();
    GetDocument()->SetModifiedFlag(true);
}

void CKalvettoView::OnButtonDblClk(UINT nButton) {
    if (!m_pWnd->GetCapture())
        return;
    ToolButtonUp(nButton);
    m_pWnd->ReleaseCapture();
    GetDocument()->SetModifiedFlag(true);
    if (m_nTool == TOOL_POLYLINE) {
        m_bPolylineActive = false;
        m_nPreviewWidth = -1;
    }
}

void CKalvettoView::OnMouseMove(UINT nFlags, CPoint point) {
    m_pWnd->SetCursor(IDC_CANVAS_CURSOR);

    // Left of and above the picture the position goes negative; right of and below it stops at
    // the width and height.
    CPoint p = WindowToFrame(point, Clamp::No);
    if (p.x > m_sizeFrame.cx)
        p.x = m_sizeFrame.cx;
    if (p.y > m_sizeFrame.cy)
        p.y = m_sizeFrame.cy;
    char text[32];
    std::snprintf(text, sizeof text, "%d,%d", p.x, p.y);
    m_pFrameWnd->SetStatusText(0, text);

    if (m_pWnd->GetCapture())
        ToolMouseMove(point, nFlags & MK_RBUTTON);
}

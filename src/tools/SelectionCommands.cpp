// Selection modes, mirrors, negative, clipboard, insertion, mask and text.

#include "tools/SelectionGeometry.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnSelModeFreeScale() {
    m_nSelMode = SEL_MODE_FREE_SCALE;
}
void CKalvettoView::OnSelModeProportional() {
    m_nSelMode = SEL_MODE_PROPORTIONAL;
}
void CKalvettoView::OnSelModeRotate() {
    m_nSelMode = SEL_MODE_ROTATE;
}
void CKalvettoView::OnSelModeFit() {
    m_nSelMode = SEL_MODE_FIT;
}

void CKalvettoView::OnUpdateSelMode(CCmdUI& ui, int nMode) {
    // The mode is fixed while a picture floats: its shape is kept in that mode's terms.
    if (m_nTool == TOOL_FLOATING) {
        ui.Enable(false);
        return;
    }
    ui.Enable(true);
    ui.SetCheck(m_nSelMode == nMode ? 1 : 0);
}

bool CKalvettoView::RouteSelectionCommand(UINT nID, CCmdUI* pUI) {
    // Commands with an update handler: the four modes.
    auto mode = [&](int nMode, void (CKalvettoView::*pfnRun)()) {
        if (pUI != nullptr) {
            OnUpdateSelMode(*pUI, nMode);
        } else {
            (this->*pfnRun)();
        }
        return true;
    };
    // Commands without one: always enabled, an update request leaves the item as it is.
    auto run = [&](void (CKalvettoView::*pfnRun)()) {
        if (pUI == nullptr)
            (this->*pfnRun)();
        return true;
    };
    switch (nID) {
        case ID_SEL_FREE_SCALE:
            return mode(SEL_MODE_FREE_SCALE, &CKalvettoView::OnSelModeFreeScale);
        case ID_SEL_PROPORTIONAL_SCALE:
            return mode(SEL_MODE_PROPORTIONAL, &CKalvettoView::OnSelModeProportional);
        case ID_SEL_ROTATE:
            return mode(SEL_MODE_ROTATE, &CKalvettoView::OnSelModeRotate);
        case ID_SEL_SCALE_TO_FIT:
            return mode(SEL_MODE_FIT, &CKalvettoView::OnSelModeFit);
        case ID_SEL_MIRROR_HORZ:
            return run(&CKalvettoView::OnMirrorHorizontal);
        case ID_SEL_MIRROR_VERT:
            return run(&CKalvettoView::OnMirrorVertical);
        case ID_SEL_NEGATIVE:
            return run(&CKalvettoView::OnNegative);
        case ID_EDIT_COPY:
            return run(&CKalvettoView::OnEditCopy);
        case ID_EDIT_CUT:
            return run(&CKalvettoView::OnEditCut);
        case ID_EDIT_PASTE:
            return run(&CKalvettoView::OnEditPaste);
        case ID_EDIT_INSERT_BITMAP:
            return run(&CKalvettoView::OnEditInsertBitmap);
        case ID_EDIT_MASK:
            return run(&CKalvettoView::OnEditMask);
        case ID_TOOL_TEXT:
            return run(&CKalvettoView::OnToolText);
        default:
            return false;
    }
}

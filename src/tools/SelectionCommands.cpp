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

// The four mode ids are in the modes' order.
static_assert(ID_SEL_PROPORTIONAL_SCALE - ID_SEL_FREE_SCALE == SEL_MODE_PROPORTIONAL &&
              ID_SEL_ROTATE - ID_SEL_FREE_SCALE == SEL_MODE_ROTATE &&
              ID_SEL_SCALE_TO_FIT - ID_SEL_FREE_SCALE == SEL_MODE_FIT);

void CKalvettoView::OnUpdateSelMode(CCmdUI& ui) {
    const int nMode = static_cast<int>(ui.m_nID - ID_SEL_FREE_SCALE);
    // The mode is fixed while a picture floats: its shape is kept in that mode's terms.
    if (m_nTool == TOOL_FLOATING) {
        ui.Enable(false);
        return;
    }
    ui.Enable(true);
    ui.SetCheck(m_nSelMode == nMode ? 1 : 0);
}

CKalvettoView::CommandMap CKalvettoView::SelectionCommandMap() {
    // The mirrors, negative, clipboard and text have no update handler: always enabled.
    static constexpr CommandEntry kMap[] = {
        {ID_SEL_FREE_SCALE, &CKalvettoView::OnSelModeFreeScale, &CKalvettoView::OnUpdateSelMode},
        {ID_SEL_PROPORTIONAL_SCALE, &CKalvettoView::OnSelModeProportional,
         &CKalvettoView::OnUpdateSelMode},
        {ID_SEL_ROTATE, &CKalvettoView::OnSelModeRotate, &CKalvettoView::OnUpdateSelMode},
        {ID_SEL_SCALE_TO_FIT, &CKalvettoView::OnSelModeFit, &CKalvettoView::OnUpdateSelMode},
        {ID_SEL_MIRROR_HORZ, &CKalvettoView::OnMirrorHorizontal},
        {ID_SEL_MIRROR_VERT, &CKalvettoView::OnMirrorVertical},
        {ID_SEL_NEGATIVE, &CKalvettoView::OnNegative},
        {ID_EDIT_COPY, &CKalvettoView::OnEditCopy},
        {ID_EDIT_CUT, &CKalvettoView::OnEditCut},
        {ID_EDIT_PASTE, &CKalvettoView::OnEditPaste},
        {ID_EDIT_INSERT_BITMAP, &CKalvettoView::OnEditInsertBitmap},
        {ID_EDIT_MASK, &CKalvettoView::OnEditMask},
        {ID_TOOL_TEXT, &CKalvettoView::OnToolText},
    };
    return kMap;
}

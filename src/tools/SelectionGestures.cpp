// The selection tool's share of a gesture (tools 0 and 10): the press, the moves and the release
// that the tool routines hand over. Owned and filled by the selection tool.

#include "view/KalvettoView.h"

void CKalvettoView::SelectionButtonDown(CPoint /*point*/, UINT /*nButton*/) {}

void CKalvettoView::SelectionMouseMove(CPoint /*point*/, UINT /*nButton*/) {}

void CKalvettoView::SelectionButtonUp(UINT /*nButton*/) {}

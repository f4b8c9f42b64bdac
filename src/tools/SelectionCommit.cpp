// Drawing the floating selection: into the frame when it is committed, into the compose image
// as the preview.

#include "view/KalvettoView.h"

void CKalvettoView::CommitSelection() {}

void CKalvettoView::DrawFloatingSelection(CDC& /*dcTarget*/) {}

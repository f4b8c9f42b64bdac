// Selection modes, mirrors, negative, clipboard, insertion, mask and text.

#include "view/KalvettoView.h"

bool CKalvettoView::RouteSelectionCommand(UINT /*nID*/, CCmdUI* /*pUI*/) {
    return false;
}

// Tool choice, tones and colour swap.

#include "view/KalvettoView.h"

bool CKalvettoView::RouteToolCommand(UINT /*nID*/, CCmdUI* /*pUI*/) {
    return false;
}

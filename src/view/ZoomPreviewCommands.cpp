// Zoom, animation properties and the previews.

#include "view/KalvettoView.h"

bool CKalvettoView::RouteZoomPreviewCommand(UINT /*nID*/, CCmdUI* /*pUI*/) {
    return false;
}

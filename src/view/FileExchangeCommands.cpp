// Exports and imports through file dialogs.

#include "view/KalvettoView.h"

bool CKalvettoView::RouteFileExchangeCommand(UINT /*nID*/, CCmdUI* /*pUI*/) {
    return false;
}

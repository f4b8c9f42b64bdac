// One entry for every command the view and the tools handle. Each concern answers for its own
// ids in its own file; the first that knows an id handles it.

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

bool CKalvettoView::OnCommand(UINT nID) {
    // No gesture outlives a command: the tools end one in progress first.
    EndToolGesture();
    if (nID == ID_FILE_IMPORT_GIF || nID == ID_FILE_IMPORT_KLV || nID == ID_FILE_IMPORT_IMAGES) {
        // The imports move frames without recording a step; the history's frame indices would
        // then name other frames.
        const int nCount = GetDocument()->GetFrameCount();
        const bool bHandled = RouteFileExchangeCommand(nID, nullptr);
        if (GetDocument()->GetFrameCount() != nCount)
            ClearHistory();
        return bHandled;
    }
    return RouteFrameCommand(nID, nullptr) || RouteTimelineCommand(nID, nullptr) ||
           RouteHistoryCommand(nID, nullptr) ||
           RouteOverlayCommand(nID, nullptr) || RouteToolCommand(nID, nullptr) ||
           RouteSelectionCommand(nID, nullptr) || RouteZoomPreviewCommand(nID, nullptr) ||
           RouteFileExchangeCommand(nID, nullptr) || RoutePictureExportCommand(nID, nullptr);
}

bool CKalvettoView::OnUpdateCommand(UINT nID, CCmdUI& ui) {
    return RouteFrameCommand(nID, &ui) || RouteTimelineCommand(nID, &ui) ||
           RouteHistoryCommand(nID, &ui) ||
           RouteOverlayCommand(nID, &ui) || RouteToolCommand(nID, &ui) ||
           RouteSelectionCommand(nID, &ui) || RouteZoomPreviewCommand(nID, &ui) ||
           RouteFileExchangeCommand(nID, &ui) || RoutePictureExportCommand(nID, &ui);
}

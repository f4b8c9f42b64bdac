// One entry for every command the view and the tools handle. Each concern answers for its own
// ids in its own file; the first that knows an id handles it.

#include "view/KalvettoView.h"

bool CKalvettoView::OnCommand(UINT nID) {
    // A command acts on the frame the user sees: playing stops first, except for its own.
    if (IsPlayingInCanvas() && nID != ID_VIEW_PLAY_IN_CANVAS && nID != ID_VIEW_STOP_PLAYING &&
        nID != ID_VIEW_PLAY_SEGMENT)
        StopPlayingInCanvas();
    // No gesture outlives a command: the tools end one in progress first.
    EndToolGesture();
    return RouteStepCommand(nID, nullptr) || RoutePlayCommand(nID, nullptr) ||
           RouteNudgeCommand(nID, nullptr) || RouteFrameCommand(nID, nullptr) || RouteTimelineCommand(nID, nullptr) ||
           RouteHistoryCommand(nID, nullptr) || RouteOverlayCommand(nID, nullptr) ||
           RouteToolCommand(nID, nullptr) || RouteSelectionCommand(nID, nullptr) ||
           RouteZoomPreviewCommand(nID, nullptr) || RouteFileExchangeCommand(nID, nullptr) ||
           RoutePictureExportCommand(nID, nullptr);
}

bool CKalvettoView::OnUpdateCommand(UINT nID, CCmdUI& ui) {
    return RouteStepCommand(nID, &ui) || RoutePlayCommand(nID, &ui) ||
           RouteNudgeCommand(nID, &ui) || RouteFrameCommand(nID, &ui) || RouteTimelineCommand(nID, &ui) ||
           RouteHistoryCommand(nID, &ui) || RouteOverlayCommand(nID, &ui) ||
           RouteToolCommand(nID, &ui) || RouteSelectionCommand(nID, &ui) ||
           RouteZoomPreviewCommand(nID, &ui) || RouteFileExchangeCommand(nID, &ui) ||
           RoutePictureExportCommand(nID, &ui);
}

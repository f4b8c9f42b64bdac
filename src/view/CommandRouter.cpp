// The one entry for every command the view and the tools handle. Each concern lists its own ids
// in its own file; the first map that holds an id answers for it.

#include "view/KalvettoView.h"

const CKalvettoView::CommandEntry* CKalvettoView::FindViewCommand(UINT nID) {
    for (CommandMap map : {FrameCommandMap(), TimelineCommandMap(), HistoryCommandMap(),
                           OverlayCommandMap(), ToolCommandMap(), SelectionCommandMap(),
                           ZoomPreviewCommandMap(), FileExchangeCommandMap(),
                           PictureExportCommandMap(), StepCommandMap(), PlayCommandMap(),
                           NudgeCommandMap(), BackdropCommandMap(), OnionCommandMap()}) {
        if (const CommandEntry* pEntry = FindCommand(map, nID))
            return pEntry;
    }
    return nullptr;
}

bool CKalvettoView::OnCommand(UINT nID) {
    // A command acts on the frame the user sees: playing stops first, except for its own.
    if (IsPlayingInCanvas() && nID != ID_VIEW_PLAY_IN_CANVAS && nID != ID_VIEW_STOP_PLAYING &&
        nID != ID_VIEW_PLAY_SEGMENT)
        StopPlayingInCanvas();
    // No gesture outlives a command: the tools end one in progress first. The shell's own
    // commands come through here too, so this is the one place that says it.
    EndToolGesture();
    const CommandEntry* pEntry = FindViewCommand(nID);
    if (pEntry == nullptr)
        return false;
    RunCommand(*this, *pEntry, nID);
    return true;
}

bool CKalvettoView::OnUpdateCommand(UINT nID, CCmdUI& ui) {
    const CommandEntry* pEntry = FindViewCommand(nID);
    if (pEntry == nullptr)
        return false;
    UpdateCommand(*this, *pEntry, ui);
    return true;
}

void CKalvettoView::OnUpdateAlwaysEnabled(CCmdUI& ui) {
    ui.Enable(true);
}

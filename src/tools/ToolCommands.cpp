// Tool choice, tones and colour swap.

#include "view/KalvettoView.h"

bool CKalvettoView::RouteToolCommand(UINT nID, CCmdUI* pUI) {
    if (nID == ID_TOOL_SELECTION) {
        if (pUI)
            OnUpdateToolSelection(*pUI);
        else
            OnToolSelection();
        return true;
    }
    if (nID >= ID_TOOL_PEN && nID <= ID_TOOL_PARALLEL) {
        if (pUI)
            OnUpdateToolRange(*pUI);
        else
            OnToolRange(nID);
        return true;
    }
    if (nID >= ID_TONE_FIRST && nID <= ID_TONE_LAST) {
        if (pUI)
            OnUpdateTone(*pUI);
        else
            OnTone(nID);
        return true;
    }
    if (nID == ID_SWAP_COLORS) {
        // No update handler: always enabled.
        if (!pUI)
            OnSwapColors();
        return true;
    }
    return false;
}

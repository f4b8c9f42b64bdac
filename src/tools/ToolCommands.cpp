// Tool choice, tones and colour swap.

#include "view/KalvettoView.h"

// The entries with two ids cover a range with one handler pair: OnToolRange gets the tool number
// from the id's distance to ID_TOOL_SELECTION, so the ids must stay consecutive.
CKalvettoView::CommandMap CKalvettoView::ToolCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_TOOL_SELECTION, &CKalvettoView::OnToolSelection, &CKalvettoView::OnUpdateToolSelection},
        {ID_TOOL_PEN, ID_TOOL_PARALLEL, &CKalvettoView::OnToolRange,
         &CKalvettoView::OnUpdateToolRange},
        {ID_TONE_FIRST, ID_TONE_LAST, &CKalvettoView::OnTone, &CKalvettoView::OnUpdateTone},
        {ID_SWAP_COLORS, &CKalvettoView::OnSwapColors},
    };
    return kMap;
}

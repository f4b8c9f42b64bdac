// The frame-list kind of the history: a timeline edit of several frames as one step. The step
// holds both frame lists; its frames are the document's own, moved, never copied, so Undo and
// Redo give back pixels and times exactly. Its bytes count against the history's limit.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/history/FrameListChange.h"
#include "view/KalvettoView.h"

std::size_t CKalvettoView::HistoryBytes() const {
    std::size_t n = 0;
    for (const auto& pSlot : m_pbmHistory)
        if (pSlot && pSlot->Data())
            n += pSlot->Data()->ByteSize();
    for (const CHistoryStep& step : m_historyStep)
        if (step.pFrameList)
            n += step.pFrameList->Bytes();
    return n;
}

void CKalvettoView::RecordFrameListChange(std::shared_ptr<CFrameListChange> pChange) {
    KeepHistoryInSlots();
    if (m_nHistoryCapacity < 2 || pChange->Bytes() > m_nHistoryByteLimit) {
        // No history can hold it: the edit stands, and nothing before it can be undone over it.
        ClearHistory();
        return;
    }
    const int nCount = GetDocument()->GetFrameCount();
    const int nFrame = std::clamp(std::min(pChange->nCurBefore, pChange->nCurAfter), 0,
                                  std::max(0, std::min(static_cast<int>(pChange->timesBefore.size()),
                                                       nCount) -
                                                  1));
    const int nCurrent = m_nCurFrame;
    m_nCurFrame = nFrame;
    TakeSnapshot(HISTORY_FRAME_LIST);
    m_nCurFrame = nCurrent;
    m_historyStep[static_cast<std::size_t>(m_nHistoryPos)].pFrameList = std::move(pChange);
    AdvanceHistoryPos();
    EndHistoryGesture();
    // Older steps give way until the history is within its bytes again.
    while (HistoryBytes() > m_nHistoryByteLimit && m_nHistoryPos > 1 &&
           m_nHistoryBottom < m_nHistoryPos - 1)
        DropOldestHistoryStep();
}

void CKalvettoView::ApplyFrameListStep(const CHistoryStep& step, bool bUndo) {
    if (!step.pFrameList)
        return;
    CFrameListChange& change = *step.pFrameList;
    const auto side = bUndo ? CFrameListChange::Side::Before : CFrameListChange::Side::After;
    CKalvettoDoc* pDoc = GetDocument();
    if (!change.Apply(*pDoc, side)) {
        ClearHistory();
        return;
    }
    const int nCur = bUndo ? change.nCurBefore : change.nCurAfter;
    m_nCurFrame = std::clamp(nCur, 0, pDoc->GetFrameCount() - 1);
    m_selFrames.Reset(pDoc->GetFrameCount(), m_nCurFrame);
}

// The history's steps that are changes (CHistoryChange) rather than pictures in the slots:
// recording them within the byte limit, and turning the animation from side to side.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/history/FrameSpliceChange.h"
#include "view/KalvettoView.h"

std::size_t CKalvettoView::HistoryBytes() const {
    std::size_t n = 0;
    for (const auto& pSlot : m_pbmHistory)
        if (pSlot && pSlot->Data())
            n += pSlot->Data()->ByteSize();
    for (const CHistoryStep& step : m_historyStep)
        if (step.pChange)
            n += step.pChange->Bytes();
    return n;
}

void CKalvettoView::RecordChange(std::shared_ptr<CHistoryChange> pChange, int nKind,
                                 std::string strWhat) {
    KeepHistoryInSlots();
    if (m_nHistoryCapacity < 2 || pChange->Bytes() > m_nHistoryByteLimit) {
        // No history can hold it: the change stands, and nothing before it can be undone over
        // it.
        ClearHistory();
        return;
    }
    // The step's picture slot stays unwritten: a change keeps what it needs itself.
    BeginStep(nKind);
    CHistoryStep& step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos)];
    step.strWhat = std::move(strWhat);
    step.pChange = std::move(pChange);
    AdvanceHistoryPos();
    EndHistoryGesture();
    // Older steps give way until the history is within its bytes again.
    while (HistoryBytes() > m_nHistoryByteLimit && m_nHistoryPos > 1 &&
           m_nHistoryBottom < m_nHistoryPos - 1)
        DropOldestHistoryStep();
}

void CKalvettoView::SpliceFrames(int nAt, int nOut, std::vector<std::unique_ptr<CFrame>> framesIn,
                                 int nCurAfter, int nKind, std::string strWhat) {
    CKalvettoDoc* pDoc = GetDocument();
    auto pChange = std::make_shared<CFrameSpliceChange>(nAt, nOut, std::move(framesIn),
                                                        m_nCurFrame, nCurAfter,
                                                        pDoc->GetFrameByteSize());
    if (!pChange->Do(*pDoc))
        return;
    m_nCurFrame = pChange->CurrentFrame(*pDoc, CHistoryChange::Side::After);
    RecordChange(std::move(pChange), nKind, std::move(strWhat));
}

bool CKalvettoView::ApplyStepChange(const CHistoryStep& step, CHistoryChange::Side side) {
    CKalvettoDoc* pDoc = GetDocument();
    // Held by a copy: a failure below clears the history, and the step with it.
    const std::shared_ptr<CHistoryChange> pChange = step.pChange;
    if (!pChange->Apply(*pDoc, side)) {
        ClearHistory();
        RefreshCurrentFrame();
        return false;
    }
    const int nCur = pChange->CurrentFrame(*pDoc, side);
    if (nCur >= 0)
        m_nCurFrame = nCur;
    m_nCurFrame = std::clamp(m_nCurFrame, 0, pDoc->GetFrameCount() - 1);
    return true;
}

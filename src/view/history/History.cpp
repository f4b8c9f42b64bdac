// The picture history behind Undo and Redo.
//
// Position p names a slot; slot p holds the current frame's picture as it was at position p, and
// m_historyStep[p] says what the step from p to p + 1 did and on which frame. Undo steps back
// over m_historyStep[p − 1], Redo forward over m_historyStep[p]. The history never leaves its
// usable slots: a step that would need one past the end drops the oldest step. Nothing is undone
// below m_nHistoryBottom, the oldest picture that still belongs to this animation.

#include <algorithm>

#include "document/Frame.h"
#include "document/KalvettoDoc.h"
#include "view/CanvasBlit.h"
#include "view/KalvettoView.h"

void CKalvettoView::ResetHistorySlots() {
    m_dcHistory.RestoreDC(-1);
    m_dcHistory.SaveDC();
    for (auto& pSlot : m_pbmHistory)
        pSlot.reset();
    for (auto& step : m_historyStep)
        step = CHistoryStep();

    const std::size_t nSlotBytes = std::max<std::size_t>(1, GetFrameByteSize(m_sizeFrame));
    m_nHistoryCapacity =
        static_cast<int>(std::min<std::size_t>(HISTORY_SLOTS, m_nHistoryByteLimit / nSlotBytes));
    // The position and the top carry over to the new animation, but none of the old pictures
    // do: nothing below the position can be undone any more.
    const int nLast = std::max(0, m_nHistoryCapacity - 1);
    m_nHistoryPos = std::clamp(m_nHistoryPos, 0, nLast);
    m_nHistoryTop = std::clamp(m_nHistoryTop, 0, nLast);
    m_nHistoryBottom = m_nHistoryPos;
}

void CKalvettoView::SetHistoryByteLimit(std::size_t nBytes) {
    m_nHistoryByteLimit = nBytes;
    const std::size_t nSlotBytes = std::max<std::size_t>(1, GetFrameByteSize(m_sizeFrame));
    const int nCapacity =
        static_cast<int>(std::min<std::size_t>(HISTORY_SLOTS, nBytes / nSlotBytes));
    if (nCapacity < 2) {
        m_nHistoryCapacity = nCapacity;
        for (auto& pSlot : m_pbmHistory)
            pSlot.reset();
        m_nHistoryPos = m_nHistoryTop = m_nHistoryBottom = 0;
        m_bCanUndo = m_bCanRedo = FALSE;
        return;
    }
    while (m_nHistoryPos > nCapacity - 1)
        DropOldestHistoryStep();
    m_nHistoryCapacity = nCapacity;
    for (int i = nCapacity; i < HISTORY_SLOTS; ++i) {
        m_pbmHistory[i].reset();
        m_historyStep[i] = CHistoryStep();
    }
    m_nHistoryTop = std::min(m_nHistoryTop, nCapacity - 1);
    m_bCanRedo = m_bCanRedo && m_nHistoryPos < m_nHistoryTop;
}

void CKalvettoView::DropOldestHistoryStep() {
    const int nCount = m_nHistoryCapacity;
    std::rotate(m_pbmHistory.begin(), m_pbmHistory.begin() + 1, m_pbmHistory.begin() + nCount);
    std::rotate(m_historyStep.begin(), m_historyStep.begin() + 1, m_historyStep.begin() + nCount);
    m_historyStep[nCount - 1] = CHistoryStep();
    --m_nHistoryPos;
    m_nHistoryTop = std::max(0, m_nHistoryTop - 1);
    m_nHistoryBottom = std::max(0, m_nHistoryBottom - 1);
}

void CKalvettoView::KeepHistoryInSlots() {
    if (m_nHistoryCapacity < 2) {
        m_nHistoryPos = m_nHistoryTop = m_nHistoryBottom = 0;
        return;
    }
    // An advance past the last slot makes room by dropping the oldest step.
    while (m_nHistoryPos > m_nHistoryCapacity - 1)
        DropOldestHistoryStep();
    m_nHistoryTop = std::min(m_nHistoryTop, m_nHistoryCapacity - 1);
    m_nHistoryBottom = std::min(m_nHistoryBottom, m_nHistoryPos);
}

CBitmap& CKalvettoView::HistorySlot(int nSlot) {
    std::unique_ptr<CBitmap>& pSlot = m_pbmHistory[static_cast<std::size_t>(nSlot)];
    if (!pSlot) {
        pSlot = std::make_unique<CBitmap>();
        pSlot->CreateBitmap(m_sizeFrame.cx, m_sizeFrame.cy, 1, 1, nullptr);
    }
    return *pSlot;
}

void CKalvettoView::CopyFrameToSlot(int nFrame, int nSlot) {
    const CBitmap* pFrame = GetDocument()->GetFrameBitmap(nFrame);
    if (pFrame == nullptr || !pFrame->Data())
        return;
    CBitmap& slot = HistorySlot(nSlot);
    if (slot.Data())
        CopyMono(*slot.Data(), *pFrame->Data());
}

void CKalvettoView::CopySlotToFrame(int nSlot, int nFrame) {
    const CBitmap* pFrame = GetDocument()->GetFrameBitmap(nFrame);
    if (pFrame == nullptr || !pFrame->Data())
        return;
    const std::unique_ptr<CBitmap>& pSlot = m_pbmHistory[static_cast<std::size_t>(nSlot)];
    if (!pSlot || !pSlot->Data()) {
        FillMonoWhite(*pFrame->Data());  // never written: white, as a fresh slot
        return;
    }
    CopyMono(*pFrame->Data(), *pSlot->Data());
}

void CKalvettoView::TakeSnapshot(int nKind) {
    KeepHistoryInSlots();
    if (m_nHistoryCapacity < 2)
        return;  // frames too large for any history within its limit
    m_bCanUndo = TRUE;
    m_bCanRedo = FALSE;
    // The slot at the position now holds this picture, not the one the next undone step
    // started from: that step can no longer be redone, even if the gesture is abandoned.
    m_nHistoryTop = std::min(m_nHistoryTop, m_nHistoryPos);
    m_nHistoryKind = nKind;
    CopyFrameToSlot(m_nCurFrame, m_nHistoryPos);
    CHistoryStep& step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos)];
    step = CHistoryStep();
    step.nKind = nKind;
    step.nFrame = m_nCurFrame;
}

void CKalvettoView::AdvanceHistoryPos() {
    ++m_nHistoryPos;
    KeepHistoryInSlots();
}

void CKalvettoView::TakeBackHistoryAdvance() {
    // An advance always leaves the position above the bottom; with no usable slots there is
    // nothing to take back.
    if (m_nHistoryPos > m_nHistoryBottom)
        --m_nHistoryPos;
}

void CKalvettoView::EndHistoryGesture() {
    // A new change makes the steps undone before it unreachable.
    m_nHistoryTop = m_nHistoryPos;
}

void CKalvettoView::RecordStepBefore() {
    TakeSnapshot(HISTORY_PICTURE);
    AdvanceHistoryPos();
}

void CKalvettoView::RecordStepAfter() {
    // The snapshot offers Undo, unless frames this large leave the history no slots.
    TakeSnapshot(HISTORY_PICTURE);
    EndHistoryGesture();
}

void CKalvettoView::RecordHistoryStep(int nKind) {
    TakeSnapshot(nKind);
    if (m_nHistoryCapacity < 2)
        return;
    m_historyStep[static_cast<std::size_t>(m_nHistoryPos)].nFrameTime =
        GetDocument()->GetFrameTime(m_nCurFrame);
    AdvanceHistoryPos();
    EndHistoryGesture();
}

void CKalvettoView::RecordFrameListStep(int nKind, FrameStepDetail detail) {
    RecordHistoryStep(nKind);
    if (m_nHistoryCapacity < 2 || m_nHistoryPos <= 0)
        return;
    CHistoryStep& step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos - 1)];
    step.bAddedBlank = detail == FrameStepDetail::AddedBlank;
    step.bTimeCleared = detail == FrameStepDetail::TimeCleared;
}

void CKalvettoView::DisableUndoRedo() {
    m_bCanUndo = FALSE;
    m_bCanRedo = FALSE;
}

void CKalvettoView::ClearHistory() {
    KeepHistoryInSlots();
    m_nHistoryBottom = m_nHistoryTop = m_nHistoryPos;
    m_bCanUndo = FALSE;
    m_bCanRedo = FALSE;
    m_dcHistory.RestoreDC(-1);
    m_dcHistory.SaveDC();
    for (auto& pSlot : m_pbmHistory)
        pSlot.reset();
}

void CKalvettoView::GoToHistoryFrame(int nFrame) {
    if (nFrame == m_nCurFrame)
        return;
    m_nCurFrame = nFrame;
    RefreshCurrentFrame();
}

// Inserts a frame with the picture of nSlot and the time nTime at nIndex (appending when nIndex
// is the frame count) and makes it current.
void CKalvettoView::ReinsertFrame(int nIndex, int nSlot, int nTime) {
    CKalvettoDoc* pDoc = GetDocument();
    if (nIndex >= pDoc->GetFrameCount()) {
        nIndex = pDoc->AddFrame();
    } else {
        pDoc->InsertFrame(nIndex);
    }
    m_nCurFrame = nIndex;
    CopySlotToFrame(nSlot, nIndex);
    pDoc->SetFrameTime(nIndex, nTime);
}

// Deletes frame nIndex, keeping at least one frame; returns whether a blank frame was added.
bool CKalvettoView::RemoveFrame(int nIndex) {
    CKalvettoDoc* pDoc = GetDocument();
    pDoc->DeleteFrame(nIndex);
    bool bAdded = false;
    if (pDoc->GetFrameCount() == 0) {
        pDoc->AddFrame();
        bAdded = true;
    }
    m_nCurFrame = std::min(nIndex, pDoc->GetFrameCount() - 1);
    return bAdded;
}

// A step that put a frame back or took one away leaves other neighbours, another frame count
// and, at the same index, another frame: the overlays, the segment range and the duration field
// follow, as after the frame command itself. A picture step changes only the picture.
void CKalvettoView::ShowHistoryStepResult(int nKind) {
    // Undo and Redo leave the modified flag as it is, but the frames did change: the recovery
    // copy must follow them.
    GetDocument()->NoteChange();
    if (nKind == HISTORY_FRAME_DELETED || nKind == HISTORY_FRAME_INSERTED ||
        nKind == HISTORY_FRAME_LIST) {
        m_pFrameWnd->SetSegmentRange(GetDocument()->GetFrameCount());
        RefreshCurrentFrame();
    } else {
        RedrawWholeFrame();
    }
}

void CKalvettoView::OnEditUndo() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    KeepHistoryInSlots();
    CKalvettoDoc* pDoc = GetDocument();
    const int nCount = pDoc->GetFrameCount();
    if (m_nHistoryPos <= m_nHistoryBottom) {
        m_bCanUndo = FALSE;
        m_bCanRedo = FALSE;
        return;
    }
    CHistoryStep step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos - 1)];
    // A step names the frame it acted on; one that no longer exists cannot be undone.
    const int nTarget =
        step.nKind == HISTORY_FRAME_DELETED ? std::min(step.nFrame, nCount - 1) : step.nFrame;
    if (nTarget < 0 || nTarget >= nCount) {
        ClearHistory();
        return;
    }
    GoToHistoryFrame(nTarget);

    // Whatever is undone can be redone, also a step whose gesture did not set the top.
    m_nHistoryTop = std::max(m_nHistoryTop, m_nHistoryPos);
    --m_nHistoryPos;
    const int p = m_nHistoryPos;
    m_bCanRedo = TRUE;
    m_bCanUndo = p > m_nHistoryBottom ? TRUE : FALSE;
    m_nHistoryKind = step.nKind;

    switch (step.nKind) {
        case HISTORY_FRAME_DELETED:
            if (step.bAddedBlank) {
                // The blank frame that stood in for the only frame gives way to it again.
                m_nCurFrame = step.nFrame;
                CopySlotToFrame(p, m_nCurFrame);
                pDoc->SetFrameTime(m_nCurFrame, step.nFrameTime);
            } else {
                ReinsertFrame(step.nFrame, p, step.nFrameTime);
            }
            break;
        case HISTORY_FRAME_INSERTED:
            RemoveFrame(step.nFrame);
            break;
        case HISTORY_FRAME_LIST:
            ApplyFrameListStep(step, true);
            break;
        default:
            CopyFrameToSlot(m_nCurFrame, p + 1);
            CopySlotToFrame(p, m_nCurFrame);
            if (step.bTimeCleared) {
                pDoc->SetFrameTime(m_nCurFrame, step.nFrameTime);
                m_pFrameWnd->SetDuration(step.nFrameTime);
            }
            break;
    }
    ShowHistoryStepResult(step.nKind);
}

void CKalvettoView::OnEditRedo() {
    KeepHistoryInSlots();
    CKalvettoDoc* pDoc = GetDocument();
    const int nCount = pDoc->GetFrameCount();
    if (m_nHistoryPos >= m_nHistoryTop) {
        m_bCanRedo = FALSE;
        if (m_nHistoryTop == 0)
            m_bCanUndo = FALSE;
        return;
    }
    CHistoryStep& step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos)];
    const int nTarget =
        step.nKind == HISTORY_FRAME_INSERTED ? std::min(step.nFrame, nCount - 1) : step.nFrame;
    if (nTarget < 0 || nTarget >= nCount) {
        ClearHistory();
        return;
    }
    GoToHistoryFrame(nTarget);

    ++m_nHistoryPos;
    const int p = m_nHistoryPos;
    m_bCanUndo = TRUE;
    m_bCanRedo = p < m_nHistoryTop ? TRUE : FALSE;
    m_nHistoryKind = step.nKind;

    switch (step.nKind) {
        case HISTORY_FRAME_DELETED:
            // The frame as it is now is what a later Undo gives back.
            CopyFrameToSlot(step.nFrame, p - 1);
            step.nFrameTime = pDoc->GetFrameTime(step.nFrame);
            step.bAddedBlank = RemoveFrame(step.nFrame);
            break;
        case HISTORY_FRAME_INSERTED:
            if (step.nFrame >= pDoc->GetFrameCount()) {
                m_nCurFrame = pDoc->AddFrame();
            } else {
                pDoc->InsertFrame(step.nFrame);
                m_nCurFrame = step.nFrame;
            }
            break;
        case HISTORY_FRAME_LIST:
            ApplyFrameListStep(step, false);
            break;
        default:
            CopySlotToFrame(p, m_nCurFrame);
            if (step.bTimeCleared) {
                pDoc->SetFrameTime(m_nCurFrame, 0);
                m_pFrameWnd->SetDuration(0);
            }
            break;
    }
    // Slot p was also the picture before the next step; while that step waits to be redone its
    // frame still shows that picture, which an Undo on another frame may have overwritten.
    if (p < m_nHistoryTop) {
        const CHistoryStep& next = m_historyStep[static_cast<std::size_t>(p)];
        if (next.nKind != HISTORY_FRAME_INSERTED)
            CopyFrameToSlot(next.nFrame, p);
    }
    ShowHistoryStepResult(step.nKind);
}

void CKalvettoView::OnMButtonDown(UINT /*nFlags*/, CPoint /*point*/) {
    if (m_bCanUndo)
        OnCommand(ID_EDIT_UNDO);
}

void CKalvettoView::OnUpdateEditUndo(CCmdUI& ui) {
    ui.Enable(m_bCanUndo != FALSE);
}

void CKalvettoView::OnUpdateEditRedo(CCmdUI& ui) {
    ui.Enable(m_bCanRedo != FALSE);
}

CKalvettoView::CommandMap CKalvettoView::HistoryCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_EDIT_UNDO, &CKalvettoView::OnEditUndo, &CKalvettoView::OnUpdateEditUndo,
         RunWhen::Enabled},
        {ID_EDIT_REDO, &CKalvettoView::OnEditRedo, &CKalvettoView::OnUpdateEditRedo,
         RunWhen::Enabled},
    };
    return kMap;
}

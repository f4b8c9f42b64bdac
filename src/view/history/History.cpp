// The picture history behind Undo and Redo.
//
// Position p names a slot; m_historyStep[p] says what the step from p to p + 1 did and on which
// frame, named by its identity. A picture step keeps the frame's picture before it in slot p
// (and, once undone, the one after it in slot p + 1); any other step is a change that keeps its
// own sides (HistoryChanges.cpp). Undo steps back over m_historyStep[p − 1], Redo forward over
// m_historyStep[p], each first making the step's frame current. The history never leaves its
// usable slots: a step that would need one past the end drops the oldest step. Nothing is undone
// below m_nHistoryBottom, the oldest picture that still belongs to this animation.

#include <algorithm>
#include <string>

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
    // The frames the changes keep count too.
    while (HistoryBytes() > nBytes && m_nHistoryBottom < m_nHistoryPos - 1)
        DropOldestHistoryStep();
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
    const CBitmap* pFrame = PictureBitmap(nFrame);
    if (nFrame == BACKDROP_PICTURE && pFrame == nullptr) {
        // No backdrop is a white one.
        if (CBitmap& slot = HistorySlot(nSlot); slot.Data())
            FillMonoWhite(*slot.Data());
        return;
    }
    if (pFrame == nullptr || !pFrame->Data())
        return;
    CBitmap& slot = HistorySlot(nSlot);
    if (slot.Data())
        CopyMono(*slot.Data(), *pFrame->Data());
}

void CKalvettoView::CopySlotToFrame(int nSlot, int nFrame) {
    const CBitmap* pFrame = PictureBitmap(nFrame, MakeBackdrop::Yes);
    if (pFrame == nullptr || !pFrame->Data())
        return;
    const std::unique_ptr<CBitmap>& pSlot = m_pbmHistory[static_cast<std::size_t>(nSlot)];
    if (!pSlot || !pSlot->Data()) {
        FillMonoWhite(*pFrame->Data());  // never written: white, as a fresh slot
        return;
    }
    CopyMono(*pFrame->Data(), *pSlot->Data());
}

namespace {

// What a picture step of each tool is called in the status bar.
const char* ToolStepName(int nTool) {
    switch (nTool) {
        case TOOL_SELECTION:
        case TOOL_FLOATING:
            return "move on frame #";
        case TOOL_FILL:
            return "fill on frame #";
        case TOOL_LINE:
            return "line on frame #";
        case TOOL_POLYLINE:
            return "polyline on frame #";
        case TOOL_RECTANGLE:
        case TOOL_FILLED_RECTANGLE:
            return "rectangle on frame #";
        case TOOL_ELLIPSE:
        case TOOL_FILLED_ELLIPSE:
            return "ellipse on frame #";
        case TOOL_PARALLEL:
            return "parallel lines on frame #";
        default:
            return "stroke on frame #";
    }
}

}  // namespace

void CKalvettoView::BeginStep(int nKind) {
    ++m_nHistorySerial;
    m_bCanUndo = TRUE;
    m_bCanRedo = FALSE;
    // The slot at the position now holds this picture, not the one the next undone step
    // started from: that step can no longer be redone, even if the gesture is abandoned.
    m_nHistoryTop = std::min(m_nHistoryTop, m_nHistoryPos);
    m_nHistoryKind = nKind;
    CHistoryStep& step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos)];
    step = CHistoryStep();
    step.nKind = nKind;
    // While the backdrop is edited, a drawing step is the backdrop's.
    const bool bBackdrop = m_bEditBackdrop && nKind == HISTORY_PICTURE;
    step.nFrame = bBackdrop ? BACKDROP_PICTURE : m_nCurFrame;
    step.nFrameId = bBackdrop ? 0 : GetDocument()->GetFrameId(m_nCurFrame);
    step.strWhat = bBackdrop ? "drawing on the backdrop" : ToolStepName(m_nTool);
}

void CKalvettoView::TakeSnapshot(int nKind) {
    KeepHistoryInSlots();
    if (m_nHistoryCapacity < 2)
        return;  // frames too large for any history within its limit
    BeginStep(nKind);
    CopyFrameToSlot(m_historyStep[static_cast<std::size_t>(m_nHistoryPos)].nFrame, m_nHistoryPos);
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
    AdvanceHistoryPos();
    EndHistoryGesture();
}

void CKalvettoView::NameLastStep(std::string strWhat) {
    if (m_nHistoryPos > m_nHistoryBottom)
        m_historyStep[static_cast<std::size_t>(m_nHistoryPos - 1)].strWhat = std::move(strWhat);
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
    for (auto& step : m_historyStep)
        step = CHistoryStep();
}

int CKalvettoView::FindStepFrame(const CHistoryStep& step) const {
    if (step.nFrame == BACKDROP_PICTURE)
        return BACKDROP_PICTURE;  // there is one backdrop, whatever became of its picture
    return GetDocument()->FindFrameIndex(step.nFrameId, step.nFrame);
}

std::string CKalvettoView::DescribeStep(const CHistoryStep& step) const {
    std::string strText = step.strWhat;
    if (const std::size_t at = strText.find('#'); at != std::string::npos)
        strText.replace(at, 1, std::to_string(m_nCurFrame + 1));
    return strText;
}

// The step's frame is current now: its time, its neighbours and the frame count show, the
// Timeline follows at its next sync, and the status bar says what was done.
void CKalvettoView::ShowHistoryStepResult(const CHistoryStep& step, int nCountBefore,
                                          int nFrameBefore, const char* pszDone) {
    // A step on a frame ends the backdrop's editing; one of Merge's or Lift's may bring back
    // the white backdrop that editing had made.
    DropWhiteBackdrop();
    // Undo and Redo leave the modified flag as it is, but the frames did change: the recovery
    // copy must follow them.
    GetDocument()->NoteChange();
    const int nCount = GetDocument()->GetFrameCount();
    if (nCount != nCountBefore)
        m_pFrameWnd->SetSegmentRange(nCount);
    if (nCount != nCountBefore || (step.pChange && step.pChange->MovesFrames()))
        m_selFrames.Reset(nCount, m_nCurFrame);
    if (step.pChange || m_nCurFrame != nFrameBefore)
        RefreshCurrentFrame();
    else
        RedrawWholeFrame();
    m_pFrameWnd->FlashStatusMessage(pszDone + DescribeStep(step));
}

int CKalvettoView::ShowStepPicture(int nTarget) {
    // A backdrop step shows the backdrop as it is edited; a frame's step that frame.
    const bool bBackdrop = nTarget == BACKDROP_PICTURE;
    if (bBackdrop != m_bEditBackdrop) {
        m_bEditBackdrop = bBackdrop;
        RenderOverlays();
    }
    if (!bBackdrop)
        m_nCurFrame = nTarget;
    return bBackdrop ? BACKDROP_PICTURE : m_nCurFrame;
}

bool CKalvettoView::StartHistoryStep(const CHistoryStep& step, HistoryStepStart& start) {
    // A step names the frame it acted on; one that no longer exists cannot be undone or redone.
    const int nTarget = step.pChange ? m_nCurFrame : FindStepFrame(step);
    if (nTarget < 0 && nTarget != BACKDROP_PICTURE) {
        ClearHistory();
        return false;
    }
    ++m_nHistorySerial;
    start.nFrameBefore = m_nCurFrame;
    start.nCountBefore = GetDocument()->GetFrameCount();
    start.nPicture = ShowStepPicture(nTarget);
    return true;
}

void CKalvettoView::OnEditUndo() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    KeepHistoryInSlots();
    if (m_nHistoryPos <= m_nHistoryBottom) {
        m_bCanUndo = FALSE;
        m_bCanRedo = FALSE;
        return;
    }
    const CHistoryStep& step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos - 1)];
    HistoryStepStart start{};
    if (!StartHistoryStep(step, start))
        return;

    // Whatever is undone can be redone, also a step whose gesture did not set the top.
    m_nHistoryTop = std::max(m_nHistoryTop, m_nHistoryPos);
    --m_nHistoryPos;
    const int p = m_nHistoryPos;
    m_bCanRedo = TRUE;
    m_bCanUndo = p > m_nHistoryBottom ? TRUE : FALSE;
    m_nHistoryKind = step.nKind;

    if (step.pChange) {
        if (!ApplyStepChange(step, CHistoryChange::Side::Before))
            return;
    } else {
        CopyFrameToSlot(start.nPicture, p + 1);
        CopySlotToFrame(p, start.nPicture);
    }
    ShowHistoryStepResult(step, start.nCountBefore, start.nFrameBefore, "Undone: ");
}

void CKalvettoView::OnEditRedo() {
    KeepHistoryInSlots();
    if (m_nHistoryPos >= m_nHistoryTop) {
        m_bCanRedo = FALSE;
        if (m_nHistoryTop == 0)
            m_bCanUndo = FALSE;
        return;
    }
    const CHistoryStep& step = m_historyStep[static_cast<std::size_t>(m_nHistoryPos)];
    HistoryStepStart start{};
    if (!StartHistoryStep(step, start))
        return;

    ++m_nHistoryPos;
    const int p = m_nHistoryPos;
    m_bCanUndo = TRUE;
    m_bCanRedo = p < m_nHistoryTop ? TRUE : FALSE;
    m_nHistoryKind = step.nKind;

    if (step.pChange) {
        if (!ApplyStepChange(step, CHistoryChange::Side::After))
            return;
    } else {
        CopySlotToFrame(p, start.nPicture);
    }
    // Slot p was also the picture before the next step; while that step waits to be redone its
    // frame still shows that picture, which an Undo on another frame may have overwritten.
    if (p < m_nHistoryTop) {
        const CHistoryStep& next = m_historyStep[static_cast<std::size_t>(p)];
        if (!next.pChange) {
            const int nNext = FindStepFrame(next);
            if (nNext >= 0 || nNext == BACKDROP_PICTURE)
                CopyFrameToSlot(nNext, p);
        }
    }
    ShowHistoryStepResult(step, start.nCountBefore, start.nFrameBefore, "Redone: ");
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

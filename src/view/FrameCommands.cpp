// Stepping through the frames and editing the frame list: Frame menu, keys, main toolbar and the
// navigator bar. The animation keeps at least one frame and m_nCurFrame stays a valid index.

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

namespace {

const char kDeletePrompt[] = "Are you sure you want to delete this frame";
const char kDeleteCaption[] = "Delete frame";
const char kClearPrompt[] = "Are you sure you want to clear this frame";
const char kClearCaption[] = "Clear frame";
const char kErrorCaption[] = "Error";

}  // namespace

void CKalvettoView::RedrawWholeFrame() {
    ComposeImage();
    PresentImage();
}

void CKalvettoView::RefreshCurrentFrame() {
    m_pFrameWnd->SetDuration(GetDocument()->GetFrameTime(m_nCurFrame));
    RenderOverlays();
    RedrawWholeFrame();
}

void CKalvettoView::OnFramePrevious() {
    if (m_nCurFrame <= 0)
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    --m_nCurFrame;
    RefreshCurrentFrame();
}

bool CKalvettoView::CheckFrameRoom(int nMore) {
    const CKalvettoDoc* pDoc = GetDocument();
    if (pDoc->CanAddFrames(static_cast<std::uint64_t>(nMore)))
        return true;
    m_pPrompts->MessageBox(FrameLimitMessage(static_cast<std::uint64_t>(pDoc->GetFrameCount()) +
                                             static_cast<std::uint64_t>(nMore)),
                           kErrorCaption);
    return false;
}

void CKalvettoView::OnFrameNext() {
    CKalvettoDoc* pDoc = GetDocument();
    // Past the last frame a new one is appended, if the animation may still grow.
    if (m_nCurFrame + 1 >= pDoc->GetFrameCount() && !CheckFrameRoom(1))
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    ++m_nCurFrame;
    if (m_nCurFrame >= pDoc->GetFrameCount()) {
        m_nCurFrame = pDoc->AddFrame();
        m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    }
    RefreshCurrentFrame();
}

void CKalvettoView::OnFrameInsert() {
    if (!CheckFrameRoom(1))
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    RecordHistoryStep(HISTORY_FRAME_INSERTED);
    pDoc->InsertFrame(m_nCurFrame);
    m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    RefreshCurrentFrame();
}

void CKalvettoView::OnFrameDelete() {
    if (m_pPrompts->ConfirmOkCancel(kDeletePrompt, kDeleteCaption) != PromptAnswer::Ok)
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    // Deleting the only frame puts a blank one in its place.
    RecordFrameListStep(HISTORY_FRAME_DELETED, pDoc->GetFrameCount() == 1
                                                   ? FrameStepDetail::AddedBlank
                                                   : FrameStepDetail::None);
    RemoveFrame(m_nCurFrame);
    m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    RefreshCurrentFrame();
}

void CKalvettoView::OnFrameClear() {
    if (m_pPrompts->ConfirmOkCancel(kClearPrompt, kClearCaption) != PromptAnswer::Ok)
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    RecordFrameListStep(HISTORY_PICTURE, FrameStepDetail::TimeCleared);
    // A new blank frame takes the place of the current one: white, with its own time 0.
    pDoc->DeleteFrame(m_nCurFrame);
    if (m_nCurFrame == pDoc->GetFrameCount()) {
        pDoc->AddFrame();
    } else {
        pDoc->InsertFrame(m_nCurFrame);
    }
    RefreshCurrentFrame();
}

void CKalvettoView::NavigateTo(int nFrame) {
    m_nCurFrame = nFrame;
    RefreshCurrentFrame();
    DisableUndoRedo();
}

void CKalvettoView::OnNavFirst() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    NavigateTo(0);
}

void CKalvettoView::OnNavLast() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    NavigateTo(GetDocument()->GetFrameCount() - 1);
}

void CKalvettoView::OnNavForwardOne() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    const int n = GetDocument()->GetFrameCount();
    int c = m_nCurFrame + 1;
    if (c >= n)
        c -= n;
    NavigateTo(c);
}

void CKalvettoView::OnNavForwardTen() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    const int n = GetDocument()->GetFrameCount();
    int c = m_nCurFrame + 10;
    while (c >= n)
        c -= n;
    NavigateTo(c);
}

void CKalvettoView::OnNavBackOne() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    const int n = GetDocument()->GetFrameCount();
    int c = m_nCurFrame - 1;
    if (c < 0)
        c += n;
    NavigateTo(c);
}

void CKalvettoView::OnNavBackTen() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    const int n = GetDocument()->GetFrameCount();
    int c = m_nCurFrame - 10;
    while (c < 0)
        c += n;
    NavigateTo(c);
}

void CKalvettoView::OnUpdateFramePrevious(CCmdUI& ui) {
    ui.Enable(m_nCurFrame > 0);
}

CKalvettoView::CommandMap CKalvettoView::FrameCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_FRAME_PREVIOUS, &CKalvettoView::OnFramePrevious, &CKalvettoView::OnUpdateFramePrevious,
         RunWhen::Enabled},
        {ID_FRAME_NEXT, &CKalvettoView::OnFrameNext},
        {ID_FRAME_INSERT, &CKalvettoView::OnFrameInsert},
        {ID_FRAME_DELETE, &CKalvettoView::OnFrameDelete},
        {ID_FRAME_CLEAR, &CKalvettoView::OnFrameClear},
        {ID_NAV_FIRST, &CKalvettoView::OnNavFirst},
        {ID_NAV_LAST, &CKalvettoView::OnNavLast},
        {ID_NAV_FORWARD_ONE, &CKalvettoView::OnNavForwardOne},
        {ID_NAV_FORWARD_TEN, &CKalvettoView::OnNavForwardTen},
        {ID_NAV_BACK_ONE, &CKalvettoView::OnNavBackOne},
        {ID_NAV_BACK_TEN, &CKalvettoView::OnNavBackTen},
    };
    return kMap;
}

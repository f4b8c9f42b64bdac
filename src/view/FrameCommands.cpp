// Stepping through the frames and editing the frame list: Frame menu, keys, main toolbar and the
// navigator bar. The animation keeps at least one frame and m_nCurFrame stays a valid index.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/history/TimeChange.h"
#include "view/KalvettoView.h"

namespace {

const char kDeletePrompt[] = "Are you sure you want to delete this frame";
const char kDeleteCaption[] = "Delete frame";
const char kClearPrompt[] = "Are you sure you want to clear this frame";
const char kClearCaption[] = "Clear frame";
const char kErrorCaption[] = "Error";

}  // namespace

// The working image has to be composed before it is presented, as PresentImage only copies what
// ComposeImage last built.
void CKalvettoView::RedrawWholeFrame() {
    ComposeImage();
    PresentImage();
}

// Called once m_nCurFrame names the frame to show. The overlays come before the redraw because
// composing reads the overlay image; the other way round, the onion skin of the frame just left
// would show.
void CKalvettoView::RefreshCurrentFrame() {
    m_pFrameWnd->SetDuration(GetDocument()->GetFrameTime(m_nCurFrame));
    RenderOverlays();
    RedrawWholeFrame();
}

void CKalvettoView::OnFramePrevious() {
    if (m_nCurFrame <= 0)
        return;
    // A floating picture is settled while m_nCurFrame still names the frame being left.
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    --m_nCurFrame;
    // SetCurrentFrameTime compares this serial, so a time typed after moving away and back begins
    // a step of its own.
    ++m_nHistorySerial;
    RefreshCurrentFrame();
}

// True when nMore further frames fit. Otherwise the user is told, with a message made for the
// total that was asked for: 10 frames and 1 more give 11. nMore must not be negative, as it is
// cast to unsigned.
bool CKalvettoView::CheckFrameRoom(int nMore) {
    const CKalvettoDoc* pDoc = GetDocument();
    if (pDoc->CanAddFrames(static_cast<std::uint64_t>(nMore)))
        return true;
    m_pPrompts->MessageBox(FrameLimitMessage(static_cast<std::uint64_t>(pDoc->GetFrameCount()) +
                                             static_cast<std::uint64_t>(nMore)),
                           kErrorCaption);
    return false;
}

std::unique_ptr<CFrame> CKalvettoView::MakeBlankFrame() const {
    const CSize size = GetDocument()->GetFrameSize();
    return std::make_unique<CFrame>(size.cx, size.cy);
}

void CKalvettoView::OnFrameNext() {
    CKalvettoDoc* pDoc = GetDocument();
    // Past the last frame a new one is appended, if the animation may still grow.
    if (m_nCurFrame + 1 >= pDoc->GetFrameCount() && !CheckFrameRoom(1))
        return;
    // Only after the room check, so a refused append leaves the floating picture afloat.
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    if (m_nCurFrame + 1 >= pDoc->GetFrameCount()) {
        const int nNew = pDoc->GetFrameCount();
        std::vector<std::unique_ptr<CFrame>> blank;
        blank.push_back(MakeBlankFrame());
        // The old count is both the place of the new frame and the current index afterwards: with
        // 5 frames, 0 to 4, the blank one becomes frame 5.
        SpliceFrames(nNew, 0, std::move(blank), nNew, HISTORY_FRAME_INSERTED, "new frame #");
        m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    } else {
        ++m_nCurFrame;
        ++m_nHistorySerial;
    }
    RefreshCurrentFrame();
}

void CKalvettoView::OnFrameInsert() {
    if (!CheckFrameRoom(1))
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    std::vector<std::unique_ptr<CFrame>> blank;
    blank.push_back(MakeBlankFrame());
    // The blank frame takes the current index and the frame that was there moves up by one.
    SpliceFrames(m_nCurFrame, 0, std::move(blank), m_nCurFrame, HISTORY_FRAME_INSERTED,
                 "insert frame #");
    m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    RefreshCurrentFrame();
}

void CKalvettoView::OnFrameDelete() {
    if (m_pPrompts->ConfirmOkCancel(kDeletePrompt, kDeleteCaption) != PromptAnswer::Ok)
        return;
    // Asked first, committed second: cancelling the prompt changes nothing.
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    const int nCount = pDoc->GetFrameCount();
    // Deleting the only frame puts a blank one in its place.
    std::vector<std::unique_ptr<CFrame>> blank;
    if (nCount == 1)
        blank.push_back(MakeBlankFrame());
    // nCount - 2 is the last index once a frame is gone. Of 5 frames, deleting frame 4 leads to
    // min(4, 3) = 3, while deleting frame 2 stays at 2, which is then the following frame. With a
    // single frame the inner max turns -1 into 0.
    const int nCurAfter = std::min(m_nCurFrame, std::max(0, nCount - 2));
    SpliceFrames(m_nCurFrame, 1, std::move(blank), nCurAfter, HISTORY_FRAME_DELETED,
                 "delete frame #");
    m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    RefreshCurrentFrame();
}

void CKalvettoView::OnFrameClear() {
    if (m_pPrompts->ConfirmOkCancel(kClearPrompt, kClearCaption) != PromptAnswer::Ok)
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    EndBackdropEditing();
    // A new blank frame takes the place of the current one: white, with its own time 0.
    std::vector<std::unique_ptr<CFrame>> blank;
    blank.push_back(MakeBlankFrame());
    // One frame goes and one comes, so the count stands and the segment range needs no update.
    SpliceFrames(m_nCurFrame, 1, std::move(blank), m_nCurFrame, HISTORY_PICTURE,
                 "clear frame #");
    RefreshCurrentFrame();
}

// Sets the time and records one step for a run of typing. Going from 10 to 12 by way of 1 records
// 10 to 1, then changes that step to 10 to 12, so undo returns to 10. An unchanged time records
// nothing.
void CKalvettoView::SetCurrentFrameTime(int nTime) {
    CKalvettoDoc* pDoc = GetDocument();
    const int nBefore = pDoc->GetFrameTime(m_nCurFrame);
    if (nTime == nBefore || m_nCurFrame < 0 || m_nCurFrame >= pDoc->GetFrameCount())
        return;
    pDoc->SetFrameTime(m_nCurFrame, nTime);
    const std::uint64_t nId = pDoc->GetFrameId(m_nCurFrame);
    // Typing on in the field changes the step it began, while nothing else happened between.
    if (m_nTimeStepSerial == m_nHistorySerial && m_nHistoryPos > m_nHistoryBottom &&
        m_nHistoryPos == m_nHistoryTop) {
        // A position above the bottom means there is a step before it, and a position at the top
        // means no undone steps lie ahead, so this is the newest step.
        const CHistoryStep& last = m_historyStep[static_cast<std::size_t>(m_nHistoryPos - 1)];
        auto* pTime = dynamic_cast<CTimeChange*>(last.pChange.get());
        // The cast gives null for a step of another kind, and the id must match too, as another
        // frame's time needs its own step.
        if (pTime != nullptr && pTime->FrameId() == nId) {
            pTime->SetAfter(nTime);
            return;
        }
    }
    RecordChange(std::make_shared<CTimeChange>(nId, nBefore, nTime), HISTORY_FRAME_LIST,
                 "time of frame #");
    // Read after RecordChange, so that the next typed digit compares with the serial as recording
    // left it.
    m_nTimeStepSerial = m_nHistorySerial;
}

// Takes nFrame unchecked, so callers wrap it into range and settle a floating picture beforehand.
// Unlike OnFramePrevious and OnFrameNext, these jumps end with DisableUndoRedo.
void CKalvettoView::NavigateTo(int nFrame) {
    ++m_nHistorySerial;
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
    // A loop, since ten steps may pass a short animation's end several times: with 3 frames, from
    // frame 2, 12 falls to 9, 6, 3 and 0. It ends only because there is at least one frame.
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
    // With 4 frames, from frame 1, -9 rises to -5, -1 and 3.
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
    // The map is a span that owns nothing, so the array is static to outlive the call.
    return kMap;
}

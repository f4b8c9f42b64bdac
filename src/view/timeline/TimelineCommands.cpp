// The timeline's edits of the frame list: go to a frame, duplicate, move, delete, reverse and
// retime the selected frames. Each edit builds the new frame list from the frames themselves and
// records it as one frame-list step.

#include <algorithm>
#include <memory>
#include <string>

#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "view/history/FrameListChange.h"
#include "view/timeline/FrameListPlan.h"
#include "view/KalvettoView.h"

namespace {

const char kDeleteCaption[] = "Delete frame";
const char kErrorCaption[] = "Error";

// The document's side of a change, taken before the edit.
std::shared_ptr<CFrameListChange> BeginChange(const CKalvettoDoc& doc, int nCurrent) {
    // The edits call this before TakeFrames or SetFrameTime, so the times read here are still the
    // old ones.
    auto pChange = std::make_shared<CFrameListChange>();
    const int n = doc.GetFrameCount();
    pChange->timesBefore.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        pChange->timesBefore.push_back(doc.GetFrameTime(i));
    pChange->nCurBefore = nCurrent;
    pChange->nFrameBytes = doc.GetFrameByteSize();
    return pChange;
}

// The side after, with source[k] the index before of the frame at k (-1: made by the change).
void EndChange(std::shared_ptr<CFrameListChange>& pChange, const CKalvettoDoc& doc, int nCurrent,
               std::vector<int> source) {
    // The edits call this once the document holds the new list, so n is the new count and source
    // needs one entry for each of those frames.
    const int n = doc.GetFrameCount();
    pChange->timesAfter.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        pChange->timesAfter.push_back(doc.GetFrameTime(i));
    pChange->source = std::move(source);
    pChange->nCurAfter = nCurrent;
}

// "delete 3 frames", "move frame #" for one.
std::string FramesText(const char* pszVerb, int nFrames) {
    // The text for one frame ends in a bare "#"; no number is filled in here.
    if (nFrames == 1)
        return std::string(pszVerb) + " frame #";
    return std::string(pszVerb) + " " + std::to_string(nFrames) + " frames";
}

// The source list of an edit that leaves each frame in its place, or the base into which new
// entries are inserted.
std::vector<int> Identity(int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        v[static_cast<std::size_t>(i)] = i;
    return v;
}

// Moves each frame out of the old list, so order has to name each old index exactly once. A
// repeated index would yield a null pointer the second time, and a frame left out would be
// destroyed with the old list.
std::vector<std::unique_ptr<CFrame>> Reordered(std::vector<std::unique_ptr<CFrame>> frames,
                                               const std::vector<int>& order) {
    std::vector<std::unique_ptr<CFrame>> out;
    out.reserve(order.size());
    for (int i : order)
        out.push_back(std::move(frames[static_cast<std::size_t>(i)]));
    return out;
}

}  // namespace

// The stored selection counts only while it was made for the present number of frames and includes
// the current frame; otherwise the current frame stands in alone. The edits rely on this, as they
// take front() or back() of the result without testing for an empty list.
std::vector<int> CKalvettoView::SelectedFrames() const {
    const int n = GetDocument()->GetFrameCount();
    if (m_selFrames.FrameCount() != n || !m_selFrames.IsSelected(m_nCurFrame))
        return {m_nCurFrame};
    return m_selFrames.Indices();
}

// Applies the same test as SelectedFrames but writes the fallback into m_selFrames, so a selection
// that has gone stale is replaced and a valid one is left as it is.
void CKalvettoView::KeepFrameSelection() {
    const int n = GetDocument()->GetFrameCount();
    if (m_selFrames.FrameCount() != n || !m_selFrames.IsSelected(m_nCurFrame))
        m_selFrames.Reset(n, m_nCurFrame);
}

void CKalvettoView::OnTimelineGoTo(UINT nID) {
    GoToFrameKeepingHistory(static_cast<int>(nID - ID_TIMELINE_GOTO_FIRST));
}

void CKalvettoView::OnFrameDuplicate() {
    // Here the floating selection is committed ahead of the checks, and so before the bitmaps are
    // copied. The other edits commit only once they know that there is something to change.
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    const std::vector<int> sel = SelectedFrames();
    const int n = pDoc->GetFrameCount();
    const int k = static_cast<int>(sel.size());
    if (!CheckFrameRoom(k))
        return;
    try {
        // The k copies are counted on top of the pictures already held. Over budget, the
        // exception's text is shown and the frame list stays as it was.
        CheckMemoryBudget(pDoc->GetPictureCount() + static_cast<std::uint64_t>(k),
                          pDoc->GetFrameSize());
    } catch (const CMemoryBudgetException& e) {
        m_pPrompts->MessageBox(e.what(), kErrorCaption);
        return;
    }
    // The copies are made before anything moves: running out of memory changes nothing.
    const CSize size = pDoc->GetFrameSize();
    std::vector<std::unique_ptr<CFrame>> copies;
    copies.reserve(sel.size());
    for (int i : sel) {
        const CBitmap* pBitmap = pDoc->GetFrameBitmap(i);
        auto pCopy = std::make_unique<CFrame>(size.cx, size.cy, pBitmap->Data()->mono.data());
        pCopy->m_nFrameTime = pDoc->GetFrameTime(i);
        copies.push_back(std::move(pCopy));
    }
    auto pChange = BeginChange(*pDoc, m_nCurFrame);
    std::vector<std::unique_ptr<CFrame>> frames = pDoc->TakeFrames();
    // The copies go in as one block after the last selected frame, even if the selection has
    // holes. With 1 and 3 selected of five frames, nAt is 4 and source becomes 0, 1, 2, 3, -1, -1,
    // 4.
    const int nAt = sel.back() + 1;
    frames.insert(frames.begin() + nAt, std::make_move_iterator(copies.begin()),
                  std::make_move_iterator(copies.end()));
    pDoc->PutFrames(std::move(frames));
    m_nCurFrame = nAt;
    std::vector<int> source = Identity(n);
    source.insert(source.begin() + nAt, static_cast<std::size_t>(k), -1);
    EndChange(pChange, *pDoc, m_nCurFrame, std::move(source));
    RecordChange(std::move(pChange), HISTORY_FRAME_LIST, FramesText("duplicate", k));
    std::vector<int> copied;
    for (int j = 0; j < k; ++j)
        copied.push_back(nAt + j);
    // The selection must carry the new frame count, or SelectedFrames would ignore it; hence Reset
    // before the copies are selected.
    m_selFrames.Reset(pDoc->GetFrameCount(), m_nCurFrame);
    m_selFrames.Select(copied);
    m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    RefreshCurrentFrame();
}

bool CKalvettoView::MoveSelectedFrames(int nGap) {
    CKalvettoDoc* pDoc = GetDocument();
    const std::vector<int> sel = SelectedFrames();
    const CMovePlan plan = PlanMove(pDoc->GetFrameCount(), sel, nGap);
    // An empty order means that the drop leaves the frames where they are: no history step is
    // recorded and the floating selection is not committed.
    if (plan.order.empty())
        return false;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    auto pChange = BeginChange(*pDoc, m_nCurFrame);
    pDoc->PutFrames(Reordered(pDoc->TakeFrames(), plan.order));
    m_nCurFrame = plan.nFirst;
    // The plan's order serves as source unchanged, since entry k of both is the old index of the
    // frame now at k.
    EndChange(pChange, *pDoc, m_nCurFrame, plan.order);
    RecordChange(std::move(pChange), HISTORY_FRAME_LIST,
                 FramesText("move", static_cast<int>(sel.size())));
    std::vector<int> moved;
    // The moved frames now lie side by side from nFirst, whatever holes they had before: 1 and 3
    // of five frames dropped at gap 4 end up selected as 2 and 3.
    for (std::size_t j = 0; j < sel.size(); ++j)
        moved.push_back(plan.nFirst + static_cast<int>(j));
    m_selFrames.Reset(pDoc->GetFrameCount(), m_nCurFrame);
    m_selFrames.Select(moved);
    RefreshCurrentFrame();
    return true;
}

void CKalvettoView::DeleteSelectedFrames() {
    const std::vector<int> sel = SelectedFrames();
    if (sel.size() <= 1) {
        OnFrameDelete();  // one frame: the Frame menu's own command and prompt
        return;
    }
    const std::string strPrompt =
        "Are you sure you want to delete these " + std::to_string(sel.size()) + " frames";
    if (m_pPrompts->ConfirmOkCancel(strPrompt, kDeleteCaption) != PromptAnswer::Ok)
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    CKalvettoDoc* pDoc = GetDocument();
    auto pChange = BeginChange(*pDoc, m_nCurFrame);
    std::vector<std::unique_ptr<CFrame>> frames = pDoc->TakeFrames();
    std::vector<std::unique_ptr<CFrame>> kept;
    std::vector<int> source;
    std::vector<char> bGone(frames.size(), 0);
    for (int i : sel)
        bGone[static_cast<std::size_t>(i)] = 1;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (bGone[i]) {
            // Deleted frames pass to the change's pool in ascending order of their old index
            // instead of being destroyed. Deleting 1 and 3 of five frames puts those two in the
            // pool and leaves source as 0, 2, 4.
            pChange->pool.push_back(std::move(frames[i]));
        } else {
            kept.push_back(std::move(frames[i]));
            source.push_back(static_cast<int>(i));
        }
    }
    pDoc->PutFrames(std::move(kept));
    // The animation keeps at least one frame.
    if (pDoc->GetFrameCount() == 0) {
        pDoc->AddFrame();
        // Keeps source as long as the frame list, with -1 because the added frame has no old
        // index.
        source.push_back(-1);
    }
    // The frame that moved up into the first deleted place becomes current, or the last one left
    // if there is none: deleting 3 and 4 of five frames gives min(3, 2) = 2.
    m_nCurFrame = std::min(sel.front(), pDoc->GetFrameCount() - 1);
    EndChange(pChange, *pDoc, m_nCurFrame, std::move(source));
    RecordChange(std::move(pChange), HISTORY_FRAME_LIST,
                 FramesText("delete", static_cast<int>(sel.size())));
    m_selFrames.Reset(pDoc->GetFrameCount(), m_nCurFrame);
    m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());
    RefreshCurrentFrame();
}

void CKalvettoView::ReverseSelectedFrames() {
    CKalvettoDoc* pDoc = GetDocument();
    std::vector<int> sel = SelectedFrames();
    const int n = pDoc->GetFrameCount();
    // One frame selected: the whole animation is reversed.
    if (sel.size() <= 1) {
        sel.clear();
        for (int i = 0; i < n; ++i)
            sel.push_back(i);
    }
    if (sel.size() <= 1)
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    auto pChange = BeginChange(*pDoc, m_nCurFrame);
    std::vector<int> order = PlanReverse(n, sel);
    pDoc->PutFrames(Reordered(pDoc->TakeFrames(), order));
    // Reversing fills the same positions again, so sel still names the affected frames and n is
    // still the count; the first of them becomes current.
    m_nCurFrame = sel.front();
    EndChange(pChange, *pDoc, m_nCurFrame, std::move(order));
    RecordChange(std::move(pChange), HISTORY_FRAME_LIST,
                 FramesText("reverse", static_cast<int>(sel.size())));
    m_selFrames.Reset(n, m_nCurFrame);
    m_selFrames.Select(sel);
    RefreshCurrentFrame();
}

void CKalvettoView::SetSelectedFramesTime(int nTime) {
    CKalvettoDoc* pDoc = GetDocument();
    const std::vector<int> sel = SelectedFrames();
    bool bChange = false;
    // One frame with a different time is enough to go on. If all of them have nTime already, no
    // history step is recorded.
    for (int i : sel)
        bChange = bChange || pDoc->GetFrameTime(i) != nTime;
    if (!bChange)
        return;
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
    auto pChange = BeginChange(*pDoc, m_nCurFrame);
    for (int i : sel)
        pDoc->SetFrameTime(i, nTime);
    // No frame changes place, so the step differs only in its times before and after.
    EndChange(pChange, *pDoc, m_nCurFrame, Identity(pDoc->GetFrameCount()));
    RecordChange(std::move(pChange), HISTORY_FRAME_LIST,
                 sel.size() == 1 ? std::string("time of frame #")
                                 : FramesText("time of", static_cast<int>(sel.size())));
    // The current frame is among those selected, so its duration display has to follow. The frame
    // order and the current index are unchanged.
    m_pFrameWnd->SetDuration(pDoc->GetFrameTime(m_nCurFrame));
}

// The distance of an ID from the start of its range is the frame index, so this range needs one ID
// for each possible frame.
static_assert(ID_TIMELINE_GOTO_LAST - ID_TIMELINE_GOTO_FIRST + 1 == kMaxFrameCount);
// Moves are numbered by gap, and n frames have n + 1 gaps, so this range holds one ID more than
// the go-to range.
static_assert(ID_TIMELINE_MOVE_LAST - ID_TIMELINE_MOVE_FIRST == kMaxFrameCount);

void CKalvettoView::OnTimelineMoveTo(UINT nID) {
    MoveSelectedFrames(static_cast<int>(nID - ID_TIMELINE_MOVE_FIRST));
}

void CKalvettoView::OnFrameSetTime(UINT nID) {
    SetSelectedFramesTime(static_cast<int>(nID - ID_FRAME_SET_TIME_FIRST));
}

CKalvettoView::CommandMap CKalvettoView::TimelineCommandMap() {
    // An entry has either a single ID or the first and last ID of a range. Handlers of a range
    // receive the ID and subtract the first one to get their index, gap or time.
    static constexpr CommandEntry kMap[] = {
        {ID_FRAME_DUPLICATE, &CKalvettoView::OnFrameDuplicate},
        {ID_FRAME_REVERSE, &CKalvettoView::ReverseSelectedFrames},
        {ID_FRAME_DELETE_SELECTED, &CKalvettoView::DeleteSelectedFrames},
        {ID_TIMELINE_GOTO_FIRST, ID_TIMELINE_GOTO_LAST, &CKalvettoView::OnTimelineGoTo},
        {ID_TIMELINE_MOVE_FIRST, ID_TIMELINE_MOVE_LAST, &CKalvettoView::OnTimelineMoveTo},
        {ID_FRAME_SET_TIME_FIRST, ID_FRAME_SET_TIME_LAST, &CKalvettoView::OnFrameSetTime},
    };
    return kMap;
}

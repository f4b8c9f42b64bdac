// Play in the canvas: the animation runs where it is drawn, with the preview player's scheduler,
// until a key or a click stops it on the frame on show. Playing changes nothing of the
// animation: it only moves the current frame.

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "document/gif/GifFrameDiff.h"
#include "view/CanvasBlit.h"
#include "view/KalvettoView.h"
#include "view/ports/PlaybackTicksPort.h"
#include "view/preview/PreviewSequence.h"

void CKalvettoView::SetPlaybackPorts(IPlaybackTicksPort* pTicks, IPreviewClock* pClock) {
    m_pPlayTicks = pTicks;
    m_pPlayClock = pClock;
}

void CKalvettoView::StartPlayingInCanvas() {
    if (m_pPlayTicks == nullptr || m_pPlayClock == nullptr || IsPlayingInCanvas() || !HasImages())
        return;
    CommitForOutput();
    CKalvettoDoc* pDoc = GetDocument();
    const int nLast = pDoc->GetFrameCount() - 1;
    if (nLast < 0)
        return;
    // The segment's numbers may lie outside the animation or run backward: only frames that
    // exist are played, in the segment's direction.
    int nFirst = 0;
    int nEnd = nLast;
    if (m_bPlaySegment) {
        nFirst = std::clamp(m_pFrameWnd->GetSegmentFrom() - 1, 0, nLast);
        nEnd = std::clamp(m_pFrameWnd->GetSegmentTo() - 1, 0, nLast);
    }
    const bool bInRun = m_nCurFrame >= std::min(nFirst, nEnd) && m_nCurFrame <= std::max(nFirst, nEnd);
    const int nStart = bInRun ? m_nCurFrame : nFirst;
    m_pPlaying = std::make_unique<CPreviewSequence>(
        nFirst, nEnd, [pDoc](int n) { return pDoc->GetFrameTime(n); },
        pDoc->GetDefaultFrameTime(), *m_pPlayClock);
    m_pPlaying->StartAt(nStart);
    m_nCurFrame = nStart;
    m_nPlayPrepared = -1;
    // The onion skin is hidden while the animation plays (RenderOverlays leaves it white).
    RenderOverlays();
    RedrawWholeFrame();
    m_pPlayTicks->StartTicks();
}

void CKalvettoView::StopPlayingInCanvas() {
    if (!IsPlayingInCanvas())
        return;
    m_pPlayTicks->StopTicks();
    m_pPlaying.reset();
    m_nPlayPrepared = -1;
    m_playNext = BitmapData();
    // The current frame has moved: the next edit of a time starts a step of its own.
    ++m_nHistorySerial;
    // The frame on show is the current frame already; the onion skin and its time come back.
    RefreshCurrentFrame();
}

bool CKalvettoView::OnPlayTick(std::int64_t nTickPeriod) {
    if (!IsPlayingInCanvas() || !m_pPlaying->OnTimer(nTickPeriod))
        return false;
    const int nFrame = m_pPlaying->GetCurrent();
    if (nFrame >= GetDocument()->GetFrameCount()) {
        StopPlayingInCanvas();
        return false;
    }
    m_nCurFrame = nFrame;
    if (m_nPlayPrepared == nFrame) {
        std::swap(m_pbmWork->Data()->colour, m_playNext.colour);
        // Only where the frame differs from the one it follows does the window change.
        PresentImage(nullptr, m_rcPlayChanged);
    } else {
        RedrawWholeFrame();
    }
    m_nPlayPrepared = -1;
    return true;
}

// Without the onion skin and with no tool preview, the working image is the frame in black and
// white: the next one is made ready now, while the frame on show is up.
void CKalvettoView::OnPlayFrameShown() {
    if (!IsPlayingInCanvas())
        return;
    const int nNext = m_pPlaying->PeekNext();
    const CBitmap* pFrame = GetDocument()->GetFrameBitmap(nNext);
    if (nNext == m_nCurFrame || pFrame == nullptr || !pFrame->Data())
        return;
    const BitmapData& work = *m_pbmWork->Data();
    if (m_playNext.width != work.width || m_playNext.height != work.height) {
        m_playNext = BitmapData();
        m_playNext.width = work.width;
        m_playNext.height = work.height;
        m_playNext.bitsPixel = 32;
        m_playNext.stride = work.stride;
        m_playNext.colour.resize(work.colour.size());
    }
    const CBitmap* pShown = GetDocument()->GetFrameBitmap(m_nCurFrame);
    const BitmapData& next = *pFrame->Data();
    // Both show over the same backdrop, so their own pixels tell where the picture changes.
    const bool bComparable = pShown != nullptr && pShown->Data() &&
                             next.width == m_sizeFrame.cx && next.height == m_sizeFrame.cy &&
                             pShown->Data()->mono.size() == next.mono.size();
    m_rcPlayChanged = bComparable ? GetChangedRect(next.mono.data(), pShown->Data()->mono.data(),
                                                   m_sizeFrame)
                                  : FrameRect();
    BlitMonoToColour(m_playNext, next, FrameRect(), RGB(0, 0, 0), RGB(255, 255, 255), BlitOp::Copy);
    if (const CFrame* pBackdrop = GetDocument()->GetBackdrop(); pBackdrop && pBackdrop->m_bitmap.Data())
        BlitMonoToColour(m_playNext, *pBackdrop->m_bitmap.Data(), FrameRect(), RGB(0, 0, 0),
                         RGB(255, 255, 255), BlitOp::And);
    m_nPlayPrepared = nNext;
}

int CKalvettoView::PeekNextPlayFrame() const {
    return IsPlayingInCanvas() ? m_pPlaying->PeekNext() : -1;
}

CKalvettoView::CommandMap CKalvettoView::PlayCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_VIEW_PLAY_IN_CANVAS, &CKalvettoView::OnViewPlayInCanvas,
         &CKalvettoView::OnUpdateViewPlayInCanvas, RunWhen::Enabled},
        {ID_VIEW_STOP_PLAYING, &CKalvettoView::StopPlayingInCanvas,
         &CKalvettoView::OnUpdateViewStopPlaying, RunWhen::Enabled},
        {ID_VIEW_PLAY_SEGMENT, &CKalvettoView::OnViewPlaySegment,
         &CKalvettoView::OnUpdateViewPlaySegment},
    };
    return kMap;
}

void CKalvettoView::OnViewPlayInCanvas() {
    if (IsPlayingInCanvas())
        StopPlayingInCanvas();
    else
        StartPlayingInCanvas();
}

void CKalvettoView::OnUpdateViewPlayInCanvas(CCmdUI& ui) {
    ui.Enable(m_pPlayTicks != nullptr);
    ui.SetCheck(IsPlayingInCanvas() ? 1 : 0);
}

void CKalvettoView::OnUpdateViewStopPlaying(CCmdUI& ui) {
    ui.Enable(IsPlayingInCanvas());
}

// Taken up by the next start.
void CKalvettoView::OnViewPlaySegment() {
    m_bPlaySegment = !m_bPlaySegment;
}

void CKalvettoView::OnUpdateViewPlaySegment(CCmdUI& ui) {
    ui.SetCheck(m_bPlaySegment ? 1 : 0);
}

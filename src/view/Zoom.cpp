// The zoom factor: the zoom field, the wheel and the "Zoom..." dialog.

#include <algorithm>

#include "view/KalvettoView.h"

CSize CKalvettoView::GetZoomedScrollTotal() const {
    return CSize(m_nZoom * m_sizeFrame.cx + 2 * m_nMarginX,
                 m_nZoom * m_sizeFrame.cy + 2 * m_nMarginY);
}

// The zoom field calls this whenever its value changes, and this writes the factor back into
// the field; a write that changes the field's text calls it again, nested. The latch makes the
// request that follows a request for 30 be ignored once, the nested call it causes then runs.
void CKalvettoView::SetZoom(int nZoom) {
    if (nZoom >= 1 && nZoom <= kMaxZoom && !m_bZoomLatch) {
        const CSize sizeScreen = m_pWnd->GetScreenSize();
        const CPoint ptCursor = m_pWnd->GetCursorPos();
        m_nZoom = nZoom;
        m_pWnd->SetScrollSizes(GetZoomedScrollTotal(), CSize(m_sizeFrame.cx + 2 * m_nMarginX,
                                                             m_sizeFrame.cy + 2 * m_nMarginY));
        // Keep the part of the picture under the pointer in view when the picture outgrows the
        // screen.
        CPoint f = WindowToFrame(ptCursor, Clamp::No);
        if (f.x > m_sizeFrame.cx)
            f.x = 0;
        if (f.y > m_sizeFrame.cy)
            f.y = 0;
        if (m_sizeFrame.cx > 0 && m_sizeFrame.cx * nZoom > sizeScreen.cx) {
            m_pWnd->SetScrollPos(ScrollBar::Horz,
                                 (m_pWnd->GetScrollLimit(ScrollBar::Horz) / m_sizeFrame.cx) * f.x);
        }
        if (m_sizeFrame.cy > 0 && m_sizeFrame.cy * nZoom > sizeScreen.cy) {
            m_pWnd->SetScrollPos(ScrollBar::Vert,
                                 (m_pWnd->GetScrollLimit(ScrollBar::Vert) / m_sizeFrame.cy) * f.y);
        }
        m_pWnd->Invalidate(EraseBackground::Yes);
    }
    m_bZoomLatch = nZoom == kMaxZoom;
    m_pFrameWnd->SetZoomFactor(nZoom);
}

// One notch away from the user zooms in; anything else, finer or larger steps included, out.
BOOL CKalvettoView::OnMouseWheel(UINT /*nFlags*/, short zDelta, CPoint /*pt*/) {
    SetZoom(zDelta == 120 ? m_nZoom + 1 : m_nZoom - 1);
    return TRUE;
}

// The dialog sets the factor directly: no scrolling toward the pointer, no write to the zoom
// field, and the latch is not consulted.
void CKalvettoView::OnViewZoom() {
    if (m_pViewDialogs == nullptr)
        return;
    int nZoomFactor = m_nZoom;
    if (!m_pViewDialogs->DoViewOptionDlg(nZoomFactor))
        return;
    m_nZoom = nZoomFactor;
    m_pWnd->SetScrollSizes(GetZoomedScrollTotal());
    m_pWnd->Invalidate(EraseBackground::Yes);
}

// A picture that starts floating where the view does not show it (Paste, Insert bitmap and the
// text tool put it at the frame's top-left corner) is brought into view: the least scroll that
// shows it whole, or its top-left corner when it is larger than the view.
void CKalvettoView::ScrollFloatingPictureIntoView() {
    if (m_rcSelDest.IsRectEmpty())
        return;
    const CSize sizeTotal = GetZoomedScrollTotal();
    const CPoint ptScroll = m_pWnd->GetScrollPosition();
    struct Axis {
        ScrollBar bar;
        int nTotal, nScroll, nMargin, nLow, nHigh;
    };
    const Axis axes[] = {
        {ScrollBar::Horz, sizeTotal.cx, ptScroll.x, m_nMarginX, m_rcSelDest.left,
         m_rcSelDest.right},
        {ScrollBar::Vert, sizeTotal.cy, ptScroll.y, m_nMarginY, m_rcSelDest.top,
         m_rcSelDest.bottom},
    };
    for (const Axis& a : axes) {
        const int nLimit = m_pWnd->GetScrollLimit(a.bar);
        if (nLimit <= 0)
            continue;  // the whole frame shows
        const int nPage = a.nTotal - nLimit;
        const long long nLow = a.nMargin + static_cast<long long>(m_nZoom) * a.nLow;
        const long long nHigh = a.nMargin + static_cast<long long>(m_nZoom) * a.nHigh;
        long long nPos = a.nScroll;
        if (nLow < nPos || nHigh - nLow > nPage)
            nPos = nLow;
        else if (nHigh > nPos + nPage)
            nPos = nHigh - nPage;
        nPos = std::clamp<long long>(nPos, 0, nLimit);
        if (nPos != a.nScroll)
            m_pWnd->SetScrollPos(a.bar, static_cast<int>(nPos));
    }
}

/*
 * Computes where the timeline's cells lie in one horizontal strip, measured from the strip's left
 * end and not from the scroll position. Set fixes the sizes from which the other methods derive
 * their answers, so it has to be called again when the frame size, count or metrics change. An
 * optional leading cell shifts the frames one place to the right: m_nLead is added going from
 * index to x and subtracted going back.
 */
#include "view/timeline/TimelineLayout.h"

#include <algorithm>

#include "view/timeline/TimelineThumbnail.h"

void CTimelineLayout::Set(CSize sizeFrame, int nFrameCount, const CTimelineMetrics& metrics,
                          bool bLeadingCell) {
    m_metrics = metrics;
    m_nCount = std::max(0, nFrameCount);
    m_nLead = bLeadingCell ? 1 : 0;
    m_sizeThumb = ThumbnailSize(sizeFrame, metrics.nThumbHeight, metrics.nThumbMaxWidth);
    const int r = std::max(1, metrics.nPixelRatio);
    // Above ratio 1 the frame is fitted anew into the enlarged thumbnail: 40 × 30 at ratio 2 gives
    // a box of 80 × 60.
    m_sizeDeviceThumb = r == 1 ? m_sizeThumb
                               : ThumbnailSize(sizeFrame, r * m_sizeThumb.cy, r * m_sizeThumb.cx);
    // A narrow frame still gets a cell wide enough for its number and time.
    m_nCellWidth = std::max(m_sizeThumb.cx, metrics.nThumbHeight) + 2 * metrics.nPad;
    m_nCellHeight = metrics.nThumbHeight + 2 * metrics.nPad + metrics.nLabelHeight;
}

int CTimelineLayout::TotalWidth() const {
    const int nCells = m_nCount + m_nLead;
    return nCells > 0 ? nCells * Pitch() - m_metrics.nGap : 0;
}

CRect CTimelineLayout::CellRect(int nIndex) const {
    const int x = (nIndex + m_nLead) * Pitch();
    return CRect(x, 0, x + m_nCellWidth, m_nCellHeight);
}

CRect CTimelineLayout::ThumbRect(int nIndex) const {
    const CRect cell = CellRect(nIndex);
    const int x = cell.left + (m_nCellWidth - m_sizeThumb.cx) / 2;
    const int y = m_metrics.nPad + (m_metrics.nThumbHeight - m_sizeThumb.cy) / 2;
    return CRect(x, y, x + m_sizeThumb.cx, y + m_sizeThumb.cy);
}

int CTimelineLayout::HitTest(int x) const {
    if (x < 0 || m_nCount == 0)
        return -1;
    const int i = x / Pitch() - m_nLead;
    return i >= 0 && i < m_nCount ? i : -1;
}

void CTimelineLayout::VisibleRange(int nScroll, int nWidth, int* pFirst, int* pLast) const {
    const int p = Pitch();
    const int first = std::max(0, nScroll / p - m_nLead);
    // The right edge is exclusive: at pitch 100 without a leading cell, scroll 0 and width 200 end
    // at cell 1.
    const int last = std::min(m_nCount - 1, (nScroll + std::max(0, nWidth) - 1) / p - m_nLead);
    *pFirst = first;
    *pLast = nWidth > 0 ? last : first - 1;
}

int CTimelineLayout::DropGap(int x) const {
    const int p = Pitch();
    // Gap g sits at g × pitch; the nearest one, half a pitch either way.
    const int g = x < 0 ? 0 : (x + p / 2) / p - m_nLead;
    // Over the leading cell g can be -1, which becomes gap 0.
    return std::clamp(g, 0, m_nCount);
}

int CTimelineLayout::GapX(int nGap) const {
    // At pitch 100 and a gap of 8, gap 2 without a leading cell gives 200 - 5 = 195.
    return (nGap + m_nLead) * Pitch() - (nGap + m_nLead > 0 ? m_metrics.nGap / 2 + 1 : 0);
}

int CTimelineLayout::PageToShow(int nIndex, int nScroll, int nWidth) const {
    // ScrollToShow only tells whether the cell is out of view; if so, the cell goes to the left
    // edge.
    const int nShown = ScrollToShow(nIndex, nScroll, nWidth);
    return nShown == nScroll ? nScroll : CellRect(nIndex).left;
}

int CTimelineLayout::ScrollToShow(int nIndex, int nScroll, int nWidth) const {
    if (nIndex < 0 || nIndex >= m_nCount)
        return nScroll;
    const CRect cell = CellRect(nIndex);
    if (cell.left < nScroll)
        return cell.left;
    if (cell.right > nScroll + nWidth)
        return std::max(0, cell.right - nWidth);
    return nScroll;
}

#pragma once
// Where the timeline's cells lie: one cell per frame, left to right, all of one width (the
// frames share one size). Strip coordinates start at the left of the first cell; only the cells
// inside the visible span are ever drawn, whatever the frame count.

#include "raster/Types.h"

struct CTimelineMetrics {
    int nThumbHeight = 48;
    int nThumbMaxWidth = 192;
    int nPad = 4;          // around the thumbnail, inside the cell
    int nGap = 2;          // between cells
    int nLabelHeight = 14;  // number and time under the thumbnail
    int nPixelRatio = 1;    // device pixels a layout pixel: thumbnails are made at that size
};

class CTimelineLayout {
  public:
    // With a leading cell (the backdrop's, while it is edited) the frames' cells start one
    // pitch later; the leading cell is CellRect(-1) and no index hits it.
    void Set(CSize sizeFrame, int nFrameCount, const CTimelineMetrics& metrics,
             bool bLeadingCell = false);
    bool HasLeadingCell() const { return m_nLead != 0; }

    CSize ThumbSize() const { return m_sizeThumb; }
    // The thumbnail's size in device pixels, for a screen of nPixelRatio.
    CSize DeviceThumbSize() const { return m_sizeDeviceThumb; }
    int CellWidth() const { return m_nCellWidth; }
    int CellHeight() const { return m_nCellHeight; }
    int Pitch() const { return m_nCellWidth + m_metrics.nGap; }
    int TotalWidth() const;
    int FrameCount() const { return m_nCount; }
    const CTimelineMetrics& Metrics() const { return m_metrics; }

    CRect CellRect(int nIndex) const;
    CRect ThumbRect(int nIndex) const;
    // The cell under strip x, or -1 (a gap between cells belongs to the cell on its left).
    int HitTest(int x) const;
    // First and last cell that a view of nWidth pixels starting at strip x nScroll shows, any
    // part of them; first > last when none.
    void VisibleRange(int nScroll, int nWidth, int* pFirst, int* pLast) const;
    // The gap (0 … count) nearest to strip x: gap g lies before cell g.
    int DropGap(int x) const;
    // The x a drop marker at gap g is drawn at.
    int GapX(int nGap) const;
    // The scroll position that shows the whole of cell nIndex, moving as little as it can.
    int ScrollToShow(int nIndex, int nScroll, int nWidth) const;
    // The same a page at a time: a cell that is not wholly shown comes first in the view, so
    // that cells stepped through one by one (as in play) move the strip once a page.
    int PageToShow(int nIndex, int nScroll, int nWidth) const;

  private:
    CTimelineMetrics m_metrics;
    CSize m_sizeThumb{1, 1};
    CSize m_sizeDeviceThumb{1, 1};
    int m_nCount = 0;
    int m_nLead = 0;
    int m_nCellWidth = 1;
    int m_nCellHeight = 1;
};

#pragma once
// What the timeline's model asks of the strip that shows it. The shell implements it with its
// strip widget; tests with a recording fake.

#include <string>

class ITimelinePort {
  public:
    virtual ~ITimelinePort() = default;
    // The strip's extent changed (frame count or frame size): a new scroll range, all repainted.
    virtual void SetStripExtent(int nWidth, int nHeight) = 0;
    // Cells first … last show something else now.
    virtual void RepaintCells(int nFirst, int nLast) = 0;
    virtual void ScrollCellIntoView(int nIndex) = 0;
    virtual void SetTotalsText(const std::string& strText) = 0;
};

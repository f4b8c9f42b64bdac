#pragma once
// What the canvas paints over the picture for the selection tool: the rubber band, the frame of
// the floating picture with its handles, or the quadrilateral of the rotate and fit modes. The
// canvas paints these at every paint, over the image, in plain colour.

#include <array>
#include <utility>
#include <vector>

#include "raster/Types.h"

struct CSelectionMarks {
    COLORREF crColor = RGB(0, 255, 0);
    // Filled rectangles, logical canvas pixels, right and bottom exclusive: the 1-pixel edges of
    // a rectangular frame and the 4 × 4 handle squares.
    std::vector<CRect> fills;
    // One-pixel lines from first to second, both ends painted: the quadrilateral's edges.
    std::vector<std::pair<CPoint, CPoint>> lines;

    bool IsEmpty() const { return fills.empty() && lines.empty(); }
};

// The canvas repaints what it last showed, with the current marks, without recomposing the
// picture.
class ISelectionMarksPort {
  public:
    virtual ~ISelectionMarksPort() = default;
    virtual void InvalidateSelectionMarks() = 0;
};

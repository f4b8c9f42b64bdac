#pragma once
// The canvas window as the view sees it. The shell implements it with its canvas widget; tests
// implement it with a recording fake. Window coordinates are the canvas widget's client pixels;
// logical coordinates are those of the scrolled content (client point + scroll position).

#include "raster/Types.h"

class CBitmap;

enum class EraseBackground { No, Yes };
enum class ScrollBar { Horz, Vert };

// Where a magnified copy of the working image goes.
class IPresentTarget {
  public:
    virtual ~IPresentTarget() = default;
    // Stretch rcSource (frame pixels of the working image) onto rcDest (logical coordinates of
    // the canvas), repeating pixels as blocks.
    virtual void StretchFromImage(const CRect& rcDest, const CBitmap& image,
                                  const CRect& rcSource) = 0;
};

class IWindowPort : public IPresentTarget {
  public:
    // Redraw the whole canvas at the next paint, which calls OnDraw.
    virtual void Invalidate(EraseBackground erase) = 0;

    // Mouse capture: held by the view from a press until its gesture ends.
    virtual void SetCapture() = 0;
    virtual void ReleaseCapture() = 0;
    virtual bool GetCapture() const = 0;

    // Scrolling. A zero page size means the platform's default page.
    virtual CPoint GetScrollPosition() const = 0;
    virtual void SetScrollSizes(CSize sizeTotal, CSize sizePage = CSize()) = 0;
    virtual int GetScrollLimit(ScrollBar bar) const = 0;
    virtual void SetScrollPos(ScrollBar bar, int nPos) = 0;

    // The pointer, in window (client) coordinates.
    virtual CPoint GetCursorPos() const = 0;
    virtual bool IsShiftDown() const = 0;
    // Size of the screen the canvas is shown on, in pixels.
    virtual CSize GetScreenSize() const = 0;
    // The part of the canvas window that shows the picture, without its scroll bars.
    virtual CSize GetClientSize() const = 0;
    // Show the cursor resource nID over the canvas.
    virtual void SetCursor(unsigned int nID) = 0;
};

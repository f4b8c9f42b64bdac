/*
 * Stateless integer arithmetic on the rectangle of a floating picture. A press becomes a grab
 * code, each drag step applies that code to the destination rectangle, and drawing maps the
 * visible part of that rectangle back to picture pixels. The source rectangle supplies the
 * proportions for the drag and the scale for the drawing.
 */
#include "tools/SelectionGeometry.h"

#include <algorithm>

namespace {

// The square is half-open: with hx = 10 and h = 2 it takes x from 8 to 11.
bool InHandle(CPoint pt, int hx, int hy, int h) {
    return hx - h <= pt.x && pt.x < hx + h && hy - h <= pt.y && pt.y < hy + h;
}

}  // namespace

int HitTestSelRect(const CRect& rc, int h, CPoint pt, int nSelMode) {
    if (rc.IsRectEmpty())
        return SEL_GRAB_NONE;
    const int cx = (rc.left + rc.right) / 2;
    const int cy = (rc.top + rc.bottom) / 2;
    const bool bCorners = nSelMode == SEL_MODE_FREE_SCALE;
    // The order settles overlaps: on a small rectangle the handles cover one another and the first
    // one tested wins.
    if (InHandle(pt, cx, rc.top, h))
        return SEL_GRAB_TOP_MIDDLE;
    if (bCorners && InHandle(pt, rc.left, rc.top, h))
        return SEL_GRAB_TOP_LEFT;
    if (bCorners && InHandle(pt, rc.right, rc.top, h))
        return SEL_GRAB_TOP_RIGHT;
    if (InHandle(pt, cx, rc.bottom, h))
        return SEL_GRAB_BOTTOM_MIDDLE;
    if (bCorners && InHandle(pt, rc.left, rc.bottom, h))
        return SEL_GRAB_BOTTOM_LEFT;
    if (bCorners && InHandle(pt, rc.right, rc.bottom, h))
        return SEL_GRAB_BOTTOM_RIGHT;
    if (InHandle(pt, rc.left, cy, h))
        return SEL_GRAB_MIDDLE_LEFT;
    if (InHandle(pt, rc.right, cy, h))
        return SEL_GRAB_MIDDLE_RIGHT;
    // Tested last, because the handles reach into the rectangle and the inside would hide them.
    if (rc.PtInRect(pt))
        return SEL_GRAB_INSIDE;
    return SEL_GRAB_NONE;
}

void DragSelRect(CRect& dest, const CRect& source, int nGrab, CPoint d, int nSelMode) {
    const bool bProportional = nSelMode == SEL_MODE_PROPORTIONAL;
    // Proportional scaling keeps the picture's aspect: a new height sets the width about the
    // horizontal centre, a new width the height about the vertical centre.
    auto fitWidth = [&] {
        if (!bProportional || source.Height() == 0)
            return;
        // For a 200 × 100 source and a destination now 50 high, w is 100, laid 50 to each side of
        // the centre.
        const int w = source.Width() * (dest.bottom - dest.top) / source.Height();
        const int c = (dest.left + dest.right) / 2;
        dest.left = c - w / 2;
        dest.right = c + w / 2;
    };
    auto fitHeight = [&] {
        if (!bProportional || source.Width() == 0)
            return;
        const int h = source.Height() * (dest.right - dest.left) / source.Width();
        const int c = (dest.top + dest.bottom) / 2;
        dest.top = c - h / 2;
        dest.bottom = c + h / 2;
    };
    if (nGrab == SEL_GRAB_INSIDE)
        dest.OffsetRect(d.x, d.y);
    // A corner code matches one vertical and one horizontal branch, so both of its edges move.
    if (nGrab == SEL_GRAB_TOP_LEFT || nGrab == SEL_GRAB_TOP_MIDDLE || nGrab == SEL_GRAB_TOP_RIGHT) {
        dest.top += d.y;
        if (dest.top >= dest.bottom)
            dest.top = dest.bottom - 1;
        fitWidth();
    }
    if (nGrab == SEL_GRAB_BOTTOM_LEFT || nGrab == SEL_GRAB_BOTTOM_MIDDLE ||
        nGrab == SEL_GRAB_BOTTOM_RIGHT) {
        dest.bottom += d.y;
        if (dest.top >= dest.bottom)
            dest.bottom = dest.top + 1;
        fitWidth();
    }
    if (nGrab == SEL_GRAB_TOP_LEFT || nGrab == SEL_GRAB_MIDDLE_LEFT ||
        nGrab == SEL_GRAB_BOTTOM_LEFT) {
        dest.left += d.x;
        if (dest.left >= dest.right)
            dest.left = dest.right - 1;
        fitHeight();
    }
    if (nGrab == SEL_GRAB_TOP_RIGHT || nGrab == SEL_GRAB_MIDDLE_RIGHT ||
        nGrab == SEL_GRAB_BOTTOM_RIGHT) {
        dest.right += d.x;
        if (dest.left >= dest.right)
            dest.right = dest.left + 1;
        fitHeight();
    }
}

bool ScaledSelectionRects(const CRect& source, const CRect& dest, CSize frame, CRect& rcClipped,
                          CRect& rcFrom) {
    // This also keeps the divisors sw and sh above zero.
    if (source.IsRectEmpty() || dest.IsRectEmpty())
        return false;
    // A destination wholly outside the frame collapses to an empty rectangle here.
    rcClipped = CRect(std::clamp(dest.left, 0, frame.cx), std::clamp(dest.top, 0, frame.cy),
                      std::clamp(dest.right, 0, frame.cx), std::clamp(dest.bottom, 0, frame.cy));
    if (rcClipped.IsRectEmpty())
        return false;
    // Products in 64 bits: a picture and a destination of a few thousand pixels each overflow
    // 32 bits.
    const long long ws = source.Width();
    const long long hs = source.Height();
    const long long sw = dest.Width();
    const long long sh = dest.Height();
    // Each edge is measured from the same edge of dest, so an unclipped side maps exactly to 0 or
    // the full source size. Truncation toward zero rounds top and left down, bottom and right up,
    // which keeps partly visible picture pixels. For a source 100 wide, dest from -50 to 150 and a
    // frame 100 wide, left is 50 * 100 / 200 = 25 and right is -50 * 100 / 200 + 100 = 75.
    rcFrom.top = static_cast<int>((rcClipped.top - dest.top) * hs / sh);
    rcFrom.bottom = static_cast<int>((rcClipped.bottom - dest.bottom) * hs / sh + hs);
    rcFrom.left = static_cast<int>((rcClipped.left - dest.left) * ws / sw);
    rcFrom.right = static_cast<int>((rcClipped.right - dest.right) * ws / sw + ws);
    return true;
}

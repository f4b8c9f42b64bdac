#pragma once
// "Which pixels": the rasterisers of lines, rectangles, ellipses and polygons. Each hands its
// pixels as spans span(y, x0, x1) (row y, columns x0 … x1 − 1) to a callable, restricted to the
// target's w × h area (rows outside are never produced; columns are clipped by the painter).
// Coordinates may be anywhere in the int range: arithmetic is done in 64 bits (128 where
// products need it) or in doubles after clipping, so far-out figures cost no more than the
// visible part.

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <vector>

#include "raster/Types.h"

namespace raster {

using i64 = long long;
using i128 = __int128;

// What the rasterisers hand their pixels to: span(y, x0, x1) for row y, columns x0 … x1 − 1.
template <class F>
concept SpanSink = std::invocable<F&, i64, i64, i64>;

// A 1-pixel line from (x0, y0) up to, not including, (x1, y1): one pixel per step along the
// major axis, the minor coordinate rounded to nearest (halves away from the start).
template <SpanSink Span>
void ThinLine(i64 x0, i64 y0, i64 x1, i64 y1, int w, int h, Span&& span) {
    const i64 dx = x1 - x0, dy = y1 - y0;
    const i64 adx = dx < 0 ? -dx : dx, ady = dy < 0 ? -dy : dy;
    if (adx == 0 && ady == 0)
        return;
    const bool xMajor = adx >= ady;
    // Along the major axis: coordinate a = a0 + sa·i, minor b = b0 + sb·round(i·minor/major).
    const i64 a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
    const i64 sa = (xMajor ? dx : dy) < 0 ? -1 : 1, sb = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const i64 major = xMajor ? adx : ady, minor = xMajor ? ady : adx;
    const i64 limitA = xMajor ? w : h;
    // Steps whose major coordinate is inside 0 … limitA − 1.
    i64 lo, hi;
    if (sa > 0) {
        lo = std::max<i64>(0, -a0);
        hi = std::min<i64>(major - 1, limitA - 1 - a0);
    } else {
        lo = std::max<i64>(0, a0 - (limitA - 1));
        hi = std::min<i64>(major - 1, a0);
    }
    if (lo > hi)
        return;
    const i64 twoMajor = 2 * major;
    i128 num = static_cast<i128>(2) * lo * minor + major;
    i64 q = static_cast<i64>(num / twoMajor);
    i64 rem = static_cast<i64>(num % twoMajor);
    const i64 limitB = xMajor ? h : w;
    // Runs of pixels on one row are handed over as one span.
    bool open = false;
    i64 runY = 0, runX0 = 0, runX1 = 0;
    auto flush = [&] {
        if (open)
            span(runY, runX0, runX1 + 1);
        open = false;
    };
    for (i64 i = lo; i <= hi; ++i) {
        const i64 a = a0 + sa * i, b = b0 + sb * q;
        if (b >= 0 && b < limitB) {
            const i64 px = xMajor ? a : b, py = xMajor ? b : a;
            if (open && py == runY && (px == runX1 + 1 || px == runX0 - 1)) {
                runX0 = std::min(runX0, px);
                runX1 = std::max(runX1, px);
            } else {
                flush();
                open = true;
                runY = py;
                runX0 = runX1 = px;
            }
        } else if (sb * (b - (sb > 0 ? limitB : -1)) >= 0) {
            break;  // the minor coordinate has left the area for good
        }
        rem += 2 * minor;
        if (rem >= twoMajor) {
            rem -= twoMajor;
            ++q;
        }
    }
    flush();
}

namespace detail {

// Liang–Barsky clip of the segment (ax, ay)–(bx, by) to the box; false when nothing is left.
inline bool ClipSegment(double& ax, double& ay, double& bx, double& by, double xmin, double ymin,
                        double xmax, double ymax) {
    double t0 = 0.0, t1 = 1.0;
    const double dx = bx - ax, dy = by - ay;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {ax - xmin, xmax - ax, ay - ymin, ymax - ay};
    for (int k = 0; k < 4; ++k) {
        if (p[k] == 0.0) {
            if (q[k] < 0.0)
                return false;
            continue;
        }
        const double t = q[k] / p[k];
        if (p[k] < 0.0) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1)
            return false;
    }
    const double nax = ax + t0 * dx, nay = ay + t0 * dy;
    bx = ax + t1 * dx;
    by = ay + t1 * dy;
    ax = nax;
    ay = nay;
    return true;
}

struct Interval {
    double lo = 1.0, hi = 0.0;
    bool Empty() const { return lo > hi; }
    void Join(Interval o) {
        if (o.Empty())
            return;
        if (Empty()) {
            *this = o;
        } else {
            lo = std::min(lo, o.lo);
            hi = std::max(hi, o.hi);
        }
    }
};

}  // namespace detail

// A line of the given width (≥ 2) with round ends: every pixel whose centre lies within
// width / 2 of the segment. The pen's centre is the pixel's centre for odd widths and its
// top-left corner for even widths, so a zero-length line paints a disc exactly `width` across.
template <SpanSink Span>
void WideLine(i64 x0, i64 y0, i64 x1, i64 y1, int width, int w, int h, Span&& span) {
    // Doubled coordinates: pixel (px, py) has its centre at (2px + 1, 2py + 1).
    const double off = (width & 1) ? 1.0 : 0.0;
    double ax = 2.0 * static_cast<double>(x0) + off, ay = 2.0 * static_cast<double>(y0) + off;
    double bx = 2.0 * static_cast<double>(x1) + off, by = 2.0 * static_cast<double>(y1) + off;
    const double R = width;
    const double margin = 2.0 * width + 4.0;
    if (!detail::ClipSegment(ax, ay, bx, by, -margin, -margin, 2.0 * w + margin,
                             2.0 * h + margin)) {
        return;
    }
    const double eps = 1e-7;
    const double ddx = bx - ax, ddy = by - ay;
    const double L2 = ddx * ddx + ddy * ddy, L = std::sqrt(L2);
    const i64 rowLo =
        std::max<i64>(0, static_cast<i64>(std::floor((std::min(ay, by) - R - 1) / 2)));
    const i64 rowHi =
        std::min<i64>(h - 1, static_cast<i64>(std::ceil((std::max(ay, by) + R - 1) / 2)));
    auto disc = [&](double cx, double cy, double Y) {
        detail::Interval iv;
        const double d = Y - cy;
        const double s = R * R - d * d;
        if (s >= -eps) {
            const double half = std::sqrt(std::max(s, 0.0));
            iv = {cx - half, cx + half};
        }
        return iv;
    };
    for (i64 py = rowLo; py <= rowHi; ++py) {
        const double Y = 2.0 * static_cast<double>(py) + 1.0;
        detail::Interval row = disc(ax, ay, Y);
        row.Join(disc(bx, by, Y));
        if (L2 > 0.0) {
            detail::Interval band{-1e300, 1e300};
            const double ry = Y - ay;
            if (ddy != 0.0) {
                double e0 = ax + (ry * ddx - R * L) / ddy, e1 = ax + (ry * ddx + R * L) / ddy;
                if (e0 > e1)
                    std::swap(e0, e1);
                band = {e0, e1};
            } else if (std::abs(ry) > R + eps) {
                band = {};
            }
            if (!band.Empty()) {
                if (ddx != 0.0) {
                    double e0 = ax - ry * ddy / ddx, e1 = ax + (L2 - ry * ddy) / ddx;
                    if (e0 > e1)
                        std::swap(e0, e1);
                    band.lo = std::max(band.lo, e0);
                    band.hi = std::min(band.hi, e1);
                } else if (ry * ddy < -eps || ry * ddy > L2 + eps) {
                    band = {};
                }
            }
            row.Join(band);
        }
        if (row.Empty())
            continue;
        const double fl = std::ceil((row.lo - eps - 1.0) / 2.0);
        const double fr = std::floor((row.hi + eps - 1.0) / 2.0);
        if (fl > fr)
            continue;
        const double xl = std::max(fl, -1.0), xr = std::min(fr, static_cast<double>(w));
        if (xl > xr)
            continue;
        span(py, static_cast<i64>(xl), static_cast<i64>(xr) + 1);
    }
}

// The rectangle (l, t, r, b), normalised, as a frame of `pen` pixels inside it and the
// interior inside the frame; pen 0 gives the whole rectangle as interior.
template <SpanSink FrameSpan, SpanSink InteriorSpan>
void RectangleSpans(i64 l, i64 t, i64 r, i64 b, i64 pen, int w, int h, FrameSpan&& frame,
                    InteriorSpan&& interior) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    const i64 il = l + pen, it = t + pen, ir = r - pen, ib = b - pen;
    const bool hasInside = il < ir && it < ib;
    const i64 y0 = std::max<i64>(t, 0), y1 = std::min<i64>(b, h);
    auto cl = [w](i64 v) { return std::clamp<i64>(v, -1, i64{w} + 1); };
    for (i64 y = y0; y < y1; ++y) {
        if (!hasInside || y < it || y >= ib) {
            if (pen > 0)
                frame(y, cl(l), cl(r));
            continue;
        }
        if (pen > 0) {
            frame(y, cl(l), cl(il));
            frame(y, cl(ir), cl(r));
        }
        interior(y, cl(il), cl(ir));
    }
}

namespace detail {

// Columns of row py inside the ellipse of the box (l, t, r, b): pixels whose centre satisfies
// ((x − cx) / a)² + ((y − cy) / b)² ≤ 1. Empty: x0 ≥ x1.
inline void EllipseRow(i64 l, i64 t, i64 r, i64 b, i64 py, i64& x0, i64& x1) {
    x0 = 0;
    x1 = 0;
    const i64 A = r - l, B = b - t;
    if (A <= 0 || B <= 0)
        return;
    const i64 Y = 2 * py + 1 - (t + b);  // doubled offsets from the centre
    const double Bd = static_cast<double>(B), Yd = static_cast<double>(Y);
    if (std::abs(Yd) > Bd)
        return;
    const double xmax = static_cast<double>(A) * std::sqrt(Bd * Bd - Yd * Yd) / Bd;
    const i64 sum = l + r;
    i64 lo = static_cast<i64>(std::ceil((static_cast<double>(sum - 1) - xmax) / 2.0));
    i64 hi = static_cast<i64>(std::floor((static_cast<double>(sum - 1) + xmax) / 2.0));
    const i64 kExact = i64{1} << 30;
    if (A < kExact && B < kExact && (Y < 0 ? -Y : Y) < kExact) {
        // Settle the boundary pixels exactly: X²·B² + Y²·A² ≤ A²·B².
        auto inside = [&](i64 px) {
            const i128 X = 2 * px + 1 - sum;
            return X * X * B * B + static_cast<i128>(Y) * Y * A * A <=
                   static_cast<i128>(A) * A * B * B;
        };
        while (lo <= hi && !inside(lo))
            ++lo;
        while (lo - 1 >= l && inside(lo - 1))
            --lo;
        while (hi >= lo && !inside(hi))
            --hi;
        while (hi + 1 < r && inside(hi + 1))
            ++hi;
    }
    if (lo <= hi) {
        x0 = lo;
        x1 = hi + 1;
    }
}

}  // namespace detail

// The ellipse of the box (l, t, r, b), normalised: the ring between it and the ellipse of the
// box shrunk by `pen` on every side as the outline, that inner ellipse as the interior.
template <SpanSink OutlineSpan, SpanSink InteriorSpan>
void EllipseSpans(i64 l, i64 t, i64 r, i64 b, i64 pen, int h, OutlineSpan&& outline,
                  InteriorSpan&& interior) {
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    const i64 il = l + pen, it = t + pen, ir = r - pen, ib = b - pen;
    const bool hasInside = il < ir && it < ib;
    const i64 y0 = std::max<i64>(t, 0), y1 = std::min<i64>(b, h);
    for (i64 y = y0; y < y1; ++y) {
        i64 o0, o1;
        detail::EllipseRow(l, t, r, b, y, o0, o1);
        if (o0 >= o1)
            continue;
        i64 i0 = 0, i1 = 0;
        if (hasInside && y >= it && y < ib)
            detail::EllipseRow(il, it, ir, ib, y, i0, i1);
        i0 = std::max(i0, o0);
        i1 = std::min(i1, o1);
        if (i0 >= i1) {
            if (pen > 0)
                outline(y, o0, o1);
            continue;
        }
        if (pen > 0) {
            outline(y, o0, i0);
            outline(y, i1, o1);
        }
        interior(y, i0, i1);
    }
}

// The interior of a polygon by the fill mode: pixels whose centre lies inside (ALTERNATE: an
// odd number of edge crossings to its left; WINDING: a non-zero winding number).
template <SpanSink Span>
void PolygonSpans(const CPoint* pts, int n, bool winding, int h, Span&& span) {
    if (n < 3)
        return;
    i64 minY = pts[0].y, maxY = pts[0].y;
    for (int i = 1; i < n; ++i) {
        minY = std::min<i64>(minY, pts[i].y);
        maxY = std::max<i64>(maxY, pts[i].y);
    }
    const i64 y0 = std::max<i64>(minY, 0), y1 = std::min<i64>(maxY, h);
    struct Crossing {
        double x;
        int dir;
    };
    Crossing small[16];
    std::vector<Crossing> large;
    Crossing* xs = small;
    if (n > 16) {
        large.resize(static_cast<size_t>(n));
        xs = large.data();
    }
    for (i64 py = y0; py < y1; ++py) {
        const double Y = static_cast<double>(py) + 0.5;
        int count = 0;
        for (int i = 0; i < n; ++i) {
            const CPoint& p = pts[i];
            const CPoint& q = pts[(i + 1) % n];
            if (p.y == q.y)
                continue;
            const bool down = p.y < q.y;
            const double ya = down ? p.y : q.y, yb = down ? q.y : p.y;
            if (Y < ya || Y >= yb)
                continue;
            const double xa = down ? p.x : q.x, xb = down ? q.x : p.x;
            xs[count++] = {xa + (Y - ya) * (xb - xa) / (yb - ya), down ? 1 : -1};
        }
        std::sort(xs, xs + count, [](const Crossing& a, const Crossing& b) { return a.x < b.x; });
        int wind = 0;
        for (int k = 0; k + 1 < count; ++k) {
            wind = winding ? wind + xs[k].dir : (wind ^ 1);
            if (wind == 0)
                continue;
            const double from = std::ceil(xs[k].x - 0.5), to = std::ceil(xs[k + 1].x - 0.5);
            if (from >= to)
                continue;
            const double cl = std::max(from, -1.0), cr = std::min(to, 1e18);
            span(py, static_cast<i64>(cl), static_cast<i64>(cr));
        }
    }
}

}  // namespace raster

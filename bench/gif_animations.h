/*
 * Builds the test sequences in memory, one bit a pixel: 1 is white, 0 is black, and the leftmost
 * pixel sits in a byte's top bit. Ball and HandDrawn draw a background once and copy it for each
 * newly drawn frame, Panning cuts shifted windows out of one large sketch, and Noise fills the
 * bytes directly. The random generators have fixed seeds, so repeated calls in one build give the
 * same frames and their file sizes can be compared.
 */
#pragma once
// Animations for the optimised GIF export's size and speed comparisons, as frames in the frame
// pixel layout: a ball moving over a still drawing, a hand-drawn walk cycle whose lines boil as
// redrawn lines do, 50 % noise, and a drawing that moves everywhere.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "raster/Types.h"

namespace bench_anim {

struct Animation {
    // Peers in gif_optimize_bench.cpp caches by this name, so it must be unique; the frame count
    // in it keeps the 160 × 120 balls of 12 and 1000 frames apart.
    std::string name;
    CSize size;
    std::vector<std::vector<BYTE>> frames;
    int nDelay = 8;
};

class Canvas {
  public:
    // Each row is rounded up to whole 16-bit words: 100 pixels give 115 / 16 * 2 = 14 bytes.
    // m_bits is sized from m_stride, so m_stride must stay declared before it.
    Canvas(int w, int h)
        : m_w(w), m_h(h), m_stride((w + 15) / 16 * 2), m_bits(m_stride * h, 0xFF) {}
    void Black(int x, int y) {
        if (x >= 0 && y >= 0 && x < m_w && y < m_h) {
            m_bits[static_cast<std::size_t>(y) * m_stride + x / 8] &=
                static_cast<BYTE>(~(0x80 >> (x % 8)));
        }
    }
    void Dot(double x, double y, int r) {
        for (int dy = -r; dy <= r; ++dy) {
            for (int dx = -r; dx <= r; ++dx) {
                if (dx * dx + dy * dy <= r * r) {
                    Black(static_cast<int>(std::lround(x)) + dx,
                          static_cast<int>(std::lround(y)) + dy);
                }
            }
        }
    }
    void Line(double x0, double y0, double x1, double y1, int r) {
        // n is greater than the length along the longer axis, so dots lie less than a pixel apart
        // and leave no gaps; being at least 1, it also lets a zero-length line divide by it.
        const int n = static_cast<int>(std::max(std::abs(x1 - x0), std::abs(y1 - y0))) + 1;
        for (int i = 0; i <= n; ++i) {
            Dot(x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n, r);
        }
    }
    void Ring(double cx, double cy, double rad, int r) {
        // Seven dots per pixel of radius outnumber the circumference of about 6.28 radii, so
        // neighbouring dots are under a pixel apart.
        const int n = static_cast<int>(rad * 7) + 8;
        for (int i = 0; i < n; ++i) {
            const double a = 6.2831853 * i / n;
            Dot(cx + rad * std::cos(a), cy + rad * std::sin(a), r);
        }
    }
    const std::vector<BYTE>& Bits() const { return m_bits; }
    std::vector<BYTE>& Bits() { return m_bits; }

  private:
    int m_w, m_h;
    std::size_t m_stride;
    std::vector<BYTE> m_bits;
};

// A still sketch: wandering pen strokes, circles and a hatched box, scaled to the frame.
inline void Sketch(Canvas& c, CSize size, unsigned nSeed) {
    std::mt19937 rng(nSeed);
    const double s = size.cx / 1024.0;
    const int nPen = size.cx >= 512 ? 1 : 0;
    for (int i = 0; i < 30; ++i) {
        double x = rng() % size.cx, y = rng() % size.cy, a = (rng() % 628) / 100.0;
        for (int k = 0; k < 250; ++k) {
            a += ((rng() % 21) - 10) / 100.0;
            // Steps shrink with the frame's width, but not below 0.4 pixel: at 160 wide s is
            // 0.156, and 250 steps of 0.4 still make a path of 100 pixels.
            x += std::cos(a) * std::max(s, 0.4);
            y += std::sin(a) * std::max(s, 0.4);
            c.Dot(x, y, nPen);
        }
    }
    for (int i = 0; i < 8; ++i) {
        c.Ring(rng() % size.cx, rng() % size.cy, (20 + rng() % 100) * s + 3, nPen);
    }
    for (int k = 0; k < size.cx / 5; k += 3) {
        c.Line(size.cx * 0.6 + k, size.cy * 0.7, size.cx * 0.6 + k + size.cy / 10.0, size.cy * 0.8,
               0);
    }
}

// A filled ball crossing a still drawing on a bouncing path.
inline Animation Ball(int w, int h, int nFrames) {
    Animation a{
        "ball_" + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(nFrames),
        {w, h},
        {},
        4};
    Canvas still(w, h);
    Sketch(still, a.size, 7);
    const double r = std::max(3.0, w / 20.0);
    for (int i = 0; i < nFrames; ++i) {
        Canvas c = still;
        const double t = static_cast<double>(i) / nFrames;
        const double x = r + (w - 2 * r) * t;
        // Three bounces: at t = 0, 1/3 and 2/3 the sine is 0 and the ball rests on the bottom
        // edge; at t = 1/6 it is 1 and y = r touches the top.
        const double y = h - r - (h - 2 * r) * std::abs(std::sin(t * 3 * 3.14159265));
        c.Dot(x, y, static_cast<int>(r));
        a.frames.push_back(c.Bits());
    }
    return a;
}

// A walking figure over a still background; the figure is redrawn each frame with lines that
// wobble by a pixel or so, and every other frame is held once (shot "on twos").
inline Animation HandDrawn(int w, int h, int nFrames) {
    Animation a{
        "handdrawn_" + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(nFrames),
        {w, h},
        {},
        8};
    Canvas still(w, h);
    still.Line(0, h * 0.85, w, h * 0.85, 1);
    still.Line(w * 0.7, h * 0.85, w * 0.7, h * 0.45, 1);  // a house
    still.Line(w * 0.95, h * 0.85, w * 0.95, h * 0.45, 1);
    still.Line(w * 0.68, h * 0.47, w * 0.825, h * 0.25, 1);
    still.Line(w * 0.97, h * 0.47, w * 0.825, h * 0.25, 1);
    still.Ring(w * 0.15, h * 0.15, h * 0.07, 1);  // the sun
    std::mt19937 rng(3);
    auto j = [&] { return static_cast<double>(static_cast<int>(rng() % 3) - 1); };
    // Frame 0 is even, so this is filled before frame 1 repeats it.
    std::vector<BYTE> held;
    for (int i = 0; i < nFrames; ++i) {
        if (i % 2 == 1) {
            a.frames.push_back(held);
            continue;
        }
        Canvas c = still;
        const double u = h / 240.0;
        // y is the hip, 60 units above the ground line, so feet drawn at y + 60 * u stand on it
        // whatever the frame's height.
        const double x = w * 0.1 + i * w * 0.5 / nFrames, y = h * 0.85 - 60 * u;
        const double ph = i * 0.7;
        c.Ring(x + j(), y - 40 * u + j(), 9 * u, 1);                         // head
        c.Line(x + j(), y - 30 * u, x + j(), y + j(), 1);                    // body
        c.Line(x, y + j(), x + 18 * u * std::sin(ph) + j(), y + 60 * u, 1);  // legs
        c.Line(x, y + j(), x - 18 * u * std::sin(ph) + j(), y + 60 * u, 1);
        c.Line(x, y - 22 * u, x + 16 * u * std::cos(ph) + j(), y - 5 * u + j(), 1);  // arms
        c.Line(x, y - 22 * u, x - 16 * u * std::cos(ph) + j(), y - 5 * u + j(), 1);
        held = c.Bits();
        a.frames.push_back(held);
    }
    return a;
}

inline Animation Noise(int w, int h, int nFrames) {
    Animation a{
        "noise50_" + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(nFrames),
        {w, h},
        {},
        4};
    // One generator runs on through all frames; seeding it inside the loop would make every frame
    // the same.
    std::mt19937 rng(11);
    for (int i = 0; i < nFrames; ++i) {
        std::vector<BYTE> f((w + 15) / 16 * 2 * static_cast<std::size_t>(h));
        for (BYTE& b : f) {
            b = static_cast<BYTE>(rng());
        }
        a.frames.push_back(std::move(f));
    }
    return a;
}

// A sketch panning diagonally: every part of every frame changes.
inline Animation Panning(int w, int h, int nFrames) {
    Animation a{
        "panning_" + std::to_string(w) + "x" + std::to_string(h) + "x" + std::to_string(nFrames),
        {w, h},
        {},
        4};
    // Twice the frame's size leaves room for the pan, which stays inside as long as 5 * (nFrames -
    // 1) is at most w and 3 * (nFrames - 1) at most h; 20 frames reach offsets of 95 and 57.
    Canvas big(w * 2, h * 2);
    Sketch(big, {w * 2, h * 2}, 5);
    const std::size_t nBigStride = (w * 2 + 15) / 16 * 2, nStride = (w + 15) / 16 * 2;
    for (int i = 0; i < nFrames; ++i) {
        std::vector<BYTE> f(nStride * h, 0xFF);
        const int ox = i * 5, oy = i * 3;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const int bx = x + ox, by = y + oy;
                const int v = (big.Bits()[by * nBigStride + bx / 8] >> (7 - bx % 8)) & 1;
                if (!v) {
                    f[y * nStride + x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
                }
            }
        }
        a.frames.push_back(std::move(f));
    }
    return a;
}

}  // namespace bench_anim

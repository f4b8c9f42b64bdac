#pragma once
// How colours land on a monochrome surface: the nearest of black and white for pens, pixels and
// exact fills, and an 8 × 8 ordered dither for brushes.

#include <array>

#include "raster/Types.h"

namespace dither {

// Luminance 0 … 255; a grey RGB(v, v, v) gives exactly v.
constexpr int GreyLevel(COLORREF c) {
    return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 + 500) / 1000;
}

// The nearest of black (0) and white (1).
constexpr bool NearestBit(COLORREF c) {
    return GreyLevel(c) >= 128;
}

// The 8 × 8 Bayer threshold matrix (0 … 63): each level adds one cell, spread as evenly as
// possible, so every level is a superset of the one below.
constexpr std::array<std::array<int, 8>, 8> BayerMatrix() {
    std::array<std::array<int, 8>, 8> m{};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            int v = 0;
            int xc = x ^ y;
            int yc = y;
            // Interleave the bits of (x xor y) and y, least significant first, into a value
            // whose bit order is reversed.
            for (int bit = 0; bit < 3; ++bit) {
                v = (v << 1) | ((xc >> bit) & 1);
                v = (v << 1) | ((yc >> bit) & 1);
            }
            m[static_cast<size_t>(y)][static_cast<size_t>(x)] = v;
        }
    }
    return m;
}

// Number of white cells of a grey level: grey/255 of the 64, rounded to nearest.
constexpr int WhiteCells(int grey) {
    return (grey * 64 + 127) / 255;
}

// Rows top to bottom, most significant bit leftmost, 1 white: cell (x, y) of the tile is pixel
// (x mod 8, y mod 8) of every surface, the tile's origin at the surface's origin.
constexpr std::array<BYTE, 8> PatternOfGrey(int grey) {
    constexpr auto m = BayerMatrix();
    int n = WhiteCells(grey);
    std::array<BYTE, 8> rows{};
    for (int y = 0; y < 8; ++y) {
        int b = 0;
        for (int x = 0; x < 8; ++x) {
            b = (b << 1) | (m[static_cast<size_t>(y)][static_cast<size_t>(x)] < n ? 1 : 0);
        }
        rows[static_cast<size_t>(y)] = static_cast<BYTE>(b);
    }
    return rows;
}

// A solid brush of colour c on a monochrome surface: black and white exactly, any other colour
// the dither of its grey level.
constexpr std::array<BYTE, 8> BrushPattern(COLORREF c) {
    c &= 0x00FFFFFFu;
    if (c == 0)
        return PatternOfGrey(0);
    if (c == 0x00FFFFFFu)
        return {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    return PatternOfGrey(GreyLevel(c));
}

}  // namespace dither

#pragma once
// Small surfaces for the raster tests, and pictures as strings ('#' black, '.' white) so that a
// failing case shows which pixels differ.

#include <string>

#include "raster/CDC.h"

namespace rastertest {

// A memory surface with a bitmap of its own selected (monochrome white or colour white).
struct Surface {
    CBitmap bitmap;
    CDC dc;
    Surface(int w, int h, int bitsPixel = 1) {
        bitmap.CreateBitmap(w, h, 1, static_cast<UINT>(bitsPixel), nullptr);
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    int W() const { return bitmap.GetWidth(); }
    int H() const { return bitmap.GetHeight(); }
    bool Black(int x, int y) const { return dc.GetPixel(x, y) == RGB(0, 0, 0); }
    int CountBlack() const {
        int n = 0;
        for (int y = 0; y < H(); ++y) {
            for (int x = 0; x < W(); ++x)
                n += Black(x, y) ? 1 : 0;
        }
        return n;
    }
    // One line per row, '#' black, '.' white, '?' any other colour.
    std::string Picture() const {
        std::string s;
        for (int y = 0; y < H(); ++y) {
            for (int x = 0; x < W(); ++x) {
                COLORREF c = dc.GetPixel(x, y);
                s += c == RGB(0, 0, 0) ? '#' : c == RGB(255, 255, 255) ? '.' : '?';
            }
            s += '\n';
        }
        return s;
    }
    // Bounding box of the black pixels as (left, top, right, bottom), right/bottom exclusive.
    CRect BlackBounds() const {
        CRect r(W(), H(), 0, 0);
        for (int y = 0; y < H(); ++y) {
            for (int x = 0; x < W(); ++x) {
                if (Black(x, y)) {
                    r.left = std::min(r.left, x);
                    r.top = std::min(r.top, y);
                    r.right = std::max(r.right, x + 1);
                    r.bottom = std::max(r.bottom, y + 1);
                }
            }
        }
        return r;
    }
};

// Rows joined with '\n' (and a final '\n'), for fixtures written one row a line.
inline std::string Rows(std::initializer_list<const char*> rows) {
    std::string s;
    for (const char* r : rows) {
        s += r;
        s += '\n';
    }
    return s;
}

}  // namespace rastertest

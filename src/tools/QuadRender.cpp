#include "tools/QuadRender.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "raster/MonoBits.h"
#include "raster/Rasterize.h"

namespace {

// A cell shape is kept for corner offsets within ±kReach of its first corner; its pixels are
// worked out around kOrigin, where no edge of the rasterisers' area is near.
constexpr int kReach = 64;
constexpr int kOrigin = 4 * kReach;
// Beyond this the polygon rule's floating point could round a crossing differently at two
// positions; nothing reaches it on screen.
constexpr int kExactLimit = 1 << 20;

struct ShapeSpan {
    std::int16_t dy, dx0, dx1;  // row and columns dx0 … dx1 − 1, relative to the first corner
};
using Shape = std::vector<ShapeSpan>;

bool InReach(CPoint d) {
    return d.x >= -kReach && d.x < kReach && d.y >= -kReach && d.y < kReach;
}

// The key of a cell's shape: the three other corners relative to the first, 7 bits each.
std::uint64_t ShapeKey(const CPoint* c) {
    std::uint64_t key = 0;
    for (int k = 1; k < 4; ++k) {
        key = (key << 7) | static_cast<std::uint64_t>(c[k].x - c[0].x + kReach);
        key = (key << 7) | static_cast<std::uint64_t>(c[k].y - c[0].y + kReach);
    }
    return key;
}

// The pixels Polygon paints for the cell: interior by the fill mode, then the closed outline of
// 1-pixel lines. Both take the same colour, so their union is all that counts.
Shape MakeShape(const CPoint* c, bool bWinding) {
    CPoint pts[4];
    for (int k = 0; k < 4; ++k)
        pts[k] = CPoint(c[k].x - c[0].x + kOrigin, c[k].y - c[0].y + kOrigin);
    Shape shape;
    auto collect = [&shape](long long y, long long x0, long long x1) {
        shape.push_back({static_cast<std::int16_t>(y - kOrigin),
                         static_cast<std::int16_t>(x0 - kOrigin),
                         static_cast<std::int16_t>(x1 - kOrigin)});
    };
    constexpr int kArea = 2 * kOrigin;
    raster::PolygonSpans(pts, 4, bWinding, kArea, collect);
    for (int k = 0; k < 4; ++k) {
        const CPoint& a = pts[k];
        const CPoint& b = pts[(k + 1) % 4];
        raster::ThinLine(a.x, a.y, b.x, b.y, kArea, kArea, collect);
    }
    // One span for each run of a row: the interior and the edges overlap.
    std::sort(shape.begin(), shape.end(), [](const ShapeSpan& a, const ShapeSpan& b) {
        return a.dy != b.dy ? a.dy < b.dy : a.dx0 < b.dx0;
    });
    Shape merged;
    for (const ShapeSpan& s : shape) {
        if (!merged.empty() && merged.back().dy == s.dy && s.dx0 <= merged.back().dx1) {
            merged.back().dx1 = std::max(merged.back().dx1, s.dx1);
        } else {
            merged.push_back(s);
        }
    }
    return merged;
}

// The shapes met so far, behind a small direct-mapped table: the cells of one quadrilateral
// come in a handful of shapes that alternate along the rows.
class ShapeCache {
  public:
    explicit ShapeCache(bool bWinding) : m_bWinding(bWinding) {}

    const Shape& Get(const CPoint* cell) {
        const std::uint64_t key = ShapeKey(cell);
        Slot& slot = m_slots[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits)];
        if (slot.pShape == nullptr || slot.nKey != key) {
            auto it = m_shapes.find(key);
            if (it == m_shapes.end())
                it = m_shapes.emplace(key, MakeShape(cell, m_bWinding)).first;
            slot = {key, &it->second};
        }
        return *slot.pShape;
    }

  private:
    static constexpr int kSlotBits = 8;
    struct Slot {
        std::uint64_t nKey = 0;
        const Shape* pShape = nullptr;
    };
    bool m_bWinding;
    std::unordered_map<std::uint64_t, Shape> m_shapes;  // nodes: the slots' pointers stay valid
    std::array<Slot, std::size_t{1} << kSlotBits> m_slots{};
};

template <bool bMono>
void Stamp(BitmapData& bm, const Shape& shape, CPoint at, bool bWhite) {
    const std::uint32_t colour = bWhite ? ColorRefToPixel(RGB(255, 255, 255)) : 0;
    for (const ShapeSpan& s : shape) {
        const int y = at.y + s.dy;
        if (y < 0 || y >= bm.height)
            continue;
        const int x0 = std::max(at.x + s.dx0, 0);
        const int x1 = std::min(at.x + s.dx1, bm.width);
        if constexpr (bMono) {
            if (x0 >= x1)
                continue;
            BYTE* row = bm.MonoRow(y);
            if ((x0 >> 3) == ((x1 - 1) >> 3)) {
                // Cells are small: most runs lie in one byte.
                const BYTE mask =
                    static_cast<BYTE>((0xFFu >> (x0 & 7)) & (0xFFu << (7 - ((x1 - 1) & 7))));
                BYTE& byte = row[x0 >> 3];
                byte = static_cast<BYTE>(bWhite ? byte | mask : byte & ~mask);
            } else {
                for (int x = x0; x < x1; ++x)
                    mono::SetBit(row, x, bWhite);
            }
        } else {
            std::uint32_t* row = bm.ColourRow(y);
            for (int x = x0; x < x1; ++x)
                row[x] = colour;
        }
    }
}

}  // namespace

void RenderPictureOnQuad(CDC& dcTarget, const CBitmap& picture, int w, int h,
                         const CQuad& corners) {
    const BitmapData* pPicture = picture.Data().get();
    CBitmap* pTargetBitmap = dcTarget.GetCurrentBitmap();
    if (pPicture == nullptr || w <= 0 || h <= 0 || pPicture->width < w || pPicture->height < h)
        return;
    const CSaveDC saved(dcTarget);
    bool bStamp = dcTarget.GetROP2() == R2_COPYPEN && pTargetBitmap != nullptr &&
                  pTargetBitmap->Data() != nullptr;
    for (const CPoint& c : corners)
        bStamp = bStamp && std::abs(c.x) < kExactLimit && std::abs(c.y) < kExactLimit;

    ShapeCache shapes(dcTarget.GetPolyFillMode() == WINDING);
    std::vector<CPoint> top(static_cast<std::size_t>(w) + 1), bottom(top.size());
    QuadGridRow(corners, w, h, 0, top.data());
    for (int i = 0; i < h; ++i) {
        QuadGridRow(corners, w, h, i + 1, bottom.data());
        const BYTE* pRow = pPicture->MonoRow(i);
        for (int j = 0; j < w; ++j) {
            const bool bWhite = mono::GetBit(pRow, j);
            const CPoint cell[4] = {
                top[static_cast<std::size_t>(j)], top[static_cast<std::size_t>(j) + 1],
                bottom[static_cast<std::size_t>(j) + 1], bottom[static_cast<std::size_t>(j)]};
            if (bStamp && InReach(cell[1] - cell[0]) && InReach(cell[2] - cell[0]) &&
                InReach(cell[3] - cell[0])) {
                // Stamped straight into the bitmap the surface has selected.
                BitmapData& bm = *pTargetBitmap->Data();
                if (bm.IsMono()) {
                    Stamp<true>(bm, shapes.Get(cell), cell[0], bWhite);
                } else {
                    Stamp<false>(bm, shapes.Get(cell), cell[0], bWhite);
                }
            } else {
                dcTarget.SelectStockObject(bWhite ? WHITE_PEN : BLACK_PEN);
                dcTarget.SelectStockObject(bWhite ? WHITE_BRUSH : BLACK_BRUSH);
                dcTarget.Polygon(cell, 4);
            }
        }
        std::swap(top, bottom);
    }
}

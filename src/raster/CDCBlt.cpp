// BitBlt and StretchBlt: ternary raster operations between monochrome and colour surfaces.

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "raster/CDC.h"
#include "raster/SpanPainter.h"

namespace {

using i64 = long long;

// Result of the ternary operation `code` (bits 16 … 23 of the ROP) for pattern, source and
// destination bits: bit (p << 2 | s << 1 | d) of the code.
template <class T>
constexpr T GenericRop3(BYTE code, T p, T s, T d) {
    T r = 0;
    for (int i = 0; i < 8; ++i) {
        if ((code >> i) & 1) {
            r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
        }
    }
    return r;
}

// Calls f with an operation object for `code`; the common codes get their own loops.
template <class F>
void WithRop3(BYTE code, F&& f) {
    switch (code) {
        case 0xCC:
            f([](auto, auto s, auto) { return s; });
            break;  // SRCCOPY
        case 0x88:
            f([](auto, auto s, auto d) { return s & d; });
            break;  // SRCAND
        case 0xBB:
            f([](auto, auto s, auto d) { return ~s | d; });
            break;  // MERGEPAINT
        case 0x33:
            f([](auto, auto s, auto) { return ~s; });
            break;  // NOTSRCCOPY
        case 0x55:
            f([](auto, auto, auto d) { return ~d; });
            break;  // DSTINVERT
        case 0xEE:
            f([](auto, auto s, auto d) { return s | d; });
            break;  // SRCPAINT
        case 0x66:
            f([](auto, auto s, auto d) { return s ^ d; });
            break;  // SRCINVERT
        case 0xF0:
            f([](auto p, auto, auto) { return p; });
            break;  // PATCOPY
        case 0x5A:
            f([](auto p, auto, auto d) { return p ^ d; });
            break;  // PATINVERT
        default:
            f([code](auto p, auto s, auto d) { return GenericRop3(code, p, s, d); });
            break;
    }
}

constexpr bool UsesSource(BYTE code) {
    return (((code >> 2) ^ code) & 0x33) != 0;
}

// 64 source pixels from pixel x of a monochrome row; x may be a little left of the row (the
// missing pixels read as 0, and the caller masks them off).
inline std::uint64_t FetchFrom(const BitmapData& src, int y, i64 x) {
    const BYTE* row = src.MonoRow(y);
    if (x >= 0)
        return mono::Fetch(row, src.stride, static_cast<int>(x));
    if (x <= -64)
        return 0;
    return mono::Fetch(row, src.stride, 0) >> (-x);
}

struct BltJob {
    BitmapData* dst = nullptr;
    const BitmapData* src = nullptr;       // null for operations without a source
    std::uint32_t dstText = 0, dstBk = 0;  // pixels of the destination's text and bk colours
    std::uint32_t srcBk = 0;               // pixel of the source's background colour
    Paint pattern;                         // the destination's brush
    BYTE code = 0xCC;
    // Monochrome into colour: the 8 pixels of every source byte.
    std::vector<std::array<std::uint32_t, 8>> expand;
};

// Destination rectangle x0 … x1 − 1, y0 … y1 − 1 (clipped to both bitmaps); source pixel
// (x + ox, y + oy).
void Run(const BltJob& job, int x0, int y0, int x1, int y1, i64 ox, i64 oy) {
    BitmapData& dst = *job.dst;
    const BitmapData* src = job.src;
    WithRop3(job.code, [&](auto op) {
        for (int y = y0; y < y1; ++y) {
            const int sy = static_cast<int>(y + oy);
            if (dst.IsMono()) {
                BYTE* drow = dst.MonoRow(y);
                const std::uint64_t p = job.pattern.monoRows[static_cast<size_t>(y & 7)];
                const int b1 = (x1 - 1) >> 3;
                for (int b = x0 >> 3; b <= b1; b += 8) {
                    const int n = std::min(8, b1 - b + 1);
                    const int base = b * 8;
                    const int lo = std::max(x0 - base, 0), hi = std::min(x1 - base, 64);
                    const std::uint64_t m = mono::RangeMask(lo, hi);
                    std::uint64_t s = 0;
                    if (src != nullptr && src->IsMono()) {
                        s = FetchFrom(*src, sy, base + ox);
                    } else if (src != nullptr) {
                        // Colour into monochrome: the source's background colour gives 1.
                        const std::uint32_t* srow = src->ColourRow(sy);
                        for (int k = lo; k < hi; ++k) {
                            if (srow[base + k + ox] == job.srcBk)
                                s |= 1ull << (63 - k);
                        }
                    }
                    const std::uint64_t d = mono::Load(drow + b, n);
                    const std::uint64_t r = op(p, s, d);
                    mono::Store(drow + b, n, (d & ~m) | (r & m));
                }
            } else {
                std::uint32_t* drow = dst.ColourRow(y);
                const BYTE pat = job.pattern.pattern[static_cast<size_t>(y & 7)];
                auto patternAt = [&](int x) -> std::uint32_t {
                    return job.pattern.solid || !((pat >> (7 - (x & 7))) & 1) ? job.pattern.colour0
                                                                              : job.pattern.colour1;
                };
                if (src != nullptr && src->IsMono()) {
                    // Monochrome into colour: 0 bits the text colour, 1 bits the background,
                    // eight pixels a source byte from the table.
                    for (int x = x0; x < x1; x += 64) {
                        const std::uint64_t bits = FetchFrom(*src, sy, x + ox);
                        const int end = std::min(x1, x + 64);
                        int k = x;
                        for (; k + 8 <= end; k += 8) {
                            const std::uint32_t* s =
                                job.expand[(bits >> (56 - (k - x))) & 0xFF].data();
                            for (int i = 0; i < 8; ++i) {
                                drow[k + i] = op(patternAt(k + i), s[i], drow[k + i]) & 0x00FFFFFFu;
                            }
                        }
                        for (; k < end; ++k) {
                            const std::uint32_t s =
                                (bits >> (63 - (k - x))) & 1 ? job.dstBk : job.dstText;
                            drow[k] = op(patternAt(k), s, drow[k]) & 0x00FFFFFFu;
                        }
                    }
                } else {
                    const std::uint32_t* srow = src != nullptr ? src->ColourRow(sy) : nullptr;
                    for (int x = x0; x < x1; ++x) {
                        const std::uint32_t s = srow != nullptr ? srow[x + ox] : 0;
                        drow[x] = op(patternAt(x), s, drow[x]) & 0x00FFFFFFu;
                    }
                }
            }
        }
    });
}

// A copy of the w × h area at (x, y) of bm (inside it), in bm's format.
BitmapData CopyArea(const BitmapData& bm, int x, int y, int w, int h) {
    BitmapData out;
    out.width = w;
    out.height = h;
    out.bitsPixel = bm.bitsPixel;
    if (bm.IsMono()) {
        out.stride = static_cast<int>(MonoStride(w));
        out.mono.assign(out.ByteSize(), 0);
        for (int r = 0; r < h; ++r) {
            BYTE* orow = out.MonoRow(r);
            for (int b = 0; b < out.stride; b += 8) {
                const int n = std::min(8, out.stride - b);
                mono::Store(orow + b, n, mono::Fetch(bm.MonoRow(y + r), bm.stride, x + b * 8));
            }
        }
    } else {
        out.stride = w * 4;
        out.colour.resize(static_cast<size_t>(w) * h);
        for (int r = 0; r < h; ++r) {
            std::copy_n(bm.ColourRow(y + r) + x, w, out.ColourRow(r));
        }
    }
    return out;
}

}  // namespace

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                 DWORD dwRop) {
    BitmapData* dst = m_state.bitmap.get();
    const BYTE code = static_cast<BYTE>((dwRop >> 16) & 0xFF);
    const bool usesSource = UsesSource(code);
    const BitmapData* src = usesSource && pSrcDC != nullptr ? pSrcDC->GetBitmapData() : nullptr;
    if (dst == nullptr || (usesSource && src == nullptr))
        return FALSE;
    if (nWidth <= 0 || nHeight <= 0)
        return TRUE;

    const i64 ox = static_cast<i64>(xSrc) - x, oy = static_cast<i64>(ySrc) - y;
    i64 x0 = std::max<i64>(x, 0), y0 = std::max<i64>(y, 0);
    i64 x1 = std::min<i64>(static_cast<i64>(x) + nWidth, dst->width);
    i64 y1 = std::min<i64>(static_cast<i64>(y) + nHeight, dst->height);
    if (src != nullptr) {
        // Only where the source has pixels.
        x0 = std::max(x0, -ox);
        y0 = std::max(y0, -oy);
        x1 = std::min(x1, src->width - ox);
        y1 = std::min(y1, src->height - oy);
    }
    if (x0 >= x1 || y0 >= y1)
        return TRUE;

    BltJob job;
    job.dst = dst;
    job.code = code;
    job.dstText = ColorRefToPixel(m_state.crText);
    job.dstBk = ColorRefToPixel(m_state.crBk);
    job.pattern = Paint::OfBrush(m_state.brush.get(), dst->IsMono(), m_state.crText, m_state.crBk,
                                 R2_COPYPEN);
    if (job.pattern.none)
        job.pattern = Paint::OfColour(RGB(0, 0, 0), dst->IsMono(), R2_COPYPEN);
    i64 sox = ox, soy = oy;
    BitmapData overlap;
    if (src != nullptr) {
        job.srcBk = ColorRefToPixel(pSrcDC->m_state.crBk);
        if (src == dst) {
            // Same bitmap: read from a copy so that rows and words written are not read again.
            overlap = CopyArea(*src, static_cast<int>(x0 + ox), static_cast<int>(y0 + oy),
                               static_cast<int>(x1 - x0), static_cast<int>(y1 - y0));
            src = &overlap;
            sox = -x0;
            soy = -y0;
        }
    }
    job.src = src;
    if (src != nullptr && src->IsMono() && !dst->IsMono()) {
        job.expand.resize(256);
        for (int b = 0; b < 256; ++b) {
            for (int i = 0; i < 8; ++i) {
                job.expand[b][i] = (b >> (7 - i)) & 1 ? job.dstBk : job.dstText;
            }
        }
    }
    Run(job, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1),
        sox, soy);
    return TRUE;
}

BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, DWORD dwRop) {
    const BYTE code = static_cast<BYTE>((dwRop >> 16) & 0xFF);
    if (nWidth == nSrcWidth && nHeight == nSrcHeight && nWidth > 0 && nHeight > 0) {
        return BitBlt(x, y, nWidth, nHeight, pSrcDC, xSrc, ySrc, dwRop);
    }
    BitmapData* dst = m_state.bitmap.get();
    const BitmapData* src = pSrcDC != nullptr ? pSrcDC->GetBitmapData() : nullptr;
    // The rectangles as corners; negative extents mirror.
    const i64 dxa = std::min<i64>(x, static_cast<i64>(x) + nWidth);
    const i64 dya = std::min<i64>(y, static_cast<i64>(y) + nHeight);
    const i64 dw = nWidth < 0 ? -static_cast<i64>(nWidth) : nWidth;
    const i64 dh = nHeight < 0 ? -static_cast<i64>(nHeight) : nHeight;
    if (!UsesSource(code)) {
        if (dw > 0x7FFFFFFF || dh > 0x7FFFFFFF)
            return FALSE;
        return BitBlt(static_cast<int>(std::clamp<i64>(dxa, INT32_MIN, INT32_MAX)),
                      static_cast<int>(std::clamp<i64>(dya, INT32_MIN, INT32_MAX)),
                      static_cast<int>(dw), static_cast<int>(dh), nullptr, 0, 0, dwRop);
    }
    if (dst == nullptr || src == nullptr || nSrcWidth == 0 || nSrcHeight == 0)
        return FALSE;
    if (dw == 0 || dh == 0)
        return TRUE;
    const i64 sxa = std::min<i64>(xSrc, static_cast<i64>(xSrc) + nSrcWidth);
    const i64 sya = std::min<i64>(ySrc, static_cast<i64>(ySrc) + nSrcHeight);
    const i64 sw = nSrcWidth < 0 ? -static_cast<i64>(nSrcWidth) : nSrcWidth;
    const i64 sh = nSrcHeight < 0 ? -static_cast<i64>(nSrcHeight) : nSrcHeight;
    const bool mirrorX = (nWidth < 0) != (nSrcWidth < 0);
    const bool mirrorY = (nHeight < 0) != (nSrcHeight < 0);

    // Each destination pixel takes the source pixels that map onto it: one pixel when
    // enlarging (a whole factor repeats blocks), the AND of several when shrinking, which keeps
    // black lines visible.
    auto sourceRange = [](i64 i, i64 n, i64 s, bool mirror, i64& s0, i64& s1) {
        const i64 k = mirror ? n - 1 - i : i;
        s0 = static_cast<i64>(static_cast<__int128>(k) * s / n);
        s1 = static_cast<i64>(static_cast<__int128>(k + 1) * s / n);
        s1 = std::max(s1, s0 + 1);
    };
    // The visible destination columns and rows whose source lies inside the source bitmap.
    auto visible = [&](i64 da, i64 n, i64 sa, i64 s, bool mirror, i64 limitD, i64 limitS, i64& v0,
                       i64& v1) {
        v0 = std::max<i64>(da, 0);
        v1 = std::min<i64>(da + n, limitD);
        auto ok = [&](i64 d) {
            i64 s0, s1;
            sourceRange(d - da, n, s, mirror, s0, s1);
            return sa + s0 >= 0 && sa + s1 <= limitS;
        };
        // Valid destinations are contiguous; trim both ends.
        while (v0 < v1 && !ok(v0))
            ++v0;
        while (v1 > v0 && !ok(v1 - 1))
            --v1;
    };
    i64 vx0, vx1, vy0, vy1;
    visible(dxa, dw, sxa, sw, mirrorX, dst->width, src->width, vx0, vx1);
    visible(dya, dh, sya, sh, mirrorY, dst->height, src->height, vy0, vy1);
    if (vx0 >= vx1 || vy0 >= vy1)
        return TRUE;

    // Scale the visible part into a bitmap of the source's format, then blit it 1:1.
    const int tw = static_cast<int>(vx1 - vx0), th = static_cast<int>(vy1 - vy0);
    CBitmap scaled;
    if (!scaled.CreateBitmap(tw, th, 1, src->IsMono() ? 1 : 32, nullptr))
        return FALSE;
    BitmapData& t = *scaled.Data();
    std::vector<i64> colFrom(static_cast<size_t>(tw)), colTo(static_cast<size_t>(tw));
    for (int i = 0; i < tw; ++i) {
        sourceRange(vx0 + i - dxa, dw, sw, mirrorX, colFrom[i], colTo[i]);
        colFrom[i] += sxa;
        colTo[i] += sxa;
    }
    for (int j = 0; j < th; ++j) {
        i64 r0, r1;
        sourceRange(vy0 + j - dya, dh, sh, mirrorY, r0, r1);
        r0 += sya;
        r1 += sya;
        for (int i = 0; i < tw; ++i) {
            if (src->IsMono()) {
                bool white = true;
                for (i64 sy = r0; sy < r1 && white; ++sy) {
                    for (i64 sx = colFrom[i]; sx < colTo[i] && white; ++sx) {
                        white =
                            mono::GetBit(src->MonoRow(static_cast<int>(sy)), static_cast<int>(sx));
                    }
                }
                mono::SetBit(t.MonoRow(j), i, white);
            } else {
                std::uint32_t v = 0x00FFFFFFu;
                for (i64 sy = r0; sy < r1; ++sy) {
                    for (i64 sx = colFrom[i]; sx < colTo[i]; ++sx) {
                        v &= src->ColourRow(static_cast<int>(sy))[sx];
                    }
                }
                t.ColourRow(j)[i] = v;
            }
        }
    }
    CDC scaledDC;
    scaledDC.SelectObject(&scaled);
    scaledDC.SetBkColor(pSrcDC->GetBkColor());
    return BitBlt(static_cast<int>(vx0), static_cast<int>(vy0), tw, th, &scaledDC, 0, 0, dwRop);
}

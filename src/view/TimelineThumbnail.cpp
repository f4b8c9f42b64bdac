/*
 * Turns a black and white frame into a small grey picture. ThumbnailSize chooses a size close to
 * the frame's proportions; MakeThumbnail then repeats pixels if the thumbnail is at least as large
 * as the frame both ways, and otherwise turns the share of black in each bin into a grey, raised
 * so that thin lines stay visible.
 */
#include "view/TimelineThumbnail.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "raster/CBitmap.h"
#include "raster/MonoBits.h"

namespace {

// Black pixels of row in [x0, x1): the frame layout has 1 for white.
int CountBlack(const BYTE* row, int rowBytes, int x0, int x1) {
    int n = 0;
    for (int x = x0; x < x1; x += 64) {
        const int k = std::min(64, x1 - x);
        // Inverting makes black count as 1, and the mask drops pixels past x1: a span of 100 is
        // counted as 64 and then 36.
        const std::uint64_t bits = ~mono::Fetch(row, rowBytes, x) & mono::RangeMask(0, k);
        n += std::popcount(bits);
    }
    return n;
}

void Magnify(const BitmapData& frame, CThumbnail& thumb) {
    for (int y = 0; y < thumb.cy; ++y) {
        const BYTE* row = frame.MonoRow(static_cast<int>(static_cast<long long>(y) * frame.height /
                                                         thumb.cy));
        std::uint8_t* out = thumb.grey.data() + static_cast<std::size_t>(y) * thumb.cx;
        for (int x = 0; x < thumb.cx; ++x) {
            const int sx = static_cast<int>(static_cast<long long>(x) * frame.width / thumb.cx);
            // The leftmost pixel is the byte's highest bit: sx = 10 reads bit 5 of byte 1.
            out[x] = (row[sx >> 3] >> (7 - (sx & 7))) & 1 ? 255 : 0;
        }
    }
}

void Minify(const BitmapData& frame, CThumbnail& thumb) {
    // Neighbouring bins share an edge, so each column is counted once: width 10 in 4 bins gives
    // the edges 0, 2, 5, 7, 10.
    std::vector<int> xb(static_cast<std::size_t>(thumb.cx) + 1);
    for (int j = 0; j <= thumb.cx; ++j)
        xb[j] = static_cast<int>(static_cast<long long>(j) * frame.width / thumb.cx);
    std::vector<int> count(static_cast<std::size_t>(thumb.cx));
    for (int i = 0; i < thumb.cy; ++i) {
        const int y0 = static_cast<int>(static_cast<long long>(i) * frame.height / thumb.cy);
        const int y1 = static_cast<int>(static_cast<long long>(i + 1) * frame.height / thumb.cy);
        std::fill(count.begin(), count.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const BYTE* row = frame.MonoRow(y);
            for (int j = 0; j < thumb.cx; ++j)
                count[j] += CountBlack(row, frame.stride, xb[j], xb[j + 1]);
        }
        std::uint8_t* out = thumb.grey.data() + static_cast<std::size_t>(i) * thumb.cx;
        for (int j = 0; j < thumb.cx; ++j) {
            const double area = static_cast<double>(xb[j + 1] - xb[j]) * (y1 - y0);
            // A bin is empty where the thumbnail exceeds the frame in one direction only; it turns
            // white here, before the division by area.
            if (count[j] == 0 || area <= 0) {
                out[j] = 255;
                continue;
            }
            // Coverage, raised for thin features: a line across the bin covers 1 / side of it
            // and is lifted to the line grey; a lone speck stays faint.
            const double coverage = count[j] / area;
            // In a 4 by 4 bin a line of 4 pixels covers 0.25 but reaches the cap here, while a
            // single pixel gets 0.25 and comes out as 191.
            const double thin = std::min(1.0 - kThumbnailLineGrey / 255.0,
                                         count[j] / std::sqrt(area));
            const double dark = std::max(coverage, thin);
            out[j] = static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - dark)));
        }
    }
}

}  // namespace

CSize ThumbnailSize(CSize sizeFrame, int nHeight, int nMaxWidth) {
    const int w = std::max(1, sizeFrame.cx);
    const int h = std::max(1, sizeFrame.cy);
    nHeight = std::max(1, nHeight);
    nMaxWidth = std::max(1, nMaxWidth);
    const double f = std::min(static_cast<double>(nHeight) / h, static_cast<double>(nMaxWidth) / w);
    if (f >= 1.0) {
        // Enlarging uses whole factors only, so that pixels stay equal in size: 100 by 50 with
        // height 120 and width 250 allows 2.4 and becomes 200 by 100.
        const int k = static_cast<int>(f);
        return CSize(w * k, h * k);
    }
    return CSize(std::clamp(static_cast<int>(std::lround(w * f)), 1, w),
                 std::clamp(static_cast<int>(std::lround(h * f)), 1, h));
}

void MakeThumbnail(const BitmapData& frame, CSize sizeThumb, CThumbnail& thumb) {
    thumb.cx = std::max(1, sizeThumb.cx);
    thumb.cy = std::max(1, sizeThumb.cy);
    // White is filled in first, so the early return below leaves a complete blank thumbnail.
    thumb.grey.assign(static_cast<std::size_t>(thumb.cx) * static_cast<std::size_t>(thumb.cy),
                      255);
    if (!frame.IsMono() || frame.width <= 0 || frame.height <= 0 || frame.mono.empty())
        return;
    if (thumb.cx >= frame.width && thumb.cy >= frame.height)
        Magnify(frame, thumb);
    else
        Minify(frame, thumb);
}

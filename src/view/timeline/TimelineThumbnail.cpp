/*
 * Turns a one-bit frame, where a set bit is white and the high bit is leftmost, into 8-bit greys.
 * MakeThumbnail fills the buffer with white and picks the route: Magnify repeats source pixels
 * when the thumbnail is at least as large both ways, otherwise Minify counts the black pixels of
 * each bin. Minify has one body built twice and chooses between the builds by processor.
 */
#include "view/timeline/TimelineThumbnail.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "raster/CBitmap.h"
#include "raster/MonoBits.h"

namespace {

void Magnify(const BitmapData& frame, CThumbnail& thumb) {
    for (int y = 0; y < thumb.cy; ++y) {
        const BYTE* row = frame.MonoRow(static_cast<int>(static_cast<long long>(y) * frame.height /
                                                         thumb.cy));
        std::uint8_t* out = thumb.grey.data() + static_cast<std::size_t>(y) * thumb.cx;
        for (int x = 0; x < thumb.cx; ++x) {
            // Width 3 drawn at 6 reads source columns 0, 0, 1, 1, 2, 2.
            const int sx = static_cast<int>(static_cast<long long>(x) * frame.width / thumb.cx);
            out[x] = (row[sx >> 3] >> (7 - (sx & 7))) & 1 ? 255 : 0;
        }
    }
}

// Inlined twice: into a build for processors with a popcount instruction, and a plain one.
[[gnu::always_inline]] inline void MinifyBody(const BitmapData& frame, CThumbnail& thumb) {
    // Black pixels left of x, for every bin edge x, from a running count over the row's words:
    // a row costs one popcount a word and one an edge, whatever the bin width.
    const int nWords = (frame.width + 63) / 64;
    const int nLastBits = frame.width - 64 * (nWords - 1);
    // Bits past the frame's width must not count as black once the word is inverted. Width 100 has
    // 36 bits in its second word, so the top 36 are kept; a full word is handled apart because a
    // shift by 64 is undefined.
    const std::uint64_t lastMask = nLastBits == 64 ? ~0ull : ~(~0ull >> nLastBits);
    std::vector<int> edgeWord(static_cast<std::size_t>(thumb.cx) + 1);
    std::vector<std::uint64_t> edgeMask(static_cast<std::size_t>(thumb.cx) + 1);
    std::vector<int> xb(static_cast<std::size_t>(thumb.cx) + 1);
    for (int j = 0; j <= thumb.cx; ++j) {
        xb[j] = static_cast<int>(static_cast<long long>(j) * frame.width / thumb.cx);
        edgeWord[j] = xb[j] >> 6;
        const int b = xb[j] & 63;
        // Edge 70 lies in word 1 with the top 6 bits to its left; on a word boundary nothing of
        // that word is to its left.
        edgeMask[j] = b == 0 ? 0 : ~(~0ull >> b);
    }
    // The spare word is for the last edge: with width 128 it falls in word 2, one past the row,
    // which stays 0.
    std::vector<std::uint64_t> words(static_cast<std::size_t>(nWords) + 1, 0);
    std::vector<int> before(static_cast<std::size_t>(nWords) + 1, 0);
    std::vector<int> count(static_cast<std::size_t>(thumb.cx));
    for (int i = 0; i < thumb.cy; ++i) {
        const int y0 = static_cast<int>(static_cast<long long>(i) * frame.height / thumb.cy);
        const int y1 = static_cast<int>(static_cast<long long>(i + 1) * frame.height / thumb.cy);
        std::fill(count.begin(), count.end(), 0);
        for (int y = y0; y < y1; ++y) {
            const BYTE* row = frame.MonoRow(y);
            for (int w = 0; w < nWords; ++w) {
                std::uint64_t black = ~mono::Load(row + 8 * w, std::min(8, frame.stride - 8 * w));
                if (w == nWords - 1)
                    black &= lastMask;
                words[w] = black;
                before[w + 1] = before[w] + std::popcount(black);
            }
            int left = 0;  // black pixels left of the bin's left edge
            for (int j = 0; j < thumb.cx; ++j) {
                const int e = edgeWord[j + 1];
                const int right = before[e] + std::popcount(words[e] & edgeMask[j + 1]);
                count[j] += right - left;
                left = right;
            }
        }
        std::uint8_t* out = thumb.grey.data() + static_cast<std::size_t>(i) * thumb.cx;
        for (int j = 0; j < thumb.cx; ++j) {
            const double area = static_cast<double>(xb[j + 1] - xb[j]) * (y1 - y0);
            // A bin has no area where the thumbnail is larger than the frame in one direction; it
            // stays white and nothing is divided by zero.
            if (count[j] == 0 || area <= 0) {
                out[j] = 255;
                continue;
            }
            // Coverage, raised for thin features: a line across the bin covers 1 / side of it
            // and is lifted to the line grey; a lone speck stays faint.
            const double coverage = count[j] / area;
            // In an 8 × 8 bin a line of 8 pixels covers 0.125 but is lifted to 1/3, grey 170; one
            // pixel gives 0.125, grey 223.
            const double thin = std::min(1.0 - kThumbnailLineGrey / 255.0,
                                         count[j] / std::sqrt(area));
            const double dark = std::max(coverage, thin);
            out[j] = static_cast<std::uint8_t>(std::lround(255.0 * (1.0 - dark)));
        }
    }
}

void MinifyPlain(const BitmapData& frame, CThumbnail& thumb) {
    MinifyBody(frame, thumb);
}

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define KALVETTO_POPCNT_DISPATCH 1
// May run only after the processor check below, as the instruction is not known to every x86-64
// processor.
__attribute__((target("popcnt"))) void MinifyPopcnt(const BitmapData& frame, CThumbnail& thumb) {
    MinifyBody(frame, thumb);
}
#endif

void Minify(const BitmapData& frame, CThumbnail& thumb) {
#ifdef KALVETTO_POPCNT_DISPATCH
    static const bool bPopcnt = __builtin_cpu_supports("popcnt");
    if (bPopcnt) {
        MinifyPopcnt(frame, thumb);
        return;
    }
#endif
    MinifyPlain(frame, thumb);
}

}  // namespace

CSize ThumbnailSize(CSize sizeFrame, int nHeight, int nMaxWidth) {
    const int w = std::max(1, sizeFrame.cx);
    const int h = std::max(1, sizeFrame.cy);
    nHeight = std::max(1, nHeight);
    nMaxWidth = std::max(1, nMaxWidth);
    // The tighter limit wins. With height 48 and width 192, a 640 × 480 frame gives 64 × 48, 1000
    // × 100 gives 192 × 19, and 20 × 15 is tripled to 60 × 45.
    const double f = std::min(static_cast<double>(nHeight) / h, static_cast<double>(nMaxWidth) / w);
    if (f >= 1.0) {
        const int k = static_cast<int>(f);
        return CSize(w * k, h * k);
    }
    return CSize(std::clamp(static_cast<int>(std::lround(w * f)), 1, w),
                 std::clamp(static_cast<int>(std::lround(h * f)), 1, h));
}

void MakeThumbnail(const BitmapData& frame, CSize sizeThumb, CThumbnail& thumb) {
    thumb.cx = std::max(1, sizeThumb.cx);
    thumb.cy = std::max(1, sizeThumb.cy);
    // White first, so that a frame with nothing to draw leaves a blank thumbnail of the right
    // size.
    thumb.grey.assign(static_cast<std::size_t>(thumb.cx) * static_cast<std::size_t>(thumb.cy),
                      255);
    if (!frame.IsMono() || frame.width <= 0 || frame.height <= 0 || frame.mono.empty())
        return;
    // A thumbnail larger in only one direction goes to Minify.
    if (thumb.cx >= frame.width && thumb.cy >= frame.height)
        Magnify(frame, thumb);
    else
        Minify(frame, thumb);
}

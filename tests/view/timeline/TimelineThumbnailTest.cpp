// Minification of frames into greys: lines stay visible, tones keep their grey, small frames
// are magnified by whole pixels.

#include <gtest/gtest.h>

#include <functional>

#include "raster/CBitmap.h"
#include "view/timeline/TimelineThumbnail.h"

namespace {

// A monochrome frame whose pixel (x, y) is black where black(x, y).
BitmapData Frame(int w, int h, const std::function<bool(int, int)>& black) {
    BitmapData d;
    d.width = w;
    d.height = h;
    d.bitsPixel = 1;
    d.stride = static_cast<int>(MonoStride(w));
    d.mono.assign(static_cast<std::size_t>(d.stride) * h, 0xFF);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (black(x, y))
                d.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
    return d;
}

CThumbnail Thumb(const BitmapData& d, CSize size) {
    CThumbnail t;
    MakeThumbnail(d, size, t);
    return t;
}

}  // namespace

TEST(TimelineThumbnail, SizeKeepsTheAspectAndMagnifiesByWholeFactors) {
    struct Case {
        CSize frame;
        CSize expected;
    } cases[] = {
        {{160, 120}, {64, 48}},    {{1024, 1024}, {48, 48}}, {{8, 8}, {48, 48}},
        {{9, 8}, {54, 48}},        {{20, 30}, {20, 30}},     {{1024, 8}, {192, 2}},
        {{8, 1024}, {1, 48}},      {{100, 50}, {96, 48}},    {{1, 1}, {48, 48}},
    };
    for (const Case& c : cases) {
        const CSize s = ThumbnailSize(c.frame, 48, 192);
        EXPECT_EQ(s.cx, c.expected.cx) << c.frame.cx << "x" << c.frame.cy;
        EXPECT_EQ(s.cy, c.expected.cy) << c.frame.cx << "x" << c.frame.cy;
    }
}

TEST(TimelineThumbnail, OnePixelLinesStayVisibleAtEveryScale) {
    // A 1-pixel line, horizontal and vertical, at odd places; every bin it crosses is at least
    // the line grey, every other bin white.
    for (int scale : {2, 3, 5, 8, 13, 21, 32}) {
        const int n = 48 * scale;
        for (bool bHorz : {true, false}) {
            const int at = n / 3 + 1;
            const BitmapData d =
                Frame(n, n, [&](int x, int y) { return bHorz ? y == at : x == at; });
            const CThumbnail t = Thumb(d, {48, 48});
            const int bin = at / scale;
            for (int i = 0; i < 48; ++i) {
                for (int j = 0; j < 48; ++j) {
                    const int across = bHorz ? i : j;
                    const std::uint8_t g = t.At(j, i);
                    if (across == bin)
                        EXPECT_LE(g, kThumbnailLineGrey) << "scale " << scale;
                    else
                        EXPECT_EQ(g, 255) << "scale " << scale;
                }
            }
        }
    }
}

TEST(TimelineThumbnail, CheckerboardsAndSolidsKeepTheirGrey) {
    struct Case {
        int nScale;
        int nCheck;  // side of the checker squares, in pixels
    } cases[] = {{2, 1}, {4, 1}, {4, 2}, {6, 3}, {8, 1}, {16, 4}, {21, 1}};
    for (const Case& c : cases) {
        const int n = 48 * c.nScale;
        const BitmapData d =
            Frame(n, n, [&](int x, int y) { return ((x / c.nCheck) + (y / c.nCheck)) % 2 == 0; });
        const CThumbnail t = Thumb(d, {48, 48});
        for (int i = 0; i < 48; ++i)
            for (int j = 0; j < 48; ++j)
                EXPECT_NEAR(t.At(j, i), 128, 6) << c.nScale << "/" << c.nCheck;
    }
    const CThumbnail black = Thumb(Frame(100, 75, [](int, int) { return true; }), {64, 48});
    const CThumbnail white = Thumb(Frame(100, 75, [](int, int) { return false; }), {64, 48});
    for (std::uint8_t g : black.grey)
        EXPECT_EQ(g, 0);
    for (std::uint8_t g : white.grey)
        EXPECT_EQ(g, 255);
}

TEST(TimelineThumbnail, SmallFramesAreMagnifiedByWholePixels) {
    // Asymmetric pictures at widths across byte and word boundaries.
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33}) {
        const int h = 5;
        const auto black = [](int x, int y) { return (x * 3 + y * 5) % 7 < 3 || (x == 0 && y == 0); };
        const BitmapData d = Frame(w, h, black);
        const CSize size = ThumbnailSize({w, h}, 48, 192);
        const int k = size.cy / h;
        ASSERT_EQ(size.cx, w * k);
        const CThumbnail t = Thumb(d, size);
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                ASSERT_EQ(t.At(x, y), black(x / k, y / k) ? 0 : 255) << "w " << w;
    }
}

// A thumbnail as wide as its frame but less high (or the other way round) is minified: along
// the reduced side each bin averages its pixels, along the kept side each pixel stays its own.
TEST(TimelineThumbnail, OneSideKeptTheOtherReducedIsAveraged) {
    struct Case {
        CSize frame, thumb;
    } cases[] = {{{30, 100}, {30, 50}}, {{100, 30}, {50, 30}}, {{17, 9}, {17, 3}},
                 {{9, 40}, {3, 40}},    {{16, 16}, {16, 8}}};
    for (const Case& c : cases) {
        const bool bRowsReduced = c.thumb.cy < c.frame.cy;
        const int k = bRowsReduced ? c.frame.cy / c.thumb.cy : c.frame.cx / c.thumb.cx;
        // Lines along the kept side come out black and white as they are; lines across it
        // average to the white share of each bin of k lines (the even lines are black).
        for (bool bAlongKept : {true, false}) {
            const bool bColumns = bRowsReduced == bAlongKept;
            const BitmapData d = Frame(c.frame.cx, c.frame.cy, [&](int x, int y) {
                return (bColumns ? x : y) % 2 == 0;
            });
            const CThumbnail t = Thumb(d, c.thumb);
            ASSERT_EQ(t.cx, c.thumb.cx);
            ASSERT_EQ(t.cy, c.thumb.cy);
            const std::string what = std::to_string(c.frame.cx) + "x" + std::to_string(c.frame.cy) +
                                     (bAlongKept ? ", lines along the kept side" : ", across");
            for (int y = 0; y < t.cy; ++y) {
                for (int x = 0; x < t.cx; ++x) {
                    if (bAlongKept) {
                        ASSERT_EQ(t.At(x, y), (bColumns ? x : y) % 2 == 0 ? 0 : 255) << what;
                    } else {
                        const int nBin = bColumns ? x : y;
                        int nWhite = 0;
                        for (int i = nBin * k; i < (nBin + 1) * k; ++i)
                            nWhite += i % 2;
                        ASSERT_NEAR(t.At(x, y), (255 * nWhite + k / 2) / k, 8)
                            << what << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

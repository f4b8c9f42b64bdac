// The player's layout and its magnified picture.
#include <gtest/gtest.h>

#include <vector>

#include "view/preview/PreviewLayout.h"
#include "view/preview/PreviewPicture.h"

namespace {

TEST(PreviewLayout, Zoom3On160By120) {
    const CPreviewLayout layout =
        ComputePreviewLayout(CSize(160, 120), 3, CSize(1024, 768), CSize(3, 3), 20);
    EXPECT_EQ(layout.rcPicture, CRect(0, 0, 482, 362));
    EXPECT_EQ(layout.rcFrame, CRect(1, 1, 481, 361));
    // The counter's row under the picture moves the bar and the button down by 20.
    EXPECT_EQ(layout.rcCounter, CRect(0, 366, 482, 382));
    EXPECT_EQ(layout.rcProgress, CRect(0, 390, 482, 404));
    EXPECT_EQ(layout.rcClose, CRect(195, 410, 287, 434));  // b = (482 − 92) / 2
    EXPECT_EQ(layout.sizeClient, CSize(482, 442));
    // Outer 488 × 468, centred: ((1024 − 488) / 2, (768 − 468) / 2).
    EXPECT_EQ(layout.rcWindow, CRect(268, 150, 756, 618));
}

TEST(PreviewLayout, NarrowPictureCentresTowardZeroAndABigWindowKeepsItsCorner) {
    // Picture 18 wide: b = (18 − 92) / 2 = −37, truncated toward zero.
    const CPreviewLayout small =
        ComputePreviewLayout(CSize(8, 8), 2, CSize(1024, 768), CSize(0, 0), 0);
    EXPECT_EQ(small.rcClose.left, -37);
    // A window wider than the screen starts at its left edge, caption on the screen.
    const CPreviewLayout big =
        ComputePreviewLayout(CSize(1024, 8), 1, CSize(800, 600), CSize(0, 0), 0);
    EXPECT_EQ(big.rcWindow.left, 0);
}

// The largest magnification up to the zoom at which the whole window fits the free screen.
TEST(PreviewLayout, TheMagnificationFitsTheWindowOnTheScreen) {
    const CSize border(3, 3);
    const int nCaption = 20;
    struct Case {
        CSize frame;
        int nZoom;
        CSize screen;
        int nExpected;
    };
    const Case cases[] = {
        {CSize(160, 120), 2, CSize(1024, 768), 2},      // fits as asked
        {CSize(160, 120), 30, CSize(1024, 768), 5},     // 5·120 + 108 = 708 ≤ 768 < 828
        {CSize(1024, 1024), 4, CSize(1920, 1080), 1},   // 1024 + 108 > 1080: at least 1
        {CSize(1024, 1024), 25, CSize(4096, 2160), 2},  // 2·1024 + 108 = 2156 ≤ 2160
        {CSize(1024, 768), 25, CSize(3840, 2160), 2},   // 2·768 + 108 ≤ 2160 < 3·768 + 108
        {CSize(8, 8), 30, CSize(1024, 768), 30},        // small frames keep the zoom
        {CSize(1000, 10), 3, CSize(1920, 1080), 1},     // the width decides
        {CSize(160, 120), 0, CSize(1024, 768), 1},      // at least 1
        {CSize(160, 120), 3, CSize(100, 100), 1},       // a tiny screen: still 1
    };
    for (const Case& c : cases) {
        const int s = FitPreviewScale(c.frame, c.nZoom, c.screen, border, nCaption);
        EXPECT_EQ(s, c.nExpected) << c.frame.cx << "x" << c.frame.cy << " zoom " << c.nZoom;
        // The window at that scale is inside the screen whenever more than 1 was chosen.
        const CPreviewLayout l = ComputePreviewLayout(c.frame, s, c.screen, border, nCaption);
        if (s > 1) {
            EXPECT_GE(l.rcWindow.left, 0);
            EXPECT_GE(l.rcWindow.top, 0);
            EXPECT_LE(l.rcWindow.right, c.screen.cx);
            EXPECT_LE(l.rcWindow.bottom, c.screen.cy);
            // One more would not fit.
            if (s < c.nZoom) {
                const CPreviewLayout more =
                    ComputePreviewLayout(c.frame, s + 1, c.screen, border, nCaption);
                EXPECT_TRUE(more.rcWindow.Width() > c.screen.cx ||
                            more.rcWindow.Height() > c.screen.cy);
            }
        }
    }
}

TEST(PreviewLayout, CounterShowsTheFrameNumberAndTheCount) {
    EXPECT_EQ(FormatPreviewCounter(2, 12), "3 / 12");
    EXPECT_EQ(FormatPreviewCounter(0, 1), "1 / 1");
}

// An asymmetric 9 × 2 frame (wider than a byte): row 0 is 1 0 1 1 0 0 0 0 1, row 1 all black.
TEST(PreviewPicture, EachFramePixelBecomesAnExactBlock) {
    const int cx = 9, cy = 2, nScale = 3, nStride = 2;
    const BYTE bits[] = {0xB0, 0x80, 0x00, 0x00};
    const int nPitch = cx * nScale + 5;  // spare pixels at each row's end stay untouched
    std::vector<std::uint32_t> dest(static_cast<std::size_t>(nPitch) * cy * nScale, 0x12345678u);
    MagnifyMonoFrame(bits, nStride, cx, cy, nScale, dest.data(), nPitch);
    const int row0[] = {1, 0, 1, 1, 0, 0, 0, 0, 1};
    for (int y = 0; y < cy * nScale; ++y) {
        for (int x = 0; x < nPitch; ++x) {
            const std::uint32_t got = dest[static_cast<std::size_t>(y) * nPitch + x];
            if (x >= cx * nScale) {
                EXPECT_EQ(got, 0x12345678u) << x << "," << y;
                continue;
            }
            const bool bWhite = y < nScale && row0[x / nScale] == 1;
            EXPECT_EQ(got, bWhite ? PREVIEW_WHITE : PREVIEW_BLACK) << x << "," << y;
        }
    }
}

}  // namespace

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
    // The controls' row (five buttons of 30) moves Close down by 26.
    EXPECT_EQ(layout.rcControls, CRect(166, 408, 316, 432));  // (482 − 150) / 2
    EXPECT_EQ(layout.rcClose, CRect(195, 436, 287, 460));     // b = (482 − 92) / 2
    EXPECT_EQ(layout.sizeClient, CSize(482, 468));
    // Outer 488 × 494, centred: ((1024 − 488) / 2, (768 − 494) / 2).
    EXPECT_EQ(layout.rcWindow, CRect(268, 137, 756, 631));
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
        {CSize(160, 120), 30, CSize(1024, 768), 5},     // 5·120 + 134 = 734 ≤ 768 < 854
        {CSize(1024, 1024), 4, CSize(1920, 1080), 1},   // 1024 + 134 > 1080: at least 1
        {CSize(1024, 1024), 25, CSize(4096, 2200), 2},  // 2·1024 + 134 = 2182 ≤ 2200
        {CSize(1024, 768), 25, CSize(3840, 2160), 2},   // 2·768 + 134 ≤ 2160 < 3·768 + 134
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

// When magnification 1 does not fit, the smallest whole divisor that does: the window it makes.
TEST(PreviewLayout, AFrameLargerThanTheScreenIsReducedByTheSmallestDivisorThatFits) {
    const CSize border(3, 3);
    const int nCaption = 20;  // the window's chrome: 8 across, 2 + 6 + 20 + 106 = 134 down
    struct Case {
        CSize frame;
        int nZoom;
        CSize screen;
        CPreviewFit fit;
        CSize window;
        const char* pszReduction;
    };
    const Case cases[] = {
        {{1024, 1024}, 2, {1280, 1024}, {1, 2}, {520, 646}, "1:2"},  // 1024 + 134 > 1024
        {{1024, 1024}, 1, {1920, 1080}, {1, 2}, {520, 646}, "1:2"},
        {{1024, 1024}, 1, {1920, 1200}, {1, 1}, {1032, 1158}, ""},  // fits at 1
        {{1023, 1023}, 1, {1280, 1024}, {1, 2}, {520, 646}, "1:2"},  // rounds up: 512
        {{1000, 10}, 3, {800, 600}, {1, 2}, {508, 139}, "1:2"},      // the width decides
        {{3000, 10}, 1, {1280, 1024}, {1, 3}, {1008, 138}, "1:3"},
        {{160, 120}, 2, {1024, 768}, {2, 1}, {328, 374}, ""},        // magnified as asked
        {{160, 120}, 1, {100, 100}, {1, 1}, {168, 254}, ""},         // no divisor can help
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.cx << "x" << c.frame.cy << " zoom " << c.nZoom
                                        << " on " << c.screen.cx << "x" << c.screen.cy);
        const CPreviewFit fit = FitPreview(c.frame, c.nZoom, c.screen, border, nCaption);
        EXPECT_EQ(fit, c.fit);
        const CPreviewLayout l = ComputePreviewLayout(c.frame, fit, c.screen, border, nCaption);
        EXPECT_EQ(CSize(l.rcWindow.Width(), l.rcWindow.Height()), c.window);
        EXPECT_EQ(FormatPreviewReduction(fit), c.pszReduction);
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

// The player's layout and its magnified picture.
#include <gtest/gtest.h>

#include <vector>

#include "view/PreviewLayout.h"
#include "view/PreviewPicture.h"

namespace {

TEST(PreviewLayout, Zoom3On160By120) {
    const CPreviewLayout layout =
        ComputePreviewLayout(CSize(160, 120), 3, CSize(1024, 768), CSize(3, 3), 20);
    EXPECT_EQ(layout.rcPicture, CRect(0, 0, 482, 362));
    EXPECT_EQ(layout.rcFrame, CRect(1, 1, 481, 361));
    EXPECT_EQ(layout.rcProgress, CRect(0, 370, 482, 384));
    EXPECT_EQ(layout.rcClose, CRect(195, 390, 287, 414));  // b = (482 − 92) / 2
    EXPECT_EQ(layout.sizeClient, CSize(482, 422));
    // Outer 488 × 448, centred: ((1024 − 488) / 2, (768 − 448) / 2).
    EXPECT_EQ(layout.rcWindow, CRect(268, 160, 756, 608));
}

TEST(PreviewLayout, NarrowPictureAndLargeWindowCentreTowardZero) {
    // Picture 18 wide: b = (18 − 92) / 2 = −37, truncated toward zero.
    const CPreviewLayout small =
        ComputePreviewLayout(CSize(8, 8), 2, CSize(1024, 768), CSize(0, 0), 0);
    EXPECT_EQ(small.rcClose.left, -37);
    // A window wider than the screen: (800 − 1027) / 2 = −113.
    const CPreviewLayout big =
        ComputePreviewLayout(CSize(1024, 8), 1, CSize(800, 600), CSize(0, 0), 0);
    EXPECT_EQ(big.rcWindow.left, -113);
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

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/GreyPicture.h"

namespace {

std::string Levels(const CGreyPicture& p) {
    std::string s;
    for (int y = 0; y < p.nHeight; ++y) {
        for (int x = 0; x < p.nWidth; ++x)
            s += std::to_string(p.At(x, y)) + (x + 1 < p.nWidth ? " " : "");
        s += '\n';
    }
    return s;
}

CGreyPicture Picture(int w, int h, const std::vector<int>& levels) {
    CGreyPicture p(w, h);
    for (std::size_t i = 0; i < levels.size(); ++i)
        p.pixels[i] = static_cast<BYTE>(levels[i]);
    return p;
}

}  // namespace

TEST(GreyPicture, LuminanceOfRgbaSeenOverWhite) {
    struct Case {
        BYTE r, g, b, a;
        int nGrey;
    };
    const Case cases[] = {
        {0, 0, 0, 255, 0},    {255, 255, 255, 255, 255}, {128, 128, 128, 255, 128},
        {255, 0, 0, 255, 76}, {0, 255, 0, 255, 150},     {0, 0, 255, 255, 29},
        {0, 0, 0, 0, 255},    // transparent: paper
        {0, 0, 0, 128, 127},  // half-covered black
    };
    for (const Case& c : cases) {
        // Two pixels a row with a padded stride: the second row must be read from the stride.
        const BYTE rows[] = {1, 2, 3, 255, 1, 2, 3, 255, 9, 9, c.r, c.g, c.b, c.a, 0, 0, 0, 255};
        const CGreyPicture p = GreyFromRgba(rows, 2, 2, 10);
        EXPECT_EQ(p.At(0, 1), c.nGrey)
            << int(c.r) << "," << int(c.g) << "," << int(c.b) << " a " << int(c.a);
        EXPECT_EQ(p.At(1, 1), 0);
        EXPECT_EQ(p.At(0, 0), 2);
    }
}

TEST(GreyPicture, PlacementFitsFillsAndStretchesByAreaAveraging) {
    // 4 × 2: a dark left half and a light right half, with a middle column pair.
    const CGreyPicture wide = Picture(4, 2, {0, 40, 200, 255, 0, 40, 200, 255});
    struct Case {
        const char* name;
        CSize size;
        Placement placement;
        const char* levels;
    };
    const Case cases[] = {
        // Halved each way: each output pixel is the mean of a 2 × 2 block.
        {"stretch down", CSize(2, 1), Placement::Stretch, "20 228\n"},
        // Fit into a square: 4 × 2 becomes 4 × 2 in the middle of 4 × 4, white above and below.
        {"fit same width", CSize(4, 4), Placement::Fit,
         "255 255 255 255\n0 40 200 255\n0 40 200 255\n255 255 255 255\n"},
        // Fill a 2 × 2 frame: the middle 2 × 2 of the picture, cropped evenly at both sides.
        {"fill square", CSize(2, 2), Placement::Fill, "40 200\n40 200\n"},
        // Three output pixels over four: the middle one takes half of each middle column.
        {"stretch by thirds", CSize(3, 2), Placement::Stretch, "10 120 241\n10 120 241\n"},
        // Upscaled, each source pixel covers whole output pixels.
        {"stretch up", CSize(8, 1), Placement::Stretch, "0 0 40 40 200 200 255 255\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Levels(PlacePicture(wide, c.size, c.placement)), c.levels) << c.name;
}

TEST(GreyPicture, ExtremeProportionsStayWithinTheFrame) {
    // A 1 × 1000 sliver filled into 10 × 10 reads only its middle; fitted, it is a 1-pixel line.
    CGreyPicture sliver(1, 1000, 0);
    sliver.pixels[500] = 255;
    const CGreyPicture filled = PlacePicture(sliver, CSize(10, 10), Placement::Fill);
    ASSERT_EQ(filled.pixels.size(), 100u);
    const CGreyPicture fitted = PlacePicture(sliver, CSize(10, 10), Placement::Fit);
    ASSERT_EQ(fitted.pixels.size(), 100u);
    for (int y = 0; y < 10; ++y) {
        // Column (10 - 1) / 2 = 4; the one white source pixel is a hundredth of row 5.
        EXPECT_EQ(fitted.At(4, y), y == 5 ? 3 : 0) << y;
        EXPECT_EQ(fitted.At(3, y), 255) << y;
        EXPECT_EQ(fitted.At(5, y), 255) << y;
    }
}

TEST(GreyPicture, ToneAdjustKeepsBlackAndWhiteAndMovesTheMiddle) {
    struct Case {
        CToneAdjust adjust;
        int nIn, nOut;
    };
    const Case cases[] = {
        {{2.0, 0}, 0, 0},      {{2.0, 0}, 255, 255}, {{2.0, 0}, 64, 128},
        {{0.5, 0}, 128, 64},   {{1.0, 50}, 64, 0},   {{1.0, 50}, 160, 193},
        {{1.0, -100}, 0, 128}, {{1.0, 100}, 127, 0}, {{1.0, 100}, 128, 255},
    };
    for (const Case& c : cases) {
        CGreyPicture p(1, 1, static_cast<BYTE>(c.nIn));
        ApplyToneAdjust(p, c.adjust);
        EXPECT_EQ(p.At(0, 0), c.nOut)
            << "gamma " << c.adjust.dGamma << " contrast " << c.adjust.nContrast << " of " << c.nIn;
    }
}

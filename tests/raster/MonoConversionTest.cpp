#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "raster/Dither.h"
#include "raster/MonoConversion.h"

namespace {

CGreyPicture Picture(int w, int h, const std::vector<int>& levels) {
    CGreyPicture p(w, h);
    for (std::size_t i = 0; i < levels.size(); ++i)
        p.pixels[i] = static_cast<BYTE>(levels[i]);
    return p;
}

CGreyPicture Flat(int w, int h, int level) {
    return CGreyPicture(w, h, static_cast<BYTE>(level));
}

// Frame bits as rows of '#' (black) and '.' (white).
std::string Rows(const std::vector<BYTE>& bits, int w, int h) {
    const int nStride = 2 * ((w + 15) / 16);
    std::string s;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            s += (bits[static_cast<std::size_t>(y * nStride + x / 8)] >> (7 - x % 8)) & 1 ? '.'
                                                                                          : '#';
        s += '\n';
    }
    return s;
}

struct Share {
    int dx, dy, n;
};

// Error diffusion as the textbook writes it, over a whole 2-D table of accumulated error in
// 1/denominator levels: each pixel takes its grey plus its error rounded to a whole level, kept
// in 0 … 255, becomes white from 128 on and hands its error on in the given shares.
std::string DiffuseReference(const CGreyPicture& g, const std::vector<Share>& shares, int nDen) {
    std::vector<std::vector<long>> err(static_cast<std::size_t>(g.nHeight),
                                       std::vector<long>(static_cast<std::size_t>(g.nWidth), 0));
    std::string s;
    for (int y = 0; y < g.nHeight; ++y) {
        for (int x = 0; x < g.nWidth; ++x) {
            const double dCarried = std::floor((err[y][x] + nDen / 2.0) / nDen);
            const int v = std::min(255, std::max(0, g.At(x, y) + static_cast<int>(dCarried)));
            const bool bWhite = v >= 128;
            const int e = v - (bWhite ? 255 : 0);
            for (const Share& sh : shares) {
                const int nx = x + sh.dx, ny = y + sh.dy;
                if (nx >= 0 && nx < g.nWidth && ny < g.nHeight)
                    err[ny][nx] += static_cast<long>(sh.n) * e;
            }
            s += bWhite ? '.' : '#';
        }
        s += '\n';
    }
    return s;
}

const std::vector<Share> kFloydSteinberg = {{1, 0, 7}, {-1, 1, 3}, {0, 1, 5}, {1, 1, 1}};
const std::vector<Share> kAtkinson = {{1, 0, 1}, {2, 0, 1}, {-1, 1, 1},
                                      {0, 1, 1}, {1, 1, 1}, {0, 2, 1}};

std::vector<int> Ramp16() {
    std::vector<int> v;
    for (int x = 0; x < 16; ++x)
        v.push_back(x * 17);
    return v;
}

}  // namespace

TEST(MonoConversion, ErrorDiffusionMatchesTheTextbookOnSmallPictures) {
    struct Case {
        const char* name;
        CGreyPicture grey;
    };
    // A ramp in one row, a mid-grey square, and widths that end inside a byte and a word.
    std::vector<int> noise;
    for (int i = 0; i < 17 * 9; ++i)
        noise.push_back((i * 97 + 31) % 256);
    const Case cases[] = {
        {"16x1 ramp", Picture(16, 1, Ramp16())},
        {"4x4 mid-grey", Flat(4, 4, 128)},
        {"9x3 grey 100", Flat(9, 3, 100)},
        {"17x9 noise", Picture(17, 9, noise)},
    };
    for (const Case& c : cases) {
        const int w = c.grey.nWidth, h = c.grey.nHeight;
        EXPECT_EQ(Rows(GreyToMono(c.grey, DitherMethod::FloydSteinberg), w, h),
                  DiffuseReference(c.grey, kFloydSteinberg, 16))
            << "Floyd-Steinberg, " << c.name;
        EXPECT_EQ(Rows(GreyToMono(c.grey, DitherMethod::Atkinson), w, h),
                  DiffuseReference(c.grey, kAtkinson, 8))
            << "Atkinson, " << c.name;
    }
    // What the references themselves give, so that both cannot drift together.
    EXPECT_EQ(DiffuseReference(Picture(16, 1, Ramp16()), kFloydSteinberg, 16),
              "#####.#.#.......\n");
    EXPECT_EQ(DiffuseReference(Flat(4, 4, 128), kFloydSteinberg, 16), ".#.#\n#.#.\n.#.#\n#.#.\n");
}

TEST(MonoConversion, OrderedGivesEachFlatGreyItsTonePattern) {
    for (int g : {0, 1, 16, 64, 127, 128, 200, 250, 254, 255}) {
        // 19 × 11: the tile repeats from the picture's origin across byte boundaries.
        const std::string rows = Rows(GreyToMono(Flat(19, 11, g), DitherMethod::Ordered), 19, 11);
        const auto tile = dither::PatternOfGrey(g);
        std::string expected;
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 19; ++x)
                expected += (tile[static_cast<std::size_t>(y % 8)] >> (7 - x % 8)) & 1 ? '.' : '#';
            expected += '\n';
        }
        EXPECT_EQ(rows, expected) << "grey " << g;
    }
}

TEST(MonoConversion, ThresholdMakesBlackBelowTheLevel) {
    const CGreyPicture ramp = Picture(16, 1, Ramp16());  // 0, 17, … 255
    struct Case {
        int nLevel;
        const char* row;
    };
    const Case cases[] = {
        {0, "................\n"},    // nothing is below 0
        {128, "########........\n"},  // 119 black, 136 white
        {136, "########........\n"},  // exactly the level is white
        {137, "#########.......\n"}, {255, "###############.\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(GreyToMono(ramp, DitherMethod::Threshold, c.nLevel), 16, 1), c.row)
            << "level " << c.nLevel;
}

TEST(MonoConversion, PaddingBitsAreWhiteForEveryWidth) {
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33}) {
        for (DitherMethod m : {DitherMethod::Threshold, DitherMethod::Ordered,
                               DitherMethod::FloydSteinberg, DitherMethod::Atkinson}) {
            const std::vector<BYTE> bits = GreyToMono(Flat(w, 2, 0), m);
            const int nStride = 2 * ((w + 15) / 16);
            ASSERT_EQ(bits.size(), static_cast<std::size_t>(nStride * 2));
            for (int y = 0; y < 2; ++y) {
                for (int x = 0; x < nStride * 8; ++x) {
                    const int bit =
                        (bits[static_cast<std::size_t>(y * nStride + x / 8)] >> (7 - x % 8)) & 1;
                    EXPECT_EQ(bit, x < w ? 0 : 1) << "width " << w << " x " << x;
                }
            }
        }
    }
}

TEST(MonoConversion, ConvertPicturePlacesAdjustsAndConverts) {
    // A 2 × 1 picture, black then white, fitted into 4 × 4: it scales to 4 × 2 in the middle.
    const CGreyPicture pair = Picture(2, 1, {0, 255});
    CPictureConversion fit;
    EXPECT_EQ(Rows(ConvertPicture(pair, CSize(4, 4), fit), 4, 4), "....\n##..\n##..\n....\n");
    CPictureConversion stretch;
    stretch.placement = Placement::Stretch;
    EXPECT_EQ(Rows(ConvertPicture(pair, CSize(4, 2), stretch), 4, 2), "##..\n##..\n");
    // Gamma lightens a dark grey past the level; contrast 100 is a step at mid-grey.
    CPictureConversion light;
    light.tones.dGamma = 2.0;  // 100 → 160
    EXPECT_EQ(Rows(ConvertPicture(Flat(3, 1, 100), CSize(3, 1), light), 3, 1), "...\n");
    CPictureConversion hard;
    hard.tones.nContrast = 100;
    hard.nLevel = 20;  // everything but 0 would be white without the contrast
    EXPECT_EQ(Rows(ConvertPicture(Picture(3, 1, {30, 127, 129}), CSize(3, 1), hard), 3, 1),
              "##.\n");
}

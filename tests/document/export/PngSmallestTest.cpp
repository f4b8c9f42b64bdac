// The smallest PNG choice: on pictures of the kinds people draw and import, files no larger than
// optipng -o2 makes of the fast export's, and the same pixels as Pillow reads them.

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ExportTestSupport.h"
#include "document/export/PngSeries.h"
#include "document/export/PngWriter.h"
#include "document/export/SpriteSheet.h"
#include "document/gif/GifTestSupport.h"
#include "document/io/Archive.h"

namespace {

using namespace exporttest;

const std::string kOptipng = reftools::FindOnPath("optipng");

// The width is no multiple of 8, so every row ends in unused bits.
constexpr int kWidth = 203;
constexpr int kHeight = 97;

struct Fixture {
    const char* name;
    int (*pixel)(int x, int y);  // 1 white, 0 black
};

int Noise(int x, int y) {
    std::mt19937 rng(static_cast<unsigned>(y * kWidth + x) * 2654435761u);
    return static_cast<int>(rng() >> 31);
}

// Strokes a pen would make: circles and slanted lines, black on white.
int LineArt(int x, int y) {
    const double dx = x - 100.0, dy = y - 48.0;
    const double r = std::sqrt(dx * dx + dy * dy);
    const bool bRing = std::fabs(r - 40) < 1.2 || std::fabs(r - 22) < 0.8;
    const bool bLine = (x + 2 * y) % 57 == 0 || (3 * x - y + 400) % 91 < 2;
    return bRing || bLine ? 0 : 1;
}

int Blank(int, int) {
    return 1;
}

// A grey ramp through a 4 x 4 Bayer matrix, as the ordered import makes tones.
int DitherTone(int x, int y) {
    static constexpr int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9},
                                         {15, 7, 13, 5}};
    const int nGrey = x * 255 / (kWidth - 1);
    return nGrey * 16 / 256 > kBayer[y % 4][x % 4] ? 1 : 0;
}

constexpr Fixture kFixtures[] = {
    {"noise", Noise}, {"line art", LineArt}, {"blank", Blank}, {"dither tone", DitherTone}};

void MakeFixtureDoc(CKalvettoDoc& doc) {
    giftest::MakeDoc(doc, kWidth, kHeight, static_cast<int>(std::size(kFixtures)));
    for (std::size_t i = 0; i < std::size(kFixtures); ++i) {
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                giftest::SetPixel(doc, static_cast<int>(i), x, y, kFixtures[i].pixel(x, y));
        }
    }
}

class PngSmallest : public ScratchFolder {};

TEST_F(PngSmallest, NoLargerThanOptipngMakesItWithTheSamePixels) {
    REQUIRE_REFERENCE(HavePillow(), "Python with Pillow");
    REQUIRE_REFERENCE(!kOptipng.empty(), "optipng");
    CKalvettoDoc doc;
    MakeFixtureDoc(doc);
    ExportPngSeries(doc, Path("fast.png"));
    ExportPngSeries(doc, Path("best.png"), {}, 2, BackdropUse::Include, PngCompression::Best);
    for (std::size_t i = 0; i < std::size(kFixtures); ++i) {
        const int n = static_cast<int>(i);
        const std::string fast = GetPngSeriesFileName(Path("fast"), n);
        const std::string best = GetPngSeriesFileName(Path("best"), n);
        const std::string opt = GetPngSeriesFileName(Path("opt"), n);
        ASSERT_EQ(RunCommand(kOptipng + " -quiet -o2 -out '" + opt + "' '" + fast + "'"), 0);
        const auto nBest = fs::file_size(best);
        EXPECT_LE(nBest, fs::file_size(opt)) << kFixtures[i].name;
        EXPECT_LE(nBest, fs::file_size(fast)) << kFixtures[i].name;
        EXPECT_EQ(PillowPixels(best), ExpectedPixels(doc, n, "1")) << kFixtures[i].name;
    }
}

// The sheet goes through the same writer: its smallest form shows the fast one's pixels.
TEST_F(PngSmallest, TheSheetKeepsItsPixels) {
    REQUIRE_REFERENCE(HavePillow(), "Python with Pillow");
    CKalvettoDoc doc;
    MakeFixtureDoc(doc);
    ExportSpriteSheet(doc, Path("fast.png"), 2, {}, BackdropUse::Include, 3);
    ExportSpriteSheet(doc, Path("best.png"), 2, {}, BackdropUse::Include, 3, PngCompression::Best);
    const std::string pixels = PillowPixels(Path("fast.png"));
    ASSERT_NE(pixels, "pillow failed");
    EXPECT_EQ(PillowPixels(Path("best.png")), pixels);
    EXPECT_LT(fs::file_size(Path("best.png")), fs::file_size(Path("fast.png")));
}

TEST(PngSmallestWriter, RefusesAPictureWithoutPixels) {
    std::vector<BYTE> sink;
    CArchive ar(sink);
    const BYTE bits[2] = {};
    EXPECT_THROW(WriteMonoPng(ar, bits, CSize(0, 1), 2, PngCompression::Best), CArchiveException);
    EXPECT_THROW(WriteMonoPng(ar, bits, CSize(3, 0), 2, PngCompression::Best), CArchiveException);
    EXPECT_TRUE(sink.empty());
}

}  // namespace

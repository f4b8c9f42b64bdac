// The command line's PNG reader: every colour type and depth as grey levels over white, and the
// damaged or oversized files it refuses with their name.

#include <gtest/gtest.h>

#include <spng.h>

#include <string>
#include <vector>

#include "document/import/PngReader.h"
#include "document/PngTestSupport.h"

using pngtest::EncodePng;

namespace {

// Each level is followed by a space, the last one too, so the expected strings in the case tables
// must end in a space: pixels 0, 128, 255 give "0 128 255 ".
std::string Levels(const CGreyPicture& p) {
    std::string s;
    for (BYTE b : p.pixels)
        s += std::to_string(b) + " ";
    return s;
}

// The checksum a PNG chunk carries, worked out bit by bit without a table: the register starts as
// all ones and is inverted at the end. A test can thus change a header and still give it a
// matching checksum.
std::uint32_t Crc32(const BYTE* p, std::size_t n) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied only for a set bit, without a branch.
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    return ~c;
}

// Overwrites four bytes in place, highest first, as PNG stores its numbers: 65535 becomes 00 00 FF
// FF. The vector must already reach at + 4; nothing is grown or checked.
void PutBE32(std::vector<BYTE>& d, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        d[at + k] = static_cast<BYTE>(v >> (24 - 8 * k));
}

}  // namespace

TEST(PngReader, EveryColourTypeAndDepthReadsAsGreyOverWhite) {
    spng_plte plte{};
    plte.n_entries = 3;
    // The palette is black, red and white. Transparency comes from the separate alpha list below,
    // where only entry 2 is fully transparent.
    plte.entries[0] = {0, 0, 0, 0};
    plte.entries[1] = {255, 0, 0, 0};
    plte.entries[2] = {255, 255, 255, 0};
    spng_trns trns{};
    trns.n_type3_entries = 3;
    trns.type3_alpha[0] = 255;
    trns.type3_alpha[1] = 255;
    trns.type3_alpha[2] = 0;
    struct Case {
        const char* name;
        int nType, nDepth;
        std::vector<BYTE> rows;  // 3 × 1
        const char* levels;
        const spng_plte* pPlte = nullptr;
        const spng_trns* pTrns = nullptr;
    };
    // Colours are weighted, not averaged: pure red, green and blue give 76, 150 and 29. Alpha
    // blends towards white, so black at alpha 128 gives 255 - 128 = 127, and alpha 0 gives 255
    // whatever the colour. The 1-bit row is read from the top bit down: 1, 0, 1.
    const Case cases[] = {
        {"grey 1-bit", SPNG_COLOR_TYPE_GRAYSCALE, 1, {0b10100000}, "255 0 255 "},
        {"grey 8-bit", SPNG_COLOR_TYPE_GRAYSCALE, 8, {0, 128, 255}, "0 128 255 "},
        // Samples in host order for the encoder: 0x8000 is mid-grey.
        {"grey 16-bit",
         SPNG_COLOR_TYPE_GRAYSCALE,
         16,
         {0, 0, 0x00, 0x80, 0xFF, 0xFF},
         "0 128 255 "},
        {"grey and alpha",
         SPNG_COLOR_TYPE_GRAYSCALE_ALPHA,
         8,
         {0, 255, 0, 0, 0, 128},
         "0 255 127 "},
        {"RGB", SPNG_COLOR_TYPE_TRUECOLOR, 8, {255, 0, 0, 0, 255, 0, 0, 0, 255}, "76 150 29 "},
        {"RGBA",
         SPNG_COLOR_TYPE_TRUECOLOR_ALPHA,
         8,
         {255, 0, 0, 255, 0, 0, 0, 0, 9, 9, 9, 255},
         "76 255 9 "},
        {"palette with transparency",
         SPNG_COLOR_TYPE_INDEXED,
         8,
         {0, 1, 2},
         "0 76 255 ",
         &plte,
         &trns},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> png = EncodePng(3, 1, c.nType, c.nDepth, c.rows, c.pPlte, c.pTrns);
        const CGreyPicture p = ReadPngPicture(png, 100, "case.png");
        EXPECT_EQ(p.nWidth, 3) << c.name;
        EXPECT_EQ(p.nHeight, 1) << c.name;
        EXPECT_EQ(Levels(p), c.levels) << c.name;
    }
}

TEST(PngReader, DamagedOrOversizedFilesAreRefusedWithTheirName) {
    const std::vector<BYTE> good =
        EncodePng(4, 2, SPNG_COLOR_TYPE_GRAYSCALE, 8, std::vector<BYTE>(8, 200));
    // IHDR declaring 65535 × 65535 with a correct checksum, and nothing after it.
    std::vector<BYTE> huge(good.begin(), good.begin() + 33);
    // The 8-byte signature is followed by the IHDR chunk: length at 8, type at 12, width at 16,
    // height at 20, checksum at 29, ending at 33.
    PutBE32(huge, 16, 65535);
    PutBE32(huge, 20, 65535);
    // The checksum covers the type and the 13 data bytes, 17 from offset 12, so it must be
    // computed after both sizes are written. Otherwise the file would be refused for its checksum
    // and the size bound would go untested.
    PutBE32(huge, 29, Crc32(huge.data() + 12, 17));
    std::vector<BYTE> badCrc = good;
    badCrc[30] ^= 1;
    // The chunk after IHDR is the image data: its checksum damaged, or the chunk left out.
    ASSERT_EQ(std::string(good.begin() + 37, good.begin() + 41), "IDAT");
    // A chunk is its data plus 12 bytes of length, type and checksum. Only the low two bytes of
    // the length, at 35 and 36, are used, which is enough for a picture of eight pixels.
    const std::size_t nIdatEnd = 33 + 12 + (std::size_t{good[35]} << 8 | good[36]);
    std::vector<BYTE> badIdatCrc = good;
    // The last byte before the chunk's end belongs to its checksum, so the compressed data itself
    // stays intact.
    badIdatCrc[nIdatEnd - 1] ^= 1;
    std::vector<BYTE> noIdat = good;
    noIdat.erase(noIdat.begin() + 33, noIdat.begin() + static_cast<std::ptrdiff_t>(nIdatEnd));
    struct Case {
        const char* name;
        std::vector<BYTE> data;
        std::uint64_t nMaxPixels;
        const char* pszWhy;
    };
    // Each reason must match its own damage. 65535 × 65535 is about 4.29 billion pixels, above the
    // bound of 2^30, and the 4 × 2 picture has 8 pixels against a bound of 7.
    const Case cases[] = {
        {"empty", {}, 100, "Cannot read"},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}, 100,
         "it is a GIF picture, not a PNG"},
        {"no image data", noIdat, 100, "the image data, IDAT, must come before IEND"},
        {"damaged image data checksum", badIdatCrc, 100, "checksum is wrong"},
        {"cut after the header", std::vector<BYTE>(good.begin(), good.begin() + 40), 100,
         "Cannot read"},
        // Into the pixel data: its checksum and last bytes are gone.
        {"cut in the pixel data", std::vector<BYTE>(good.begin(), good.end() - 20), 100,
         "Cannot read"},
        {"damaged header checksum", badCrc, 100, "checksum is wrong"},
        {"65535 x 65535 in 33 bytes", huge, std::uint64_t{1} << 30, "too large"},
        {"over the bound", good, 7, "too large"},
    };
    // A picture that reads without an exception is a failure too, hence ADD_FAILURE after the
    // call; it lets the remaining cases run.
    for (const Case& c : cases) {
        try {
            ReadPngPicture(c.data, c.nMaxPixels, "bad.png");
            ADD_FAILURE() << c.name << " was read";
        } catch (const CPictureReadError& e) {
            const std::string strWhat = e.what();
            EXPECT_NE(strWhat.find("\"bad.png\""), std::string::npos) << c.name << ": " << strWhat;
            EXPECT_NE(strWhat.find(c.pszWhy), std::string::npos) << c.name << ": " << strWhat;
        }
    }
    // The bound is inclusive: 8 pixels pass a bound of 8. This also shows that the undamaged
    // bytes, from which the bad files were made, can be read.
    EXPECT_EQ(ReadPngPicture(good, 8, "good.png").nWidth, 4);
}

// A transparent colour of every colour type, chosen dark so that a reader ignoring it shows it
// (a white one would pass unseen), and levels on either side of mid-grey kept exactly.
TEST(PngReader, TransparentColoursOfEveryTypeAreSeenOverWhite) {
    spng_trns blackGrey{};  // grey 0 transparent
    spng_trns darkRgb8{};
    darkRgb8.red = 10;
    darkRgb8.green = 20;
    darkRgb8.blue = 30;
    // All three low bytes are zero, so a pixel differing only in a low byte tells a full 16-bit
    // comparison from one of the high bytes alone.
    spng_trns darkRgb16{};
    darkRgb16.red = 0x1000;
    darkRgb16.green = 0x2000;
    darkRgb16.blue = 0x3000;
    spng_plte plte{};
    plte.n_entries = 4;
    plte.entries[0] = {0, 0, 0, 0};
    plte.entries[1] = {127, 127, 127, 0};
    plte.entries[2] = {128, 128, 128, 0};
    plte.entries[3] = {255, 0, 0, 0};
    spng_trns paletteAlpha{};
    paletteAlpha.n_type3_entries = 4;
    paletteAlpha.type3_alpha[0] = 0;    // black, transparent
    paletteAlpha.type3_alpha[1] = 255;
    paletteAlpha.type3_alpha[2] = 255;
    paletteAlpha.type3_alpha[3] = 128;  // red half over white: (76·128 + 255·127) / 255
    struct Case {
        const char* name;
        int nType, nDepth;
        std::vector<BYTE> rows;  // 4 × 1; 16-bit samples in host order for the encoder
        const char* levels;
        const spng_trns* pTrns;
        const spng_plte* pPlte = nullptr;
    };
    // The last RGB pixels miss the transparent colour by one in blue and must stay opaque: 10, 20,
    // 31 gives 18, and 0x1000, 0x2000, 0x3001 gives 29. The pixels between sit close to mid-grey,
    // where the weights decide: 128, 128, 127 rounds to 128, but 128, 127, 128 to 127.
    const Case cases[] = {
        {"grey 1-bit", SPNG_COLOR_TYPE_GRAYSCALE, 1, {0b01000000}, "255 255 255 255 ", &blackGrey},
        {"grey 8-bit", SPNG_COLOR_TYPE_GRAYSCALE, 8, {0, 127, 128, 0}, "255 127 128 255 ",
         &blackGrey},
        {"grey 16-bit",
         SPNG_COLOR_TYPE_GRAYSCALE,
         16,
         {0, 0, 0x00, 0x80, 0xFF, 0x7F, 0, 0},
         "255 128 127 255 ",
         &blackGrey},
        {"RGB 8-bit",
         SPNG_COLOR_TYPE_TRUECOLOR,
         8,
         {10, 20, 30, 128, 128, 127, 128, 127, 128, 10, 20, 31},
         "255 128 127 18 ",
         &darkRgb8},
        {"RGB 16-bit",
         SPNG_COLOR_TYPE_TRUECOLOR,
         16,
         {0x00, 0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x80, 0x00, 0x80, 0x00, 0x7F,
          0x00, 0x80, 0x00, 0x7F, 0x00, 0x80, 0x00, 0x10, 0x00, 0x20, 0x01, 0x30},
         "255 128 127 29 ",
         &darkRgb16},
        {"palette", SPNG_COLOR_TYPE_INDEXED, 8, {0, 1, 2, 3}, "255 127 128 165 ", &paletteAlpha,
         &plte},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> png = EncodePng(4, 1, c.nType, c.nDepth, c.rows, c.pPlte, c.pTrns);
        const CGreyPicture p = ReadPngPicture(png, 100, "case.png");
        EXPECT_EQ(Levels(p), c.levels) << c.name;
    }
}

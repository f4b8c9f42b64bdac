// The BMP series: names, headers, bottom-up rows and row filler; and the pixel functions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/io/ArchiveFile.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/export/PixelFunctions.h"
#include "document/gif/GifTestSupport.h"
#include "support/ScratchFolder.h"

namespace {

using namespace giftest;
namespace fs = std::filesystem;

// Exports small documents as numbered 24-bit BMP files and reads them back byte by byte, with the
// header offsets and the row padding worked out here. The fixture supplies the scratch folder and
// the little-endian readers; these do not check the buffer's length, so a test asserts the file's
// size before it reads fields or rows. The naming functions are tested on strings alone, and the
// mono and 24-bit pixel functions on buffers filled in the test.
class BmpSeries : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    static std::vector<BYTE> ReadAll(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty vector, which the callers' size checks then
        // report.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static unsigned U32(const std::vector<BYTE>& b, std::size_t o) {
        // The top byte is made unsigned before its shift: 0x80 or more shifted by 24 would not fit
        // in an int.
        return b[o] | b[o + 1] << 8 | b[o + 2] << 16 | static_cast<unsigned>(b[o + 3]) << 24;
    }
    static unsigned U16(const std::vector<BYTE>& b, std::size_t o) { return b[o] | b[o + 1] << 8; }
    testsupport::ScratchFolder m_dir;
};

TEST(BmpSeriesNames, TheBaseIsThePathLessTheExtensionOfItsLastComponent) {
    // Only a dot inside the last component starts an extension: the one in anim.d stays, and so
    // does the one that begins .hidden.
    const std::pair<const char*, const char*> cases[] = {
        {"/home/u/anim/walk.bmp", "/home/u/anim/walk"},
        {"/home/u/anim.d/walk", "/home/u/anim.d/walk"},
        {"walk", "walk"},
        {"walk.tar.bmp", "walk.tar"},
        {"/home/u/.hidden", "/home/u/.hidden"},
        {"./walk.", "./walk"},
    };
    for (const auto& [path, base] : cases) {
        EXPECT_EQ(GetBmpSeriesBaseName(path), base) << path;
    }
    // Four digits are the least width, not the most: 37 becomes 0037, while 12345 keeps its five
    // digits.
    EXPECT_EQ(GetBmpSeriesFileName("/a/walk", 0), "/a/walk0000.bmp");
    EXPECT_EQ(GetBmpSeriesFileName("/a/walk", 37), "/a/walk0037.bmp");
    EXPECT_EQ(GetBmpSeriesFileName("/a/walk", 12345), "/a/walk12345.bmp");
}

TEST_F(BmpSeries, EachFrameIsOneFileWithTheHeadersAndBottomUpRows) {
    CKalvettoDoc doc;
    MakeDoc(doc, 160, 120, 3);
    SetPixel(doc, 1, 0, 0, 0);      // top left
    SetPixel(doc, 1, 159, 119, 0);  // bottom right
    doc.ExportBmpSeries(Path("walk.bmp"));
    for (int i = 0; i < 3; ++i) {
        const std::vector<BYTE> b = ReadAll(Path("walk000" + std::to_string(i) + ".bmp"));
        // A row is 160 * 3 = 480 bytes, already a multiple of four, so 120 rows take 57600 bytes
        // behind 54 bytes of headers.
        ASSERT_EQ(b.size(), 54u + 57600u);
        EXPECT_EQ(U16(b, 0), 0x4D42u);
        EXPECT_EQ(U32(b, 2), 57654u);
        EXPECT_EQ(U32(b, 6), 0u);
        EXPECT_EQ(U32(b, 10), 54u);
        EXPECT_EQ(U32(b, 14), 40u);
        EXPECT_EQ(U32(b, 18), 160u);
        // A positive height tells a reader that the rows run from the bottom up.
        EXPECT_EQ(U32(b, 22), 120u);
        EXPECT_EQ(U16(b, 26), 1u);
        EXPECT_EQ(U16(b, 28), 24u);
        EXPECT_EQ(U32(b, 30), 0u);
        EXPECT_EQ(U32(b, 34), 57600u);
        EXPECT_EQ(U32(b, 38), 3780u);
        EXPECT_EQ(U32(b, 42), 3780u);
        EXPECT_EQ(U32(b, 46), 0u);
        EXPECT_EQ(U32(b, 50), 0u);
    }
    const std::vector<BYTE> b = ReadAll(Path("walk0001.bmp"));
    const BYTE* pPixels = b.data() + 54;
    EXPECT_EQ(GetPixel24(pPixels, 160, 120, 0, 119), 0u);         // top row is stored last
    EXPECT_EQ(GetPixel24(pPixels, 160, 120, 159, 0), 0u);         // bottom row first
    EXPECT_EQ(GetPixel24(pPixels, 160, 120, 1, 119), 0xFFFFFFu);  // white elsewhere
    EXPECT_EQ(GetPixel24(pPixels, 160, 120, 159, 119), 0xFFFFFFu);
    EXPECT_FALSE(fs::exists(Path("walk0003.bmp")));
}

TEST_F(BmpSeries, OddWidthsExportEveryPixelAndZeroFiller) {
    // The first four widths need 1, 2, 3 and 0 filler bytes a row, which covers every remainder.
    for (int w : {1, 2, 3, 4, 10, 100, 105}) {
        const int h = 12;
        CKalvettoDoc doc;
        MakeDoc(doc, w, h, 1);
        Draw(doc, 0, 2);
        const std::string base = "w" + std::to_string(w);
        doc.ExportBmpSeries(Path(base));
        const std::vector<BYTE> b = ReadAll(Path(base + "0000.bmp"));
        // Rounds up to four bytes: width 10 has 30 bytes of pixels, and (30 + 3) / 4 * 4 = 32.
        const std::size_t nRow = (static_cast<std::size_t>(w) * 3 + 3) / 4 * 4;
        ASSERT_EQ(b.size(), 54 + nRow * h) << w;
        for (int y = 0; y < h; ++y) {
            const BYTE* pRow = b.data() + 54 + (h - 1 - y) * nRow;
            for (int x = 0; x < w; ++x) {
                const BYTE want = Pixel(doc, 0, x, y) ? 0xFF : 0x00;
                ASSERT_EQ(pRow[3 * x], want) << w << ": " << x << ", " << y;
                ASSERT_EQ(pRow[3 * x + 1], want);
                ASSERT_EQ(pRow[3 * x + 2], want);
            }
            for (std::size_t i = 3 * static_cast<std::size_t>(w); i < nRow; ++i) {
                ASSERT_EQ(pRow[i], 0) << "filler, width " << w;
            }
        }
    }
}

TEST_F(BmpSeries, AMemberThatCannotBeReplacedIsNamedBeforeAnythingIsWritten) {
    CKalvettoDoc doc;
    MakeDoc(doc, 16, 16, 3);
    fs::create_directory(Path("walk0001.bmp"));  // cannot be replaced by a file
    try {
        doc.ExportBmpSeries(Path("walk.bmp"));
        FAIL() << "no failure reported";
    } catch (const CFileException& e) {
        EXPECT_NE(std::string(e.what()).find("walk0001.bmp"), std::string::npos) << e.what();
    }
    // An export that met the folder only on reaching frame 1 would have left walk0000.bmp here as
    // well.
    EXPECT_EQ(m_dir.Names(), std::vector<std::string>{"walk0001.bmp"});
}

TEST(PixelFunctions, MonoPixelsFollowTheFramePixelLayout) {
    for (int w : {1, 7, 8, 9, 15, 16, 17, 33}) {
        // Mono rows are padded to 16 bits: width 17 gives (17 + 15) / 16 * 2 = 4 bytes.
        const std::size_t nStride = static_cast<std::size_t>((w + 15) / 16) * 2;
        std::vector<BYTE> bits(nStride * 3, 0);
        SetMonoPixel(bits.data(), w, 3, w - 1, 2, 1);
        SetMonoPixel(bits.data(), w, 3, 0, 1, 1);
        // The leftmost pixel is the highest bit: at width 9, x = 8 is 0x80 in the row's second
        // byte.
        EXPECT_EQ(bits[2 * nStride + (w - 1) / 8], 0x80 >> ((w - 1) % 8)) << w;
        EXPECT_EQ(bits[nStride], 0x80) << w;
        EXPECT_EQ(GetMonoPixel(bits.data(), w, 3, w - 1, 2), 1);
        // At width 1 the last pixel is also the first, so this reads the one set above.
        EXPECT_EQ(GetMonoPixel(bits.data(), w, 3, 0, 2), w == 1 ? 1 : 0);
        SetMonoPixel(bits.data(), w, 3, w - 1, 2, 0);
        EXPECT_EQ(GetMonoPixel(bits.data(), w, 3, w - 1, 2), 0);
        EXPECT_EQ(GetMonoPixel(bits.data(), w, 3, 0, 1), 1);
    }
}

TEST(PixelFunctions, Pixel24RowsArePaddedToFourBytes) {
    // Width 5: 15 bytes of pixels and 1 filler byte a row.
    std::vector<BYTE> bits(16 * 2, 0xEE);
    // Pixel 4 starts at byte 4 * 3 = 12 of its row, and row 1 starts at byte 16.
    SetPixel24(bits.data(), 5, 2, 4, 1, 0x123456);
    EXPECT_EQ(bits[16 + 12], 0x56);  // blue
    EXPECT_EQ(bits[16 + 13], 0x34);  // green
    EXPECT_EQ(bits[16 + 14], 0x12);  // red
    EXPECT_EQ(bits[16 + 15], 0xEE);  // filler untouched
    EXPECT_EQ(GetPixel24(bits.data(), 5, 2, 4, 1), 0x123456u);
    EXPECT_EQ(GetPixel24(bits.data(), 5, 2, 0, 0), 0xEEEEEEu);
    SetPixel24(bits.data(), 5, 2, 0, 0, 0xFF000000u | 0xABCDEF);  // bits above 23 are not stored
    EXPECT_EQ(GetPixel24(bits.data(), 5, 2, 0, 0), 0xABCDEFu);
    // Byte 3 belongs to the next pixel, so a fourth colour byte stored by mistake would show here.
    EXPECT_EQ(bits[3], 0xEE);
}

}  // namespace

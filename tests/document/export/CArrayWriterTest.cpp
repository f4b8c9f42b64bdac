// The C header for small displays, compiled by the system's C compiler: its sizes, durations
// and bytes against a packing written here from the pixels.

#include <gtest/gtest.h>

#include <cstdio>

#include "ExportTestSupport.h"
#include "document/gif/GifTestSupport.h"
#include "document/export/CArrayWriter.h"

namespace {

using namespace exporttest;

class CArray : public ScratchFolder {};

constexpr const char* kCc = "/usr/bin/cc";

// Bit set = the pixel has the colour that sets bits.
int Bit(const CKalvettoDoc& doc, int nFrame, int x, int y, bool bInvert) {
    const int nWhite = GetPixel(doc, nFrame, x, y);
    return bInvert ? nWhite : 1 - nWhite;
}

// Each frame as hex digits, packed pixel by pixel.
std::string Packed(const CKalvettoDoc& doc, int nFrame, CArrayLayout layout, bool bInvert) {
    const int w = doc.GetFrameSize().cx, h = doc.GetFrameSize().cy;
    std::vector<unsigned> bytes;
    if (layout == CArrayLayout::Rows) {
        for (int y = 0; y < h; ++y) {
            for (int x0 = 0; x0 < w; x0 += 8) {
                unsigned b = 0;
                for (int k = 0; k < 8; ++k)  // the leftmost pixel in the most significant bit
                    b = b << 1 | (x0 + k < w ? Bit(doc, nFrame, x0 + k, y, bInvert) : 0);
                bytes.push_back(b);
            }
        }
    } else {
        for (int page = 0; page * 8 < h; ++page) {
            for (int x = 0; x < w; ++x) {
                unsigned b = 0;
                for (int k = 0; k < 8; ++k) {  // the top pixel in the least significant bit
                    if (page * 8 + k < h && Bit(doc, nFrame, x, page * 8 + k, bInvert))
                        b |= 1u << k;
                }
                bytes.push_back(b);
            }
        }
    }
    std::string s;
    char sz[4];
    for (unsigned b : bytes) {
        std::snprintf(sz, sizeof sz, "%02x", b);
        s += sz;
    }
    return s;
}

TEST_F(CArray, TheHeaderCompilesAndHoldsTheFramesInEachLayout) {
    if (::access(kCc, X_OK) != 0)
        GTEST_SKIP() << "no C compiler";
    struct Case {
        int w, h;
        CArrayLayout layout;
        bool bInvert;
    };
    const Case cases[] = {
        {9, 5, CArrayLayout::Rows, false},   {16, 3, CArrayLayout::Rows, true},
        {1, 1, CArrayLayout::Rows, false},   {9, 5, CArrayLayout::Pages, false},
        {17, 16, CArrayLayout::Pages, true}, {3, 10, CArrayLayout::Pages, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.w) + " x " + std::to_string(c.h) +
                                 (c.layout == CArrayLayout::Rows ? " rows" : " pages") +
                                 (c.bInvert ? " inverted" : "");
        CKalvettoDoc doc;
        giftest::MakeDoc(doc, c.w, c.h, 3);
        doc.m_nDefaultFrameTime = 4;
        doc.SetFrameTime(2, 6553);
        for (int i = 0; i < 3; ++i)
            giftest::Draw(doc, i, static_cast<unsigned>(i + c.w));
        // The name is made a C identifier.
        ExportCArray(doc, Path("my anim.h"),
                     {c.layout, c.bInvert ? CArraySetBits::White : CArraySetBits::Black});

        // Included twice: the guard must hold. Strict C99, warnings as errors.
        std::ofstream(Path("main.c"))
            << "#include <stdio.h>\n#include \"my anim.h\"\n#include \"my anim.h\"\n"
               "int main(void) {\n"
               "    int i; unsigned k;\n"
               "    printf(\"%d %d %d\\n\", my_anim_width, my_anim_height, my_anim_count);\n"
               "    for (i = 0; i < my_anim_count; ++i)\n"
               "        printf(\"%lu \", (unsigned long)my_anim_durations_ms[i]);\n"
               "    for (i = 0; i < my_anim_count; ++i) {\n"
               "        printf(\"\\n\");\n"
               "        for (k = 0; k < sizeof my_anim_frames[0]; ++k)\n"
               "            printf(\"%02x\", my_anim_frames[i][k]);\n"
               "    }\n"
               "    printf(\"\\n\");\n"
               "    return 0;\n"
               "}\n";
        std::string out;
        ASSERT_EQ(RunCommand(std::string(kCc) + " -std=c99 -pedantic -Wall -Wextra -Werror -o '" +
                             Path("main") + "' '" + Path("main.c") + "'"),
                  0)
            << what;
        ASSERT_EQ(RunCommand("'" + Path("main") + "'", &out), 0) << what;
        std::string expected = std::to_string(c.w) + " " + std::to_string(c.h) + " 3\n" +
                               "40 40 65530 \n";
        for (int i = 0; i < 3; ++i)
            expected += Packed(doc, i, c.layout, c.bInvert) + "\n";
        EXPECT_EQ(out, expected) << what;
    }
}

TEST(CArrayBytes, RowsArePaddedToABytePagesToEightRows) {
    EXPECT_EQ(GetCArrayFrameBytes(CSize(128, 64), CArrayLayout::Rows), 1024u);
    EXPECT_EQ(GetCArrayFrameBytes(CSize(128, 64), CArrayLayout::Pages), 1024u);
    EXPECT_EQ(GetCArrayFrameBytes(CSize(9, 5), CArrayLayout::Rows), 10u);
    EXPECT_EQ(GetCArrayFrameBytes(CSize(9, 5), CArrayLayout::Pages), 9u);
    EXPECT_EQ(GetCArrayFrameBytes(CSize(3, 17), CArrayLayout::Pages), 9u);
}

}  // namespace

// The C header for small displays, compiled by the system's C compiler: its sizes, durations
// and bytes against a packing written here from the pixels.

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <sstream>

#include "ExportTestSupport.h"
#include "document/gif/GifTestSupport.h"
#include "document/export/CArrayWriter.h"
#include "document/io/Archive.h"

namespace {

using namespace exporttest;

// Exports animations as C headers, then compiles and runs small C programs that include them and
// print what they hold as hex. The expected hex comes from Packed, which works from the document's
// pixels and not from the exporter, so a packing mistake cannot cancel itself out. Plain frames
// are read straight from the emitted array, compressed ones through the emitted decoder. The cases
// of a test reuse the same file names in the scratch folder, so each must write its header and
// main.c before it compiles. The remaining tests need no compiler: they read the coded size from
// the header's text and check the frame size arithmetic.
class CArray : public ScratchFolder {};

constexpr const char* kCc = "/usr/bin/cc";

// Bit set = the pixel has the colour that sets bits.
int Bit(const CKalvettoDoc& doc, int nFrame, int x, int y, bool bInvert) {
    const int nWhite = GetPixel(doc, nFrame, x, y);
    // GetPixel gives 1 for white, so without bInvert the set bits mark the black pixels.
    return bInvert ? nWhite : 1 - nWhite;
}

// Each frame as hex digits, packed pixel by pixel.
std::string Packed(const CKalvettoDoc& doc, int nFrame, CArrayLayout layout, bool bInvert) {
    const int w = doc.GetFrameSize().cx, h = doc.GetFrameSize().cy;
    std::vector<unsigned> bytes;
    if (layout == CArrayLayout::Rows) {
        for (int y = 0; y < h; ++y) {
            // Each row starts on a new byte: width 9 takes two bytes, the second holding pixel 8
            // in its top bit and seven zeros below it. The padding is 0 with bInvert too.
            for (int x0 = 0; x0 < w; x0 += 8) {
                unsigned b = 0;
                for (int k = 0; k < 8; ++k)  // the leftmost pixel in the most significant bit
                    b = b << 1 | (x0 + k < w ? Bit(doc, nFrame, x0 + k, y, bInvert) : 0);
                bytes.push_back(b);
            }
        }
    } else {
        // A page is a band of eight rows, one byte for each column. With height 10 the second page
        // has only two rows, so bits 2 to 7 of its bytes stay 0, whatever bInvert is.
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
    // The packed values stay below 256, so two digits and the terminating zero fit.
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
    // Sizes on and beside the multiples of eight: width 9 leaves one pixel in a row's last byte,
    // and heights 5 and 10 leave the last page partly filled.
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
        // Frames 0 and 1 get no time of their own here, so the header must give them this default.
        doc.m_nDefaultFrameTime = 4;
        // One unit of frame time is ten milliseconds in the header: 4 becomes 40 and 6553 becomes
        // 65530.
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
        // The temporary stream that wrote main.c is closed at the end of its own statement, so the
        // compiler finds the whole file.
        ASSERT_EQ(RunCommand(std::string(kCc) + " -std=c99 -pedantic -Wall -Wextra -Werror -o '" +
                             Path("main") + "' '" + Path("main.c") + "'"),
                  0)
            << what;
        ASSERT_EQ(RunCommand("'" + Path("main") + "'", &out), 0) << what;
        // The program prints a space after each duration, hence the one before the line end. It
        // then puts a line break before each frame and one after the last, which makes one line of
        // hex a frame.
        std::string expected = std::to_string(c.w) + " " + std::to_string(c.h) + " 3\n" +
                               "40 40 65530 \n";
        for (int i = 0; i < 3; ++i)
            expected += Packed(doc, i, c.layout, c.bInvert) + "\n";
        EXPECT_EQ(out, expected) << what;
    }
}

// Frames that a coder meets: noise (little to repeat or keep), one still picture, white frames
// (nothing to code after the first), a square moving over white (long runs, small changes).
enum class Motion { Noise, Still, Blank, Moving };

void MakeAnimation(CKalvettoDoc& doc, int w, int h, int nFrames, Motion motion) {
    giftest::MakeDoc(doc, w, h, nFrames);
    // The seed is fixed, so the noise is the same in each run and a failure can be repeated.
    std::mt19937 random(7);
    for (int i = 0; i < nFrames; ++i) {
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // White unless the motion says otherwise, which is all that Blank needs.
                int v = 1;
                switch (motion) {
                    case Motion::Noise:
                        v = static_cast<int>(random() & 1);
                        break;
                    case Motion::Still:
                        // The frame number plays no part, so all frames are equal. One pixel in
                        // five of a row is black: in row 0 those at x = 0, 5, 10 and so on.
                        v = (x * 7 + y * 13) % 5 != 0;
                        break;
                    case Motion::Blank:
                        break;
                    case Motion::Moving:
                        // A black square of 9 by 9 pixels that moves 3 right and 1 down with each
                        // frame: in frame 2 it covers x from 6 to 14 and y from 2 to 10.
                        v = !(x >= i * 3 && x < i * 3 + 9 && y >= i && y < i + 9);
                        break;
                }
                giftest::SetPixel(doc, i, x, y, v);
            }
        }
    }
}

// The emitted decoder, compiled as strict C99 with warnings as errors, fills one buffer with
// every frame in order (twice round, as a player loops; runs also backwards) and prints each
// as hex, after the sizes of the coded arrays.
TEST_F(CArray, TheEmittedDecoderGivesBackEveryFrame) {
    if (::access(kCc, X_OK) != 0)
        GTEST_SKIP() << "no C compiler";
    struct Case {
        int w, h, nFrames;
        Motion motion;
    };
    const Case cases[] = {
        {37, 21, 6, Motion::Noise}, {37, 21, 5, Motion::Still},   {16, 8, 3, Motion::Blank},
        {200, 41, 12, Motion::Moving}, {1, 1, 2, Motion::Noise},
    };
    const char* const kMotions[] = {"noise", "still", "blank", "moving"};
    for (const Case& c : cases) {
        for (CArrayLayout layout : {CArrayLayout::Rows, CArrayLayout::Pages}) {
            for (CArrayCompression scheme : {CArrayCompression::Runs, CArrayCompression::Delta}) {
                const bool bDelta = scheme == CArrayCompression::Delta;
                const std::string what = std::string(kMotions[static_cast<int>(c.motion)]) + " " +
                                         std::to_string(c.w) + " x " + std::to_string(c.h) +
                                         (layout == CArrayLayout::Rows ? " rows" : " pages") +
                                         (bDelta ? " delta" : " rle");
                CKalvettoDoc doc;
                MakeAnimation(doc, c.w, c.h, c.nFrames, c.motion);
                ExportCArray(doc, Path("clip.h"), {layout, CArraySetBits::Black, scheme});
                std::ifstream in(Path("clip.h"));
                const std::string header((std::istreambuf_iterator<char>(in)), {});
                // Delta frames are asked for in playing order, since each is coded as a change to
                // the picture already in the buffer; the second round checks that frame 0 also
                // decodes over the last frame. Run coded frames must not depend on the buffer,
                // which asking for them backwards puts to the test.
                const std::string strOrder = bDelta ? "for (i = 0; i < 2 * clip_count; ++i)"
                                                    : "for (i = 2 * clip_count - 1; i >= 0; --i)";
                std::ofstream(Path("main.c"))
                    << "#include <stdio.h>\n#include \"clip.h\"\n#include \"clip.h\"\n"
                       "int main(void) {\n"
                       "    static uint8_t frame[clip_frame_bytes];\n"
                       "    int i; unsigned k;\n"
                       "    printf(\"%lu\\n\", (unsigned long)(sizeof clip_data + "
                       "sizeof clip_offsets));\n"
                       "    "
                    << strOrder
                    << " {\n"
                       "        clip_decode(frame, (uint32_t)(i % clip_count));\n"
                       "        for (k = 0; k < sizeof frame; ++k)\n"
                       "            printf(\"%02x\", frame[k]);\n"
                       "        printf(\"\\n\");\n"
                       "    }\n"
                       "    return 0;\n"
                       "}\n";
                ASSERT_EQ(RunCommand(std::string(kCc) +
                                     " -std=c99 -pedantic -Wall -Wextra -Werror -o '" +
                                     Path("main") + "' '" + Path("main.c") + "'"),
                          0)
                    << what;
                std::string out;
                ASSERT_EQ(RunCommand("'" + Path("main") + "'", &out), 0) << what;
                std::istringstream lines(out);
                std::string strCoded;
                // The first line printed is the compiler's own count of the bytes in both coded
                // arrays.
                std::getline(lines, strCoded);
                const std::size_t nRaw =
                    GetCArrayFrameBytes(doc.GetFrameSize(), layout) * c.nFrames;
                // The header states its coded size in a comment, and that number must agree with
                // sizeof in the compiled program. The raw size beside it is the packed frame size
                // times the number of frames.
                EXPECT_NE(header.find(": " + strCoded + " bytes\n * (clip_data and clip_offsets) for " +
                                      std::to_string(nRaw) + " bytes of raw frames."),
                          std::string::npos)
                    << what << "\n" << header.substr(0, 600);
                for (int n = 0; n < 2 * c.nFrames; ++n) {
                    // Follows the order the program was given: with 3 frames, delta prints 0 1 2 0
                    // 1 2 and runs print 2 1 0 2 1 0.
                    const int nFrame = bDelta ? n % c.nFrames : (2 * c.nFrames - 1 - n) % c.nFrames;
                    std::string strLine;
                    std::getline(lines, strLine);
                    EXPECT_EQ(strLine, Packed(doc, nFrame, layout, false))
                        << what << ", frame " << nFrame;
                }
            }
        }
    }
}

// What the codes are for: a moving square keeps most of each frame, still frames are coded once.
TEST_F(CArray, DeltaCodesOnlyWhatChanges) {
    // Writes the header to memory and takes the coded size from its comment, so no compiler is
    // needed; the test above checks that this number is true.
    const auto codedSize = [&](Motion motion, CArrayCompression scheme) {
        CKalvettoDoc doc;
        MakeAnimation(doc, 128, 64, 20, motion);
        std::vector<BYTE> sink;
        CArchive ar(sink);
        WriteCArray(ar, CExportFrames(doc), "clip", {CArrayLayout::Pages, CArraySetBits::Black, scheme});
        const std::string text(sink.begin(), sink.end());
        const std::size_t nAt = text.find(" bytes\n * (clip_data");
        // Searches back from the character before the match, since the match itself starts with a
        // space. The number then lies between the space found and nAt.
        const std::size_t nFrom = text.rfind(' ', nAt - 1) + 1;
        return std::stoul(text.substr(nFrom, nAt - nFrom));
    };
    // A frame of 128 by 64 pixels at one bit each is 1024 bytes, and there are 20 frames.
    const std::size_t nRaw = 20 * 1024;
    // A twentieth of the raw size is 1024 bytes, so the whole animation with its offsets must take
    // less than one raw frame.
    EXPECT_LT(codedSize(Motion::Moving, CArrayCompression::Delta), nRaw / 20);
    // Runs pay for the same picture 20 times and delta about once; asking for a tenth leaves room
    // for the offsets, which both sizes include.
    EXPECT_LT(codedSize(Motion::Still, CArrayCompression::Delta),
              codedSize(Motion::Still, CArrayCompression::Runs) / 10);
    // Noise cannot be made smaller; it grows by little more than a control byte in 128.
    EXPECT_LT(codedSize(Motion::Noise, CArrayCompression::Runs), nRaw + nRaw / 64 + 200);
}

TEST(CArrayBytes, RowsArePaddedToABytePagesToEightRows) {
    // Both layouts agree when the sides are multiples of eight: 16 bytes * 64 rows and 128 columns
    // * 8 pages.
    EXPECT_EQ(GetCArrayFrameBytes(CSize(128, 64), CArrayLayout::Rows), 1024u);
    EXPECT_EQ(GetCArrayFrameBytes(CSize(128, 64), CArrayLayout::Pages), 1024u);
    // Nine pixels need two bytes a row, so five rows take 10; as pages, the five rows fit in one
    // page of 9 columns.
    EXPECT_EQ(GetCArrayFrameBytes(CSize(9, 5), CArrayLayout::Rows), 10u);
    EXPECT_EQ(GetCArrayFrameBytes(CSize(9, 5), CArrayLayout::Pages), 9u);
    // Seventeen rows need three pages, the last with a single row, and 3 * 3 columns = 9.
    EXPECT_EQ(GetCArrayFrameBytes(CSize(3, 17), CArrayLayout::Pages), 9u);
}

}  // namespace

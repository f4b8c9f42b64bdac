// Our GIFs and BMPs read by independent readers (giflib, Pillow, ImageMagick), and GIFs
// written by other programs (giflib, ImageMagick, gifsicle, Pillow) read by us. The files are
// made at test time; a missing tool skips its test with the reason, or fails it under scripts/test.

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "document/gif/GifExportWriter.h"
#include "document/gif/GifImport.h"
#include "GifOptimizeCases.h"
#include "GifTestSupport.h"
#include "document/ReferenceTools.h"

#ifdef KALVETTO_HAVE_GIFLIB
#include "GiflibMemoryReader.h"
#include "support/ScratchFolder.h"
#endif

namespace {

using namespace giftest;
namespace fs = std::filesystem;

// The tools are looked up once, during static initialisation, before any test runs. The tests take
// an empty string to mean that the tool was not found.
const std::string kPython = reftools::FindPythonWithPillow();
const std::string kConvert = reftools::FindOnPath("convert");
const std::string kGifsicle = reftools::FindOnPath("gifsicle");

// Runs a shell command; returns its exit status and, when asked, its standard output.
int RunCommand(const std::string& cmd, std::string* pOut = nullptr) {
    // The redirection is appended to the text, so it silences the last command in cmd. A tool's
    // warnings therefore never reach the test log or the captured output.
    FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p) {
        return -1;
    }
    std::string out;
    char buf[4096];
    // The output is read to its end even when pOut is null. A command left with a full pipe would
    // block, and one whose pipe closed early could be killed while writing.
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) {
        out.append(buf, n);
    }
    const int status = ::pclose(p);
    if (pOut) {
        *pOut = out;
    }
    // A command ended by a signal gives -1, as a failed popen does, so callers need only compare
    // with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool HavePillow() {
    return !kPython.empty();
}

// A file that cannot be opened gives an empty vector, not an error, so a missing file shows up
// later as a failed load or comparison.
std::vector<BYTE> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Googletest builds a new fixture object for each test, so each one has its own m_dir and fixed
// names such as "ours.gif" cannot clash between tests.
class GifInterop : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }

    // An animation whose frames differ a little from one to the next, as drawings do.
    static void MakeAnimation(CKalvettoDoc& doc, int w, int h, int nFrames) {
        // Every frame gets the same Draw call, then a black bar that moves right by 3 pixels a
        // frame and is cut off at the right edge. At 45 x 23, frame 1 has it at x 3 to 18 and y 8
        // to 11. With heights of 1 or 3 no row meets the condition, so there is no bar.
        MakeDoc(doc, w, h, nFrames);
        for (int i = 0; i < nFrames; ++i) {
            Draw(doc, i, 1);
            for (int y = 0; y < h; ++y) {
                for (int x = (i * 3) % w; x < std::min(w, (i * 3) % w + w / 3 + 1); ++x) {
                    if (y > h / 3 && y < h / 2 + 1) {
                        SetPixel(doc, i, x, y, 0);
                    }
                }
            }
            // Times are in hundredths of a second. Six frames get 0, 5, 10, 0, 20 and 25; the
            // zeros are there to reach the exporter's replacement value of 10.
            doc.SetFrameTime(i, i % 3 == 0 ? 0 : 5 * i);
        }
    }
    // A plain PBM (1 is black there) of frame nFrame.
    void WritePbm(const CKalvettoDoc& doc, int nFrame, const std::string& path) const {
        std::ofstream out(path);
        const CSize s = doc.GetFrameSize();
        // P1 is the text form of PBM: width and height, then one number per pixel.
        out << "P1\n" << s.cx << " " << s.cy << "\n";
        for (const std::string& row : Rows(doc, nFrame)) {
            for (char c : row) {
                out << (c == '#' ? "1 " : "0 ");
            }
            out << "\n";
        }
    }
    void LoadFile(CKalvettoDoc& doc, const std::string& path) const {
        LoadBytes(doc, ReadAll(path));
    }
    void ExpectSameFrames(const CKalvettoDoc& got, const CKalvettoDoc& want) const {
        // Both checks are ASSERTs because the loop indexes got by want's frame numbers. They leave
        // only this function, so the calling test carries on after a mismatch.
        ASSERT_EQ(got.GetFrameCount(), want.GetFrameCount());
        ASSERT_EQ(got.GetFrameSize(), want.GetFrameSize());
        for (int i = 0; i < want.GetFrameCount(); ++i) {
            ExpectSameFrame(got, i, want, i);
        }
    }
    testsupport::ScratchFolder m_dir;
};

#ifdef KALVETTO_HAVE_GIFLIB

TEST_F(GifInterop, GiflibReadsOurPixelsDelaysAndLoop) {
    struct Size {
        int w, h, nFrames;
    };
    // The list runs from a single pixel to a megapixel, with widths that are and are not multiples
    // of 8. Each round overwrites the same file.
    for (const Size s : {Size{1, 1, 1}, Size{7, 3, 2}, Size{105, 37, 5}, Size{160, 120, 4},
                         Size{1024, 1024, 2}, Size{999, 17, 3}}) {
        CKalvettoDoc doc;
        MakeAnimation(doc, s.w, s.h, s.nFrames);
        const std::string path = Path("ours.gif");
        doc.ExportGif(path);
        int nErr = 0;
        GifFileType* gif = DGifOpenFileName(path.c_str(), &nErr);
        ASSERT_NE(gif, nullptr);
        // DGifSlurp decodes the whole file into SavedImages, and ImageCount, the extension blocks
        // and the raster are complete only after it succeeds.
        ASSERT_EQ(DGifSlurp(gif), GIF_OK) << GifErrorString(gif->Error) << " " << s.w;
        EXPECT_EQ(gif->SWidth, s.w);
        EXPECT_EQ(gif->SHeight, s.h);
        ASSERT_EQ(gif->ImageCount, s.nFrames);
        bool bLoop = false;
        const SavedImage& first = gif->SavedImages[0];
        // giflib keeps the application name and the data that follows it as two neighbouring
        // blocks, so they are examined in pairs. The data must be 1 followed by a 16-bit count of
        // 0, which means loop for ever. The length is tested before memcmp so that no short block
        // is read past its end.
        for (int e = 0; e + 1 < first.ExtensionBlockCount; ++e) {
            const ExtensionBlock& b = first.ExtensionBlocks[e];
            const ExtensionBlock& d = first.ExtensionBlocks[e + 1];
            if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount == 11 &&
                std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && d.ByteCount == 3) {
                bLoop = d.Bytes[0] == 1 && d.Bytes[1] == 0 && d.Bytes[2] == 0;
            }
        }
        EXPECT_TRUE(bLoop) << "looping application extension";
        for (int i = 0; i < s.nFrames; ++i) {
            GraphicsControlBlock gcb;
            ASSERT_EQ(DGifSavedExtensionToGCB(gif, i, &gcb), GIF_OK);
            // A frame time of 0 is expected in the file as 10, other times unchanged: frames 0, 1
            // and 2 give 10, 5 and 10.
            EXPECT_EQ(gcb.DelayTime, doc.GetFrameTime(i) ? doc.GetFrameTime(i) : 10);
            const SavedImage& img = gif->SavedImages[i];
            // An image's own colour map takes precedence over the global one.
            const ColorMapObject* map =
                img.ImageDesc.ColorMap ? img.ImageDesc.ColorMap : gif->SColorMap;
            for (int y = 0; y < s.h; ++y) {
                for (int x = 0; x < s.w; ++x) {
                    // RasterBits holds one index per pixel, row by row. Using s.w as the row
                    // length relies on each image covering the whole screen, which holds for this
                    // export without options.
                    const GifColorType c = map->Colors[img.RasterBits[y * s.w + x]];
                    ASSERT_EQ(c.Red == 255 ? 1 : 0, Pixel(doc, i, x, y))
                        << s.w << " x " << s.h << " frame " << i << " at " << x << ", " << y;
                }
            }
        }
        DGifCloseFile(gif, &nErr);
    }
}

TEST(GifInteropMemory, GiflibReadsEveryEndCodeWidthWithoutError) {
    // Rows of many lengths and contents end on every kind of code-width boundary.
    for (int w = 8; w <= 600; ++w) {
        CKalvettoDoc doc;
        MakeDoc(doc, w, 2, 1);
        // Odd widths get a drawn pattern that varies with w % 7, even widths keep the picture from
        // MakeDoc, so the code stream sees both varied and plain rows.
        if (w % 2) {
            Draw(doc, 0, static_cast<unsigned>(w % 7));
        }
        std::vector<FrameBits> frames{{doc.GetFrames()[0]->m_bitmap.GetBits(), 10}};
        std::vector<BYTE> bytes;
        CArchive ar(bytes);
        WriteGifAnimation(ar, doc.m_sizeFrame, frames, 1);
        // The reader points at bytes and starts at offset 0, so the vector must be fully written
        // first and stay unchanged until the file is closed.
        giftest::MemoryReader reader{&bytes, 0};
        int nErr = 0;
        GifFileType* gif = DGifOpen(&reader, ReadGifFromMemory, &nErr);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK) << "width " << w << ": " << GifErrorString(gif->Error);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < w; ++x) {
                // The raw index is compared with the pixel, without a colour map, so this also
                // fixes the palette order: index 0 for black and 1 for white.
                ASSERT_EQ(gif->SavedImages[0].RasterBits[y * w + x], Pixel(doc, 0, x, y)) << w;
            }
        }
        DGifCloseFile(gif, &nErr);
    }
}

// A GIF written by giflib: a white-first colour map, an interlaced second image at an offset
// with a transparent index, and delays.
TEST_F(GifInterop, GifsWrittenByGiflibAreImported) {
    const std::string path = Path("giflib.gif");
    int nErr = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &nErr);
    ASSERT_NE(gif, nullptr);
    // This selects GIF89a, the version that has graphics control extensions. It must come before
    // the screen descriptor, since the version is part of the header written there.
    EGifSetGifVersion(gif, true);
    // Index 0 is white and 1 black, the reverse of our pixel values, so an importer that copied
    // indexes instead of looking up colours would fail. The map has four entries because giflib
    // accepts only powers of two.
    GifColorType colours[4] = {{255, 255, 255}, {0, 0, 0}, {255, 0, 0}, {0, 0, 0}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    ASSERT_EQ(EGifPutScreenDesc(gif, 12, 9, 2, 0, map), GIF_OK);
    // A control block applies to the image that follows it, so this is called before each image
    // descriptor. DISPOSE_DO_NOT leaves frame 0 on the screen for frame 1 to be drawn over.
    auto putControl = [&](int nDelay, int nTransparent) {
        GraphicsControlBlock gcb{DISPOSE_DO_NOT, false, nDelay, nTransparent};
        GifByteType ext[4];
        const size_t n = EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), ext);
    };
    // Frame 0: index 1 (black) on the diagonal, 0 (white) elsewhere.
    putControl(12, NO_TRANSPARENT_COLOR);
    ASSERT_EQ(EGifPutImageDesc(gif, 0, 0, 12, 9, false, nullptr), GIF_OK);
    for (int y = 0; y < 9; ++y) {
        GifPixelType line[12];
        for (int x = 0; x < 12; ++x) {
            line[x] = x == y ? 1 : 0;
        }
        EGifPutLine(gif, line, 12);
    }
    // Frame 1: a 5 × 7 interlaced image at (6, 1): black column 0, transparent elsewhere.
    putControl(30, 2);
    ASSERT_EQ(EGifPutImageDesc(gif, 6, 1, 5, 7, true, nullptr), GIF_OK);
    // giflib does not reorder rows when writing, so they are supplied in the four interlace
    // passes. For 7 rows the order is 0, 4, 2, 6, 1, 3, 5.
    for (int start : {0, 4, 2, 1}) {
        const int step = start == 0 || start == 4 ? 8 : start == 2 ? 4 : 2;
        for (int y = start; y < 7; y += step) {
            // The extra black pixel at the end of row 6 makes that row different from the rest, so
            // rows put back in the wrong order are noticed.
            GifPixelType line[5] = {1, 2, 2, 2, static_cast<GifPixelType>(y == 6 ? 1 : 2)};
            EGifPutLine(gif, line, 5);
        }
    }
    // Closing writes the trailer and flushes the file, so it has to happen before the import.
    ASSERT_EQ(EGifCloseFile(gif, &nErr), GIF_OK);
    GifFreeMapObject(map);

    CKalvettoDoc doc;
    LoadFile(doc, path);
    ASSERT_EQ(doc.GetFrameCount(), 2);
    EXPECT_EQ(doc.GetFrameSize(), CSize(12, 9));
    EXPECT_EQ(doc.GetFrameTime(0), 12);
    EXPECT_EQ(doc.GetFrameTime(1), 30);
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(Pixel(doc, 0, x, y), x == y ? 0 : 1) << x << ", " << y;
            // Frame 1's column lands at x = 6, y 1 to 7, and its extra pixel at (6 + 4, 1 + 6) =
            // (10, 7). Everywhere else the diagonal of frame 0 must show through.
            const bool bDrawn = (x == 6 && y >= 1 && y <= 7) || (x == 10 && y == 7);
            EXPECT_EQ(Pixel(doc, 1, x, y), bDrawn || x == y ? 0 : 1) << x << ", " << y;
        }
    }
}

#endif  // KALVETTO_HAVE_GIFLIB

TEST_F(GifInterop, GifsWrittenByImageMagickAreImported) {
    REQUIRE_REFERENCE(!kConvert.empty(), "ImageMagick's convert");
    CKalvettoDoc src;
    MakeAnimation(src, 45, 23, 3);
    for (int i = 0; i < 3; ++i) {
        WritePbm(src, i, Path("f" + std::to_string(i) + ".pbm"));
    }
    // The delay stands before the input names because convert applies it to the pictures it reads
    // afterwards.
    ASSERT_EQ(
        RunCommand(std::string(kConvert) + " -delay 9 " + Path("f0.pbm") + " " + Path("f1.pbm") +
                   " " + Path("f2.pbm") + " -type bilevel -loop 0 " + Path("im.gif")),
        0);
    CKalvettoDoc doc;
    LoadFile(doc, Path("im.gif"));
    ExpectSameFrames(doc, src);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.GetFrameTime(i), 9);
    }
    // A single picture, optimised into a smaller image on a larger screen.
    ASSERT_EQ(RunCommand(std::string(kConvert) + " " + Path("f1.pbm") + " " + Path("f2.pbm") +
                         " -type bilevel -layers optimize " + Path("opt.gif")),
              0);
    // Only f1 and f2 went into this file, so the expected document is the same animation without
    // its frame 0. Times are not compared, as no delay was given.
    CKalvettoDoc opt, want;
    LoadFile(opt, Path("opt.gif"));
    MakeAnimation(want, 45, 23, 3);
    want.DeleteFrame(0);
    ExpectSameFrames(opt, want);
}

TEST_F(GifInterop, GifsRewrittenByGifsicleAreImported) {
    REQUIRE_REFERENCE(!kGifsicle.empty(), "gifsicle");
    CKalvettoDoc src;
    MakeAnimation(src, 64, 40, 6);
    src.ExportGif(Path("ours.gif"));
    // Each round rewrites the same source file with other options, covering frames reduced to
    // their changes, interlaced rows, and both together.
    for (const char* opts : {"-O3", "--interlace", "-O2 --interlace"}) {
        ASSERT_EQ(RunCommand(kGifsicle + " " + opts + " " + Path("ours.gif") +
                             " -o " + Path("gs.gif")),
                  0)
            << opts;
        CKalvettoDoc doc;
        LoadFile(doc, Path("gs.gif"));
        ExpectSameFrames(doc, src);
        for (int i = 0; i < 6; ++i) {
            // The source went through our exporter first, so its zero times come back as 10.
            EXPECT_EQ(doc.GetFrameTime(i), src.GetFrameTime(i) ? src.GetFrameTime(i) : 10) << opts;
        }
    }
}

TEST_F(GifInterop, GifsWrittenByPillowAreImported) {
    REQUIRE_REFERENCE(HavePillow(), "Python with Pillow");
    CKalvettoDoc src;
    MakeAnimation(src, 50, 30, 4);
    for (int i = 0; i < 4; ++i) {
        WritePbm(src, i, Path("p" + std::to_string(i) + ".pbm"));
    }
    // Grey frames (Pillow picks a small palette and writes frame deltas), and the same frames
    // as palette pictures with 256 entries, white first, and no optimisation.
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "d = sys.argv[1]\n"
        "fr = [Image.open(d + '/p%d.pbm' % i).convert('L') for i in range(4)]\n"
        "fr[0].save(d + '/pil1.gif', save_all=True, append_images=fr[1:], duration=[70, 120, "
        "30, 250], loop=0)\n"
        "adaptive = getattr(getattr(Image, 'Palette', Image), 'ADAPTIVE')\n"
        "pal = [f.convert('P', palette=adaptive, colors=256) for f in fr]\n"
        "pal[0].save(d + '/pilp.gif', save_all=True, append_images=pal[1:], duration=100, "
        "loop=0, optimize=False)\n";
    // The temporary stream is destroyed at the end of this statement, which closes the file before
    // Python reads it.
    std::ofstream(Path("make.py")) << script;
    ASSERT_EQ(RunCommand(std::string(kPython) + " " + Path("make.py") + " " + m_dir.Str()), 0);
    CKalvettoDoc doc;
    LoadFile(doc, Path("pil1.gif"));
    ExpectSameFrames(doc, src);
    // Pillow takes milliseconds and GIF stores hundredths of a second, so 70, 120, 30 and 250
    // become these values.
    const int want[] = {7, 12, 3, 25};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(doc.GetFrameTime(i), want[i]);
    }
    CKalvettoDoc pal;
    LoadFile(pal, Path("pilp.gif"));
    ExpectSameFrames(pal, src);
}

TEST_F(GifInterop, OurBmpsAreReadWithTheSamePixels) {
    const bool bPillow = HavePillow(), bMagick = !kConvert.empty();
    // Either one reads them; where references are required, both must be there.
    if (reftools::ReferencesRequired()) {
        REQUIRE_REFERENCE(bPillow, "Python with Pillow");
        REQUIRE_REFERENCE(bMagick, "ImageMagick's convert");
    }
    REQUIRE_REFERENCE(bPillow || bMagick, "Pillow or ImageMagick");
    // With three bytes a pixel, the rows are 3, 9, 30, 99 and 300 bytes long. BMP pads rows to
    // multiples of 4, so these widths need 1, 3, 2, 1 and 0 bytes of padding, which covers every
    // case.
    for (int w : {1, 3, 10, 33, 100}) {
        CKalvettoDoc doc;
        MakeAnimation(doc, w, 13, 2);
        const std::string base = Path("s" + std::to_string(w));
        doc.ExportBmpSeries(base + ".bmp");
        for (int i = 0; i < 2; ++i) {
            // The series puts a four-digit frame number before the extension: width 33 gives
            // s330000.bmp and s330001.bmp.
            const std::string file = base + "000" + std::to_string(i) + ".bmp";
            std::string want;
            for (const std::string& r : Rows(doc, i)) {
                want += r + "\n";
            }
            if (bPillow) {
                std::string out;
                // A pixel that is neither pure black nor pure white prints as '?', which can never
                // match the expected text. A mode other than RGB trips the assert and gives a
                // non-zero exit status.
                ASSERT_EQ(
                    RunCommand(std::string(kPython) +
                                   " -c \"import sys; from PIL import Image; im = "
                                   "Image.open(sys.argv[1]); assert im.mode == 'RGB'; w, h = "
                                   "im.size; print(''.join(''.join('.' if im.getpixel((x, y)) == "
                                   "(255, 255, 255) else '#' if im.getpixel((x, y)) == (0, 0, 0) "
                                   "else '?' for x in range(w)) + chr(10) for y in range(h)), "
                                   "end='')\" " +
                                   file,
                               &out),
                    0);
                EXPECT_EQ(out, want) << "Pillow, width " << w;
            }
            if (bMagick) {
                std::string out;
                // Without compression the PBM comes out as text, so the pixels can be read as
                // numbers from standard output.
                ASSERT_EQ(
                    RunCommand(std::string(kConvert) + " " + file + " -compress none pbm:-", &out),
                    0);
                std::istringstream in(out);
                std::string magic;
                // If the output has no valid header the sizes stay 0 and got stays empty, so the
                // comparison fails.
                int pw = 0, ph = 0;
                in >> magic >> pw >> ph;
                std::string got;
                for (int y = 0; y < ph; ++y) {
                    for (int x = 0; x < pw; ++x) {
                        int v = 0;
                        in >> v;
                        got += v ? '#' : '.';
                    }
                    got += "\n";
                }
                EXPECT_EQ(got, want) << "ImageMagick, width " << w;
            }
        }
    }
}

// A binary PBM (P4, 1 is black) as rows of '#' and '.'.
std::vector<std::string> ReadPbm(const std::string& path) {
    const std::vector<BYTE> b = ReadAll(path);
    // The two magic characters are skipped without being checked, so the caller must supply a P4
    // file. A missing or empty file gives no rows.
    std::size_t p = 2;
    int nums[2] = {0, 0};
    for (int& n : nums) {
        // White space and comments may stand before either number. A comment is skipped up to its
        // line end, which the increment below then passes.
        while (p < b.size() && (std::isspace(b[p]) || b[p] == '#')) {
            if (b[p] == '#') {
                while (p < b.size() && b[p] != '\n') ++p;
            }
            ++p;
        }
        while (p < b.size() && std::isdigit(b[p])) n = n * 10 + (b[p++] - '0');
    }
    // Exactly one is skipped, because the first byte of the bits may itself have the value of a
    // white space character.
    ++p;  // the one white space before the bits
    const int w = nums[0], h = nums[1];
    // Each row starts on a new byte, so a width of 10 takes 2 bytes.
    const std::size_t nRow = (static_cast<std::size_t>(w) + 7) / 8;
    std::vector<std::string> rows;
    // A truncated file yields only its complete rows.
    for (int y = 0; y < h && p + (y + 1) * nRow <= b.size(); ++y) {
        std::string r;
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 is in byte 1 of the row, shifted down
            // by 5.
            r += (b[p + y * nRow + x / 8] >> (7 - x % 8)) & 1 ? '#' : '.';
        }
        rows.push_back(r);
    }
    return rows;
}

// Pillow and ImageMagick compose the frames of our optimised files (images of changed
// rectangles, left in place, transparent where unchanged) into the animation's pictures.
TEST_F(GifInterop, OptimisedFilesShowTheSameToPillowAndImageMagick) {
    const bool bPillow = HavePillow(), bMagick = !kConvert.empty();
    // Either one reads them; where references are required, both must be there.
    if (reftools::ReferencesRequired()) {
        REQUIRE_REFERENCE(bPillow, "Python with Pillow");
        REQUIRE_REFERENCE(bMagick, "ImageMagick's convert");
    }
    REQUIRE_REFERENCE(bPillow || bMagick, "Pillow or ImageMagick");
    const std::string script =
        "import sys\n"
        "from PIL import Image, ImageSequence\n"
        "im = Image.open(sys.argv[1])\n"
        "for i, f in enumerate(ImageSequence.Iterator(im)):\n"
        "    f.convert('L').point(lambda v: 255 if v >= 128 else 0).convert('1')"
        ".save('%s/pil%d.pbm' % (sys.argv[2], i))\n"
        "    print(f.info.get('duration', 0) // 10)\n";
    // The script saves each composed frame as pil0.pbm, pil1.pbm and so on, and prints its delay
    // in hundredths of a second. Grey values are forced to 0 or 255 first, so the conversion to
    // one bit has nothing to dither.
    std::ofstream(Path("frames.py")) << script;
    GifExportOptions options;
    options.optimize = GifOptimize::Yes;
    for (const OptimizeCase& c : OptimizeCases()) {
        CKalvettoDoc doc;
        c.make(doc);
        const std::vector<Shown> want = Timeline(doc);
        const std::string gif = Path("opt.gif");
        doc.ExportGif(gif, options);
        // The printed delays decide how many pictures are read, so files left in the folder by an
        // earlier, longer case are ignored. The frames pass through Show to give a list that can
        // be compared directly with Timeline's.
        const auto collect = [&](const std::string& strDelays, const char* pszPrefix) {
            std::vector<Shown> got;
            std::istringstream in(strDelays);
            long nDelay = 0;
            for (int i = 0; in >> nDelay; ++i) {
                Show(got, ReadPbm(Path(pszPrefix + std::to_string(i) + ".pbm")), nDelay);
            }
            return got;
        };
        if (bPillow) {
            std::string out;
            ASSERT_EQ(RunCommand(std::string(kPython) + " " + Path("frames.py") + " " + gif + " " +
                                     m_dir.Str(),
                                 &out),
                      0)
                << c.name;
            EXPECT_EQ(collect(out, "pil"), want) << c.name << ", Pillow";
        }
        if (bMagick) {
            std::string out;
            // Coalescing turns each partial image into the full picture seen at that moment, and
            // %d numbers the files from 0.
            ASSERT_EQ(RunCommand(std::string(kConvert) + " " + gif + " -coalesce " +
                                 Path("im%d.pbm")),
                      0)
                << c.name;
            // The delays are asked of the GIF itself, since PBM files cannot hold them; %T prints
            // one per frame, in hundredths of a second.
            ASSERT_EQ(RunCommand("/usr/bin/identify -format '%T\\n' " + gif, &out), 0);
            EXPECT_EQ(collect(out, "im"), want) << c.name << ", ImageMagick";
        }
    }
}

}  // namespace

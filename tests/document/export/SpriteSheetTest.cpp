// The sprite sheet: its grid, exact pixels as Pillow reads them, the JSON as a JSON parser reads
// it, and the PNG and JSON written together or not at all.

#include <gtest/gtest.h>

#include <climits>

#include "ExportTestSupport.h"
#include "document/gif/GifTestSupport.h"
#include "document/io/ArchiveFile.h"
#include "document/export/SpriteSheet.h"

namespace {

using namespace exporttest;

class SpriteSheet : public ScratchFolder {};

TEST(SpriteSheetLayout, DefaultColumnsAreTheCeilingOfTheSquareRoot) {
    struct Case {
        int nFrames, nAsked, nColumns, nRows;
    };
    const Case cases[] = {
        {1, 0, 1, 1}, {2, 0, 2, 1}, {3, 0, 2, 2}, {4, 0, 2, 2},  {5, 0, 3, 2},
        {9, 0, 3, 3}, {10, 0, 4, 3}, {100, 0, 10, 10}, {101, 0, 11, 10},
        {7, 2, 2, 4}, {3, 5, 3, 1},  // more columns than frames are not used
        {6, 1, 1, 6},
    };
    for (const Case& c : cases) {
        const SpriteSheetLayout l = GetSpriteSheetLayout(c.nFrames, CSize(9, 5), c.nAsked);
        EXPECT_EQ(l.nColumns, c.nColumns) << c.nFrames << " frames, " << c.nAsked << " asked";
        EXPECT_EQ(l.nRows, c.nRows) << c.nFrames << " frames, " << c.nAsked << " asked";
        EXPECT_EQ(l.sizeSheet, CSize(9 * c.nColumns, 5 * c.nRows));
    }
    EXPECT_THROW(GetSpriteSheetLayout(0, CSize(9, 5), 0), std::invalid_argument);
    EXPECT_THROW(GetSpriteSheetLayout(4, CSize(9, 5), -1), std::invalid_argument);
    // 65536 columns of 65535 pixels overflow a 32-bit width.
    EXPECT_THROW(GetSpriteSheetLayout(65536, CSize(65535, 1), 65536), std::invalid_argument);
    EXPECT_EQ(GetSpriteSheetLayout(5, CSize(9, 5), 3, 2).sizeSheet, CSize(3 * 9 + 4 * 2, 2 * 5 + 3 * 2));
    EXPECT_THROW(GetSpriteSheetLayout(4, CSize(9, 5), 0, -1), std::invalid_argument);
    EXPECT_THROW(GetSpriteSheetLayout(4, CSize(9, 5), 0, kMaxSheetPadding + 1),
                 std::invalid_argument);
}

// A frame width that is not a whole number of bytes puts every cell but the first at a bit
// offset; the padding and the empty cell after the last frame are white; the JSON gives every
// frame's rectangle where its pixels are.
TEST_F(SpriteSheet, PillowReadsEveryCellWithTheFramesPixels) {
    REQUIRE_REFERENCE(HavePillow(), "Python with Pillow");
    const std::pair<int, int> sizes[] = {{9, 5}, {8, 3}, {1, 2}, {17, 4}};
    std::ofstream(Path("rects.py")) << "import json, sys\n"
                                       "for f in json.load(open(sys.argv[1]))['frames']:\n"
                                       "    r = f['frame']\n"
                                       "    print(r['x'], r['y'], r['w'], r['h'])\n";
    for (int nPad : {0, 1, 3}) {
        for (const auto& [w, h] : sizes) {
            const std::string what = std::to_string(w) + " x " + std::to_string(h) + ", padding " +
                                     std::to_string(nPad);
            CKalvettoDoc doc;
            giftest::MakeDoc(doc, w, h, 5);
            for (int i = 0; i < 5; ++i)
                giftest::Draw(doc, i, static_cast<unsigned>(3 * i + 1));
            const std::string path = Path("sheet" + std::to_string(w) + ".png");
            ExportSpriteSheet(doc, path, 0, {}, BackdropUse::Include, nPad);  // 3 columns, 2 rows

            // Along each axis: which cell a sheet pixel is in, and where, or -1 in the padding.
            const auto cellOf = [nPad](int v, int nCell) {
                const int k = v - nPad;
                return k < 0 || k % (nCell + nPad) >= nCell ? -1 : k / (nCell + nPad);
            };
            const int W = 3 * w + 4 * nPad, H = 2 * h + 3 * nPad;
            std::string expected = std::to_string(W) + " " + std::to_string(H) + " 1\n";
            for (int y = 0; y < H; ++y) {
                for (int x = 0; x < W; ++x) {
                    const int cx = cellOf(x, w), cy = cellOf(y, h);
                    const int nFrame = cy * 3 + cx;
                    const bool bBlack = cx >= 0 && cy >= 0 && nFrame < 5 &&
                                        !GetPixel(doc, nFrame, (x - nPad) % (w + nPad),
                                                  (y - nPad) % (h + nPad));
                    expected += bBlack ? '0' : '1';
                }
                expected += '\n';
            }
            EXPECT_EQ(PillowPixels(path), expected) << what;

            std::string rects, want;
            ASSERT_EQ(RunCommand(std::string(kPython) + " '" + Path("rects.py") + "' '" +
                                     GetSpriteSheetJsonPath(path) + "'",
                                 &rects),
                      0);
            for (int i = 0; i < 5; ++i) {
                want += std::to_string(nPad + i % 3 * (w + nPad)) + " " +
                        std::to_string(nPad + i / 3 * (h + nPad)) + " " + std::to_string(w) +
                        " " + std::to_string(h) + "\n";
            }
            EXPECT_EQ(rects, want) << what;
        }
    }
}

// File names with quotes and backslashes must still give valid JSON.
TEST_F(SpriteSheet, TheJsonNamesEveryFrameWithItsPlaceAndDuration) {
    REQUIRE_REFERENCE(HavePillow(), "Python with Pillow");
    CKalvettoDoc doc;
    giftest::MakeDoc(doc, 6, 4, 3);
    doc.m_nDefaultFrameTime = 7;
    doc.SetFrameTime(1, 25);
    ExportSpriteSheet(doc, Path("wa\"l\\k.png"), 2);
    const std::string script =
        "import json, sys\n"
        "d = json.load(open(sys.argv[1]))\n"
        "for f in d['frames']:\n"
        "    r = f['frame']\n"
        "    print(f['filename'], r['x'], r['y'], r['w'], r['h'], f['duration'], f['rotated'],"
        " f['trimmed'], f['spriteSourceSize'], f['sourceSize'])\n"
        "m = d['meta']\n"
        "print(m['image'], m['size'], m['format'], m['scale'], m['app'])\n";
    std::ofstream(Path("check.py")) << script;
    std::string out;
    ASSERT_EQ(RunCommand(std::string(kPython) + " '" + Path("check.py") + "' '" +
                             Path("wa\"l\\k.json") + "'",
                         &out),
              0);
    const std::string rest = " False False {'x': 0, 'y': 0, 'w': 6, 'h': 4} {'w': 6, 'h': 4}\n";
    EXPECT_EQ(out, "wa\"l\\k 0 0 0 6 4 70" + rest + "wa\"l\\k 1 6 0 6 4 250" + rest +
                       "wa\"l\\k 2 0 4 6 4 70" + rest +
                       "wa\"l\\k.png {'w': 12, 'h': 8} RGBA8888 1 Kalvetto\n");
}

TEST(SpriteSheetJson, StringsAreEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"walk", "\"walk\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {"tab\there\nnl\x01", "\"tab\\there\\nnl\\u0001\""},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},       // UTF-8 stays
        {"bad\xff\xc3", "\"bad\\ufffd\\ufffd\""},  // bytes that are not UTF-8 do not
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},  // nor does an encoded surrogate
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(JsonQuoted(in), out);
}

TEST_F(SpriteSheet, ThePngAndTheJsonAreWrittenTogetherOrNotAtAll) {
    CKalvettoDoc doc;
    giftest::MakeDoc(doc, 8, 8, 2);
    std::ofstream(Path("walk.png")) << "old sheet";
    fs::create_directory(Path("walk.json"));
    EXPECT_THROW(ExportSpriteSheet(doc, Path("walk.png")), CFileException);
    EXPECT_EQ(ReadAll(Path("walk.png")).size(), 9u);
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"walk.json", "walk.png"}));

    fs::remove(Path("walk.json"));
    EXPECT_THROW(ExportSpriteSheet(doc, Path("walk.png"), 0, [](int, int) { return false; }),
                 CExportCancelled);
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"walk.png"}));
    EXPECT_EQ(ReadAll(Path("walk.png")).size(), 9u);

    // A sheet named like its JSON would be overwritten by it; one whose name is not UTF-8
    // could not be named in its JSON.
    EXPECT_THROW(ExportSpriteSheet(doc, Path("walk.json")), std::invalid_argument);
    EXPECT_THROW(ExportSpriteSheet(doc, Path("caf\xe9.png")), std::invalid_argument);
    ExportSpriteSheet(doc, Path("walk.png"));
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"walk.json", "walk.png"}));
}

}  // namespace

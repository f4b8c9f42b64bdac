// The GIF reader: our own files, two-colour GIFs of other shapes, composition of images onto
// frames, and bad input.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "document/AllocTracker.h"
#include "GifTestSupport.h"
#include "document/gif/GifExportWriter.h"
#include "document/gif/GifImport.h"
#include "document/ImportCancelled.h"
#include "document/MemoryBudget.h"

namespace {

using namespace giftest;

// Writes the document with the project's own GIF writer, so a test can read back what the program
// itself produces. A GIF delay has no notion of "use the default", so a frame whose stored time is
// 0 goes out with the document's default time, and reading the file back gives that number instead
// of 0.
std::vector<BYTE> ExportToBytes(const CKalvettoDoc& doc) {
    std::vector<FrameBits> frames;
    for (const auto& f : doc.GetFrames()) {
        frames.push_back(
            {f->m_bitmap.GetBits(), f->m_nFrameTime ? f->m_nFrameTime : doc.m_nDefaultFrameTime});
    }
    std::vector<BYTE> out;
    CArchive ar(out);
    WriteGifAnimation(ar, doc.m_sizeFrame, frames, 1);
    return out;
}

// The receiving document starts with another size, frame count and default time, so each value
// checked afterwards must have come from the file. A width of 37 ends each row in a partly used
// byte (4 × 8 + 5), which brings the unused bits at the row end into the round trip.
TEST(GifImport, OurFileOpensWithItsFramesSizesAndTimes) {
    CKalvettoDoc src;
    MakeDoc(src, 37, 5, 3);
    for (int i = 0; i < 3; ++i) {
        Draw(src, i, i + 1);
    }
    src.SetFrameTime(1, 25);
    src.SetFrameTime(2, 7);
    CKalvettoDoc doc;
    MakeDoc(doc, 160, 120, 1);
    // A default of 4 differs from the 10 written for frame 0, so a reader that fell back on the
    // receiving document's default would be noticed.
    doc.m_nDefaultFrameTime = 4;
    LoadBytes(doc, ExportToBytes(src));
    ASSERT_EQ(doc.GetFrameCount(), 3);
    EXPECT_EQ(doc.GetFrameSize(), CSize(37, 5));
    EXPECT_EQ(doc.GetDocumentFormat(), DocumentFormat::Gif);
    EXPECT_EQ(doc.GetDefaultFrameTime(), 4);  // not changed by the GIF
    // A frame of time 0 was written with the default as its delay.
    EXPECT_EQ(doc.GetFrameTime(0), 10);
    EXPECT_EQ(doc.GetFrameTime(1), 25);
    EXPECT_EQ(doc.GetFrameTime(2), 7);
    for (int i = 0; i < 3; ++i) {
        ExpectSameFrame(doc, i, src, i);
        EXPECT_EQ(doc.GetFrames()[i]->GetSize(), CSize(37, 5));
    }
    // Opening replaces the animation but counts as a fresh state, unlike the insertions below,
    // which mark the document as modified.
    EXPECT_FALSE(doc.IsModified());
}

// The source and target frames are drawn from different numbers (10 to 12 and 20 to 24), and a
// second document holds an untouched copy of the target, so a frame in the wrong place can be told
// from the right one.
TEST(GifImport, InsertKeepsFileOrderBeforeTheCurrentFrameAndMarksModified) {
    CKalvettoDoc src;
    MakeDoc(src, 20, 6, 3);
    for (int i = 0; i < 3; ++i) {
        Draw(src, i, 10 + i);
    }
    CKalvettoDoc doc, before;
    MakeDoc(doc, 20, 6, 5);
    MakeDoc(before, 20, 6, 5);
    for (int i = 0; i < 5; ++i) {
        Draw(doc, i, 20 + i);
        Draw(before, i, 20 + i);
    }
    // The return value is the number of frames added. Inserted at 2, the three images take places
    // 2 to 4, so old frame 2 moves to 5 and old frame 4 to 7.
    EXPECT_EQ(InsertGifBytes(doc, ExportToBytes(src), 2), 3);
    ASSERT_EQ(doc.GetFrameCount(), 8);
    ExpectSameFrame(doc, 0, before, 0);
    ExpectSameFrame(doc, 1, before, 1);
    for (int i = 0; i < 3; ++i) {
        ExpectSameFrame(doc, 2 + i, src, i);
    }
    ExpectSameFrame(doc, 5, before, 2);
    ExpectSameFrame(doc, 7, before, 4);
    EXPECT_TRUE(doc.IsModified());

    // No frame at the position: the images go to the front, still in file order.
    EXPECT_EQ(InsertGifBytes(doc, ExportToBytes(src), 8), 3);
    for (int i = 0; i < 3; ++i) {
        ExpectSameFrame(doc, i, src, i);
    }
}

TEST(GifImport, InsertDrawsOntoFramesOfTheAnimationsSize) {
    // A 4 × 4 GIF into a 6 × 3 animation: cropped at the bottom, white on the right.
    GifBuilder g;
    // Index 0 is black and falls where x + y is even, so the first row reads "#.#." and is then
    // filled up with two white pixels. The GIF's fourth row has no place in a height of 3 and is
    // dropped.
    g.Header(4, 4, {kBlack, kWhite})
        .Image(0, 0, 4, 4, Picture(4, 4, [](int x, int y) { return (x + y) % 2; }))
        .Trailer();
    CKalvettoDoc doc;
    MakeDoc(doc, 6, 3, 1);
    ASSERT_EQ(InsertGifBytes(doc, g.bytes, 0), 1);
    EXPECT_EQ(doc.GetFrames()[0]->GetSize(), CSize(6, 3));
    EXPECT_EQ(Rows(doc, 0), (std::vector<std::string>{"#.#...", ".#.#..", "#.#..."}));
}

// One 4 × 1 picture with its colour table, and the row it must give: '#' for black and '.' for
// white. The colour resolution and the minimum code size vary independently of the table, since
// neither may affect how an index is turned into black or white.
struct ColourCase {
    const char* name;
    std::vector<Rgb> table;
    int nColourRes;
    int nMinCodeSize;
    std::vector<BYTE> indices;  // 4 × 1 picture
    const char* want;
};

// An index has no fixed meaning; the brightness of its table entry decides. With the usual weights
// 0.299, 0.587 and 0.114, the dark red comes to about 81 and turns black, the light cyan to about
// 149 and turns white. The near-grey pairs fix the rounding: 127.4 rounds to 127 and is black,
// 127.9 rounds to 128 and is white, whereas cutting off the fraction would make both black.
// Without a table, index 0 is black and 1 is white.
TEST(GifImport, PixelsMapThroughTheColourTableByLuminance) {
    const Rgb red{200, 30, 30}, cyan{30, 200, 200};
    // All 256 entries are black but the last, so the white pixels need index 255 and with it the
    // full eight-bit code size.
    std::vector<Rgb> big(256, kBlack);
    big[255] = kWhite;
    const ColourCase cases[] = {
        {"ours", {kBlack, kWhite}, 0, 2, {0, 1, 1, 0}, "#..#"},
        {"colour resolution 7", {kBlack, kWhite}, 7, 2, {0, 1, 1, 0}, "#..#"},
        {"white listed first", {kWhite, kBlack}, 0, 2, {0, 1, 1, 0}, ".##."},
        {"256 entries, code size 8", big, 7, 8, {255, 0, 0, 255}, ".##."},
        {"dark red and light cyan", {red, cyan}, 0, 2, {1, 0, 1, 1}, ".#.."},
        {"no table", {}, 0, 2, {1, 0, 0, 1}, ".##."},
        // Either side of mid-grey, by the rule every colour follows: the rounded luminance.
        {"greys 127 and 128", {Rgb{127, 127, 127}, Rgb{128, 128, 128}}, 0, 2, {0, 1, 1, 0}, "#..#"},
        {"luminance 127.4 and 127.9",
         {Rgb{128, 127, 128}, Rgb{128, 128, 127}}, 0, 2, {0, 1, 0, 1}, "#.#."},
        {"greens of luminance 127.4 and 128.0",
         {Rgb{0, 217, 0}, Rgb{0, 218, 0}}, 0, 2, {1, 0, 1, 0}, ".#.#"},
        {"code size 3, four entries, two used",
         {kBlack, kWhite, red, cyan},
         1,
         3,
         {1, 1, 0, 1},
         "..#."},
    };
    for (const ColourCase& c : cases) {
        GifBuilder g;
        g.Header(4, 1, c.table, c.nColourRes)
            .Image(0, 0, 4, 1, c.indices, c.nMinCodeSize)
            .Trailer();
        CKalvettoDoc doc;
        // The assertion ends the whole test at the first case that throws, so the cases after it
        // are not run; the name in the message tells which one it was.
        ASSERT_NO_THROW(LoadBytes(doc, g.bytes)) << c.name;
        ASSERT_EQ(doc.GetFrameCount(), 1) << c.name;
        EXPECT_EQ(Rows(doc, 0)[0], c.want) << c.name;
    }
}

// What counts is the number of different colours the pixels use, not what they would turn into:
// grey 128 would become white by the luminance rule, yet black, white and grey together are
// refused. Both opening and inserting must refuse, and both must leave the frames, the size and
// the unmodified state alone.
TEST(GifImport, MoreThanTwoColoursIsRefusedAndChangesNothing) {
    const Rgb grey{128, 128, 128};
    GifBuilder g;
    g.Header(3, 1, {kBlack, kWhite, grey}).Image(0, 0, 3, 1, {0, 1, 2}).Trailer();
    // Two colours in the first image's local table, a third in the second image's.
    GifBuilder g2;
    // Index 1 is white through the global table in the first image and grey through the local one
    // in the second. Each image alone has two colours, so the count has to run over the whole file
    // and go by colour, not by index.
    g2.Header(3, 1, {kBlack, kWhite})
        .Image(0, 0, 3, 1, {0, 1, 1})
        .Image(0, 0, 3, 1, {0, 1, 1}, 2, false, {kBlack, grey})
        .Trailer();
    for (const auto* pBytes : {&g.bytes, &g2.bytes}) {
        CKalvettoDoc doc;
        MakeDoc(doc, 7, 7, 2);
        Draw(doc, 1, 3);
        try {
            LoadBytes(doc, *pBytes);
            FAIL() << "accepted";
        } catch (const CGifImportRefusal& e) {
            // The text must be the very message constant, and the list of messages must hold that
            // one entry and no other.
            EXPECT_STREQ(e.what(), kGifTooManyColoursMessage);
            // Nothing was replaced, so no warning against saving follows.
            EXPECT_EQ(e.GetMessages(), std::vector<std::string>{kGifTooManyColoursMessage});
        }
        EXPECT_EQ(doc.GetFrameCount(), 2);
        EXPECT_EQ(doc.GetFrameSize(), CSize(7, 7));
        try {
            InsertGifBytes(doc, *pBytes, 1);
            FAIL() << "accepted";
        } catch (const CGifImportRefusal& e) {
            EXPECT_EQ(e.GetMessages(), std::vector<std::string>{kGifTooManyColoursMessage});
        }
        EXPECT_EQ(doc.GetFrameCount(), 2);
        EXPECT_FALSE(doc.IsModified());
    }
    // Many entries but two colours used, and a third colour only as the transparent index: taken.
    GifBuilder ok;
    // Index 2 is grey in the table but transparent here, so its pixel shows the white background
    // and grey is not counted. The fourth entry is not used by any pixel.
    ok.Header(3, 1, {kBlack, kWhite, grey, grey})
        .Control(0, 0, 2)
        .Image(0, 0, 3, 1, {0, 2, 1})
        .Trailer();
    CKalvettoDoc doc;
    LoadBytes(doc, ok.bytes);
    EXPECT_EQ(Rows(doc, 0)[0], "#..");
    // The transparent index may lie beyond a two-entry table (ImageMagick writes such deltas).
    GifBuilder beyond;
    // The first image is all black. In the second, the transparent pixels at both ends let that
    // black show through and only the middle one is painted white, hence "#.#".
    beyond.Header(3, 1, {kBlack, kWhite})
        .Image(0, 0, 3, 1, {0, 0, 0})
        .Control(0, 0, 2)
        .Image(0, 0, 3, 1, {2, 1, 2})
        .Trailer();
    LoadBytes(doc, beyond.bytes);
    ASSERT_EQ(doc.GetFrameCount(), 2);
    EXPECT_EQ(Rows(doc, 1)[0], "#.#");
}

// A frame is the whole screen as it looks once its image has been drawn, not the image alone. The
// disposal of an image takes effect only before the next one is drawn: frame 2 still shows
// everything, and the clearing to white is first seen in frame 3. In the same way the pixel of
// image 4 is in frame 4 but gone from frame 5, while the pixel of image 3 stays.
TEST(GifImport, ImagesAreComposedWithOffsetsTransparencyAndDisposal) {
    const Rgb green{0, 255, 0};
    const std::vector<BYTE> black4x2(8, 0);
    GifBuilder g;
    g.Header(8, 4, {kBlack, kWhite, green, kBlack})
        .Control(5)
        .Image(2, 1, 4, 2, black4x2)  // 0: a black box
        .Image(0, 0, 2, 1, {0, 0})    // 1: no control extension
        .Control(3, 2, 2)             // 2: transparent except one pixel, then cleared
        .Image(0, 0, 8, 4, Picture(8, 4, [](int x, int y) { return x == 7 && y == 3 ? 0 : 2; }))
        .Image(0, 3, 1, 1, {0})  // 3: after the clear
        .Control(0, 3)           // 4: restored to the picture before it afterwards
        .Image(1, 3, 1, 1, {0})
        .Image(2, 3, 1, 1, {0})  // 5
        .Trailer();
    CKalvettoDoc doc;
    LoadBytes(doc, g.bytes);
    ASSERT_EQ(doc.GetFrameCount(), 6);
    using R = std::vector<std::string>;
    EXPECT_EQ(Rows(doc, 0), (R{"........", "..####..", "..####..", "........"}));
    EXPECT_EQ(Rows(doc, 1), (R{"##......", "..####..", "..####..", "........"}));
    EXPECT_EQ(Rows(doc, 2), (R{"##......", "..####..", "..####..", ".......#"}));
    EXPECT_EQ(Rows(doc, 3), (R{"........", "........", "........", "#......."}));
    EXPECT_EQ(Rows(doc, 4), (R{"........", "........", "........", "##......"}));
    EXPECT_EQ(Rows(doc, 5), (R{"........", "........", "........", "#.#....."}));
    // A control extension serves the one image after it; without one the time is 0.
    EXPECT_EQ(doc.GetFrameTime(0), 5);
    EXPECT_EQ(doc.GetFrameTime(1), 0);
    EXPECT_EQ(doc.GetFrameTime(2), 3);
    EXPECT_EQ(doc.GetFrameTime(3), 0);
}

// The strips reach different places within the bytes of a row at eight pixels to a byte: 3 to 22
// starts and ends inside a byte with a whole one between, 0 to 7 and 8 to 15 are exact bytes, 5 to
// 6 lies within one, and 1 to 29 runs to the right edge.
TEST(GifImport, DisposalToBackgroundClearsExactlyTheImagesRectangle) {
    for (const auto& [left, width] : {std::pair{3, 20}, {0, 8}, {8, 8}, {5, 2}, {1, 29}}) {
        GifBuilder g;
        // The strip is black on black, so drawing it changes nothing and white can come only from
        // its disposal. The last image, one black pixel on black, is there to give a frame that
        // shows the state after that disposal. The strip is one row high, so the second row must
        // stay black.
        g.Header(30, 2, {kBlack, kWhite})
            .Image(0, 0, 30, 2, std::vector<BYTE>(60, 0))
            .Control(0, 2)
            .Image(left, 0, width, 1, std::vector<BYTE>(width, 0))
            .Image(29, 1, 1, 1, {0})
            .Trailer();
        CKalvettoDoc doc;
        LoadBytes(doc, g.bytes);
        ASSERT_EQ(doc.GetFrameCount(), 3);
        const std::string want =
            std::string(left, '#') + std::string(width, '.') + std::string(30 - left - width, '#');
        EXPECT_EQ(Rows(doc, 2), (std::vector<std::string>{want, std::string(30, '#')}))
            << left << ", " << width;
    }
}

// Interlaced rows come in four passes: from row 0 in steps of 8, from 4 in steps of 8, from 2 in
// steps of 4, and from 1 in steps of 2. Small heights leave passes empty: height 1 has only the
// first, height 2 lacks the second and third, height 4 still lacks the second. Heights 9 and 17
// give the first pass two and three rows. The same picture stored plainly is the reference.
TEST(GifImport, InterlacedImagesAreDeinterlaced) {
    for (int h : {1, 2, 3, 4, 5, 6, 7, 8, 9, 17}) {
        const auto pic = Picture(5, h, [](int x, int y) { return ((x * 3 + y * y) % 5) < 2; });
        GifBuilder plain, laced;
        plain.Header(5, h, {kBlack, kWhite}).Image(0, 0, 5, h, pic).Trailer();
        laced.Header(5, h, {kBlack, kWhite}).Image(0, 0, 5, h, pic, 2, true).Trailer();
        CKalvettoDoc a, b;
        LoadBytes(a, plain.bytes);
        LoadBytes(b, laced.bytes);
        EXPECT_EQ(Rows(a, 0), Rows(b, 0)) << "height " << h;
    }
}

TEST(GifImport, ExtensionsAreSkippedByTheirSizes) {
    GifBuilder g;
    // The payloads contain the bytes 0x2C, 0x3B and 0x21, which outside a block would start an
    // image, end the file or start an extension. A reader that searched for them instead of
    // stepping over each block by its length byte would stop early or find images that are not
    // there.
    g.Header(4, 1, {kBlack, kWhite})
        .Comment(600, 0x2C)  // text made of image separators and trailers
        .Raw({0x21, 0xFF, 0x0B})
        .Text("XMP DataXMP")
        .Raw({3, 0x3B, 0x2C, 0x21, 1, 0x3B, 0})
        .Raw({0x21, 0x01, 12, 0, 0, 0, 0, 4, 0, 1, 0, 1, 1, 1, 0, 2, 'h', 'i', 0})  // plain text
        .Raw({0x21, 0xF9, 6, 0, 42, 0, 0, 0x3B, 0x2C, 0})  // a longer control extension
        .Loop()
        .Image(0, 0, 4, 1, {0, 1, 0, 1})
        .Comment(10)
        .Trailer();
    CKalvettoDoc doc;
    LoadBytes(doc, g.bytes);
    ASSERT_EQ(doc.GetFrameCount(), 1);
    EXPECT_EQ(Rows(doc, 0)[0], "#.#.");
    // The time comes from the control extension of six bytes instead of the usual four, and it
    // must survive the loop extension that stands between it and the image.
    EXPECT_EQ(doc.GetFrameTime(0), 42);
}

enum class Expect { Ok, Fails };
struct BadCase {
    const char* name;
    std::vector<BYTE> bytes;
    Expect expect;
};

// Keeps the first n bytes. The parameter is a copy, so the file passed in stays whole for the next
// case.
std::vector<BYTE> Cut(std::vector<BYTE> b, std::size_t n) {
    b.resize(n);
    return b;
}

// Damage to the structure of the file fails: missing bytes, even the trailer alone, or a minimum
// code size outside 2 to 8. Oddities within a complete file give a picture: images off the screen
// or larger than it, indices without a table entry, or no table. After a failure the document must
// hold the frame it had before.
TEST(GifImport, BadInputFailsCleanlyOrGivesAResult) {
    const auto pic = Picture(4, 2, [](int x, int) { return x % 2; });
    GifBuilder good;
    good.Header(4, 2, {kBlack, kWhite}).Image(0, 0, 4, 2, pic).Trailer();
    auto withCodeSize = [&](int n) {
        GifBuilder g;
        g.Header(4, 2, {kBlack, kWhite}).Data(0, {}).Trailer();
        // The kept bytes are the signature and screen descriptor (13), a table of two colours (6)
        // and the image descriptor (10), 29 in all. The next byte is the minimum code size, which
        // the appended bytes then supply.
        g.bytes = Cut(good.bytes, 13 + 6 + 10);  // up to the minimum code size
        g.Raw({n, 2, 0x44, 0x01, 0}).Trailer();
        return g.bytes;
    };
    GifBuilder g87;
    g87.Header(4, 2, {kBlack, kWhite}, 0, "GIF87a").Image(0, 0, 4, 2, pic).Trailer();
    GifBuilder zero, huge, big, off, larger, outside, notable, comments, dispose3;
    zero.Header(0, 0, {kBlack, kWhite}).Image(0, 0, 4, 2, pic).Trailer();
    huge.Header(65535, 65535, {kBlack, kWhite}).Image(0, 0, 4, 2, pic).Trailer();
    big.Header(20000, 20000, {kBlack, kWhite}).Image(0, 0, 4, 2, pic).Trailer();
    off.Header(4, 2, {kBlack, kWhite}).Image(60000, 60000, 4, 2, pic).Trailer();
    larger.Header(4, 2, {kBlack, kWhite})
        .Image(0, 0, 300, 200, Picture(300, 200, [](int x, int) { return x % 2; }))
        .Trailer();
    // Index 3 has no entry in the table of two and is not transparent either, yet the default code
    // size of 2 bits can express it.
    outside.Header(4, 2, {kBlack, kWhite}).Image(0, 0, 4, 2, {0, 1, 3, 0, 0, 0, 0, 0}).Trailer();
    // Index 2 lies between the table and the transparent index 3: outside the table all the same.
    GifBuilder between;
    // Index 3 is accepted as transparent though it lies beyond the table; that must not stretch
    // the valid range to include 2.
    between.Header(4, 2, {kBlack, kWhite})
        .Control(0, 0, 3)
        .Image(0, 0, 4, 2, {0, 3, 2, 0, 0, 0, 0, 0})
        .Trailer();
    notable.Header(4, 2, {}).Image(0, 0, 4, 2, pic).Trailer();
    comments.Header(4, 2, {kBlack, kWhite});
    for (int i = 0; i < 40; ++i) {
        comments.Comment(100000);
    }
    comments.Image(0, 0, 4, 2, pic).Trailer();
    // Restoring what was there before the first image means going back to the blank white screen,
    // so the second frame shows only its own pixel.
    dispose3.Header(4, 2, {kBlack, kWhite})
        .Control(0, 3)
        .Image(0, 0, 2, 1, {0, 0})
        .Image(3, 1, 1, 1, {0})
        .Trailer();
    const std::vector<BYTE> png = {0x89, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H'};

    const BadCase cases[] = {
        {"not a GIF", png, Expect::Fails},
        {"cut after 6 bytes", Cut(good.bytes, 6), Expect::Fails},
        {"cut after 13 bytes", Cut(good.bytes, 13), Expect::Fails},
        {"cut inside a sub-block", Cut(good.bytes, good.bytes.size() - 4), Expect::Fails},
        {"no trailer", Cut(good.bytes, good.bytes.size() - 1), Expect::Fails},
        {"GIF87a", g87.bytes, Expect::Ok},
        {"screen 0 x 0", zero.bytes, Expect::Fails},
        {"screen 65535 x 65535", huge.bytes, Expect::Fails},
        {"screen 20000 x 20000 for 8 pixels", big.bytes, Expect::Fails},
        {"image off the screen", off.bytes, Expect::Ok},
        {"image larger than the screen", larger.bytes, Expect::Ok},
        {"index outside the table", outside.bytes, Expect::Ok},
        {"index between the table and the transparent index", between.bytes, Expect::Ok},
        {"no table at all", notable.bytes, Expect::Ok},
        {"4 MB of comments", comments.bytes, Expect::Ok},
        {"restore to previous on the first image", dispose3.bytes, Expect::Ok},
        {"minimum code size 0", withCodeSize(0), Expect::Fails},
        {"minimum code size 1", withCodeSize(1), Expect::Fails},
        {"minimum code size 9", withCodeSize(9), Expect::Fails},
        {"minimum code size 12", withCodeSize(12), Expect::Fails},
    };
    for (const BadCase& c : cases) {
        CKalvettoDoc doc;
        MakeDoc(doc, 4, 2, 1);
        Draw(doc, 0, 1);
        const auto before = Rows(doc, 0);
        bool bThrew = false;
        try {
            LoadBytes(doc, c.bytes);
        } catch (const std::exception&) {
            // The exception's type does not matter in this table, only that one derived from
            // std::exception came out.
            bThrew = true;
        }
        EXPECT_EQ(bThrew, c.expect == Expect::Fails) << c.name;
        if (bThrew) {
            EXPECT_EQ(Rows(doc, 0), before) << c.name;  // the open animation stays
            EXPECT_EQ(doc.GetFrameCount(), 1) << c.name;
        }
    }

    using R = std::vector<std::string>;
    CKalvettoDoc doc;
    // One document takes all these files in turn, since each load replaces the frames of the one
    // before. An image wholly off the screen still gives a frame, a white one, and an oversized
    // one is cut to the screen's 4 × 2.
    LoadBytes(doc, off.bytes);
    EXPECT_EQ(Rows(doc, 0), (R{"....", "...."}));
    LoadBytes(doc, larger.bytes);
    EXPECT_EQ(Rows(doc, 0), (R{"#.#.", "#.#."}));
    // Decoding stops at the index outside the table; what it did not reach stays white.
    LoadBytes(doc, outside.bytes);
    EXPECT_EQ(Rows(doc, 0), (R{"#...", "...."}));
    LoadBytes(doc, between.bytes);
    EXPECT_EQ(Rows(doc, 0), (R{"#...", "...."}));
    LoadBytes(doc, notable.bytes);
    EXPECT_EQ(Rows(doc, 0), (R{"#.#.", "#.#."}));
    LoadBytes(doc, dispose3.bytes);
    EXPECT_EQ(Rows(doc, 1), (R{"....", "...#"}));
}

// A refused screen says why, not only that the format is unexpected.
TEST(GifImport, RefusedScreensNameTheirReason) {
    const std::vector<BYTE> pic(8, 0);
    struct Case {
        int nWidth, nHeight;
        std::vector<const char*> says;
    };
    // A side of exactly 32768 passes the limit on sides and is refused for another reason, that
    // eight pixels of data cannot account for such a screen. One side over the limit is enough, as
    // 40000 × 100 shows.
    const Case cases[] = {
        {32768, 32768, {"screen of 32768 x 32768 pixels", "larger than its image data could fill"}},
        {65535, 65535, {"65535 x 65535", "larger than 32768 pixels each way"}},
        {40000, 100, {"40000 x 100", "larger than 32768 pixels each way"}},
    };
    for (const Case& c : cases) {
        GifBuilder g;
        g.Header(c.nWidth, c.nHeight, {kBlack, kWhite}).Image(0, 0, 4, 2, pic).Trailer();
        CKalvettoDoc doc;
        MakeDoc(doc, 4, 2, 1);
        try {
            LoadBytes(doc, g.bytes);
            // Records the failure without leaving the test, so the remaining screens are still
            // tried. An exception of another type is not caught here and fails the test too.
            ADD_FAILURE() << c.nWidth << " x " << c.nHeight << " accepted";
        } catch (const CMemoryBudgetException& e) {
            for (const char* part : c.says)
                EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
        EXPECT_EQ(doc.GetFrameSize(), CSize(4, 2));
    }
}

// The cost lies in the screen, not in the images: each 1 × 1 image becomes a whole frame of 4096 ×
// 4096 at one bit a pixel, 2 MiB, so 3000 of them come to almost 6 GiB from a small file.
TEST(GifImport, ManySmallImagesOnABigScreenAreRefusedBeforeAllocating) {
    GifBuilder g;
    g.Header(4096, 4096, {kBlack, kWhite});
    for (int i = 0; i < 3000; ++i) {
        g.Image(i % 4096, i / 4096, 1, 1, {0});
    }
    g.Trailer();
    CKalvettoDoc doc;
    MakeDoc(doc, 8, 8, 1);
    EXPECT_THROW(LoadBytes(doc, g.bytes), CMemoryBudgetException);
    EXPECT_EQ(doc.GetFrameSize(), CSize(8, 8));
}

TEST(GifImport, AGifWithoutImagesOpensAsOneWhiteFrame) {
    GifBuilder g;
    g.Header(9, 3, {kBlack, kWhite}).Loop().Comment(5).Trailer();
    CKalvettoDoc doc;
    LoadBytes(doc, g.bytes);
    ASSERT_EQ(doc.GetFrameCount(), 1);
    EXPECT_EQ(doc.GetFrameSize(), CSize(9, 3));
    EXPECT_EQ(Rows(doc, 0), (std::vector<std::string>(3, ".........")));
    // Inserted, it adds nothing.
    CKalvettoDoc other;
    MakeDoc(other, 9, 3, 2);
    EXPECT_EQ(InsertGifBytes(other, g.bytes, 1), 0);
    EXPECT_EQ(other.GetFrameCount(), 2);
    EXPECT_FALSE(other.IsModified());
}

}  // namespace

namespace {

// The budget for one test, the previous one back afterwards.
class BudgetScope {
  public:
    // The old budget is read in the member initialiser, which runs before the body sets the new
    // one; read any later, it would already be the new value.
    explicit BudgetScope(std::uint64_t nBytes) : m_nBefore(GetMemoryBudget()) {
        SetMemoryBudget(nBytes);
    }
    // Runs however the scope is left, also when an ASSERT returns early or an exception passes, so
    // the tests that follow find the budget they expect.
    ~BudgetScope() { SetMemoryBudget(m_nBefore); }
    // A copy would put the old budget back a second time, possibly in the middle of another scope.
    BudgetScope(const BudgetScope&) = delete;
    BudgetScope& operator=(const BudgetScope&) = delete;

  private:
    std::uint64_t m_nBefore;
};

}  // namespace

// What an import holds at its peak: the frames it builds and a few MiB besides (the decoder's
// window and tables), not the code bytes again nor a second copy of the pictures.
TEST(GifImport, PeakMemoryIsTheFramesAndAFewMiB) {
    struct Case {
        const char* pszName;
        std::vector<BYTE> gif;
        int nFrames;
        CSize size;
        std::uint64_t nBudget;
    };
    std::vector<Case> cases;
    {
        // Many 1 × 1 images on a big screen: each a whole frame, within a small budget.
        GifBuilder g;
        // A frame takes 128 KiB here, so 300 take 37.5 MiB of the 64 MiB budget. A second copy of
        // them all would need 75 MiB and break it.
        g.Header(1024, 1024, {kBlack, kWhite});
        for (int i = 0; i < 300; ++i) {
            g.Image(i, 0, 1, 1, {0});
        }
        g.Trailer();
        cases.push_back({"300 images of 1 x 1", std::move(g.bytes), 300, CSize(1024, 1024),
                         std::uint64_t{64} << 20});
    }
    {
        // One large frame of noise, whose codes are larger than its pixels.
        CKalvettoDoc src;
        MakeDoc(src, 8000, 4000, 1);
        // The fixed seed gives the same picture, and so the same file size and peak, on each run.
        // Noise hardly repeats, which leaves LZW nothing to shorten.
        std::mt19937 rng(9);
        BYTE* p = src.GetFrames()[0]->m_bitmap.GetBits();
        for (std::uint64_t i = 0; i < src.GetFrameByteSize(); ++i) {
            p[i] = static_cast<BYTE>(rng());
        }
        cases.push_back({"one noise frame", ExportToBytes(src), 1, CSize(8000, 4000),
                         kDefaultMemoryBudget});
    }
    for (const Case& c : cases) {
        const BudgetScope budget(c.nBudget);
        const std::uint64_t nRaw = c.nFrames * GetFrameByteSize(c.size);
        CKalvettoDoc doc;
        // The GIF was built before the measuring starts, so the work of making it is not part of
        // the peak.
        const std::size_t nPeak = alloctrack::PeakBytesDuring([&] { LoadBytes(doc, c.gif); });
        EXPECT_EQ(doc.GetFrameCount(), c.nFrames) << c.pszName;
        // The frames plus 30 per cent plus 3 MiB: for the 300 images 37.5 MiB of frames allow
        // 51.75 MiB, for the noise frame 4,000,000 bytes allow about 8.3 million.
        EXPECT_LE(nPeak, nRaw * 13 / 10 + (std::uint64_t{3} << 20)) << c.pszName;
        // The estimate must cover what an import really takes, or a budget check based on it would
        // let through more than it promises.
        EXPECT_LE(nPeak, GetAnimationMemoryNeed(c.nFrames, c.size)) << c.pszName;
    }
    // Pixels drawn where the images said.
    const BudgetScope budget(cases[0].nBudget);
    CKalvettoDoc doc;
    LoadBytes(doc, cases[0].gif);
    EXPECT_EQ(Pixel(doc, 0, 0, 0), 0);
    // Image i draws the pixel at column i and nothing is disposed of, so the pixels add up: the
    // last frame has column 298 black from the image before, while column 300 was never drawn.
    EXPECT_EQ(Pixel(doc, 299, 298, 0), 0);
    EXPECT_EQ(Pixel(doc, 299, 300, 0), 1);
}

// A Cancel stops the decoding before the next image: the images after it are never read, and
// the animation keeps its frames and its unmodified state.
TEST(GifImport, AProgressThatAsksToStopEndsTheImportBeforeTheNextImage) {
    CKalvettoDoc src;
    MakeDoc(src, 16, 4, 10);
    for (int i = 0; i < 10; ++i) {
        Draw(src, i, i + 1);
    }
    const std::vector<BYTE> gif = ExportToBytes(src);
    // Stops before the first image, in the middle, before the last, and at the final call when all
    // ten are decoded. Even that last one cancels, so nothing may enter the document before it has
    // been answered.
    for (const int nStopAt : {0, 3, 9, 10}) {
        SCOPED_TRACE(nStopAt);
        CKalvettoDoc doc, before;
        MakeDoc(doc, 16, 4, 2);
        MakeDoc(before, 16, 4, 2);
        Draw(doc, 1, 7);
        Draw(before, 1, 7);
        int nCalls = 0, nLastDone = -1, nLastTotal = 0;
        // The span makes this an archive that reads, where a plain vector, as in the export
        // helper, makes one that writes. Each round gets its own, starting at the first byte.
        CArchive ar{std::span<const BYTE>(gif)};
        EXPECT_THROW(doc.ImportGif(ar, FALSE, 1,
                                   [&](int nDone, int nTotal) {
                                       ++nCalls;
                                       nLastDone = nDone;
                                       nLastTotal = nTotal;
                                       return nDone < nStopAt;
                                   }),
                     CImportCancelled);
        EXPECT_EQ(nCalls, nStopAt + 1);  // images 0 … nStopAt - 1 decoded, no more
        EXPECT_EQ(nLastDone, nStopAt);
        // This holds for the stop at 0 as well, so the total is already known at the first call,
        // before any image is decoded.
        EXPECT_EQ(nLastTotal, 10);
        ASSERT_EQ(doc.GetFrameCount(), 2);
        ExpectSameFrame(doc, 1, before, 1);
        EXPECT_FALSE(doc.IsModified());
    }
    // A progress that never stops gives what no progress gives.
    CKalvettoDoc with, without;
    MakeDoc(with, 16, 4, 1);
    MakeDoc(without, 16, 4, 1);
    CArchive ar{std::span<const BYTE>(gif)};
    int nCalls = 0;
    // The condition is true at each call; the lambda only counts. Inserted at 0, the ten images
    // stand before the original frame, so the comparison below runs over 11 frames.
    EXPECT_EQ(with.ImportGif(ar, FALSE, 0, [&](int, int) { return ++nCalls > 0; }), 10);
    EXPECT_EQ(nCalls, 11);  // before each image and at the end
    EXPECT_EQ(InsertGifBytes(without, gif, 0), 10);
    for (int i = 0; i < 11; ++i) {
        ExpectSameFrame(with, i, without, i);
    }
}

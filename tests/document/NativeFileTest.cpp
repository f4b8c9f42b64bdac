// The native animation file: what is written byte for byte, what the three versions load as,
// and how bad files are refused without touching the open animation.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AllocTracker.h"
#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"
#include "document/gif/LzwTestStreams.h"
#include "NativeFileFixtures.h"

using klvtest::FileBuilder;

namespace {

// A CArchive over a writable vector stores and one over a const vector loads, so the constructor
// argument alone decides the direction here and in Load.
std::vector<BYTE> Save(CKalvettoDoc& doc) {
    std::vector<BYTE> out;
    CArchive ar(out);
    doc.Serialize(ar);
    return out;
}

void Load(CKalvettoDoc& doc, const std::vector<BYTE>& bytes) {
    CArchive ar(bytes);
    LoadDocument(doc, ar);
}

// Reads the whole frame with its row padding. Rows are padded to 16 bits, so 33 pixels take 6
// bytes and 105 pixels take 14.
std::vector<BYTE> Bits(CKalvettoDoc& doc, int nIndex) {
    std::vector<BYTE> bits(static_cast<std::size_t>(doc.GetFrameByteSize()));
    doc.GetFrameBitmap(nIndex)->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    return bits;
}

// Frame bits with a recognisable pattern in every row.
std::vector<BYTE> Pattern(int cx, int cy, unsigned nSeed) {
    std::vector<BYTE> bits(static_cast<std::size_t>(GetFrameByteSize({cx, cy})));
    // A fixed seed gives the same bytes on each call, so a test can build the expected frame again
    // instead of keeping it.
    std::mt19937 rng(nSeed);
    for (auto& b : bits)
        b = static_cast<BYTE>(rng());
    return bits;
}

// An open animation that must survive a failed load unchanged.
struct Survivor {
    CKalvettoDoc doc;
    Survivor() {
        // The size and both times differ from the 16 x 1 frames and time 10 used by most of the
        // bad files, so a header taken over before the failure would show. The size comes before
        // AddFrame because the new frames are made in it.
        doc.m_sizeFrame = CSize(24, 5);
        doc.m_nDefaultFrameTime = 17;
        doc.AddFrame();
        doc.AddFrame();
        doc.SetFrameTime(1, 3);
        // A successful load clears this flag, so it is set here to reveal a load that cleared it
        // and then failed.
        doc.SetModifiedFlag(true);
    }
    void ExpectUnchanged(const std::string& strCase) {
        EXPECT_EQ(doc.GetFrameCount(), 2) << strCase;
        EXPECT_EQ(doc.GetFrameSize(), CSize(24, 5)) << strCase;
        EXPECT_EQ(doc.GetDefaultFrameTime(), 17) << strCase;
        EXPECT_EQ(doc.GetFrameTime(1), 3) << strCase;
        EXPECT_TRUE(doc.IsModified()) << strCase;
    }
};

}  // namespace

// The header takes 20 bytes: the length byte, 11 characters and four words. The record adds 2 for
// the time and 4 for N, and 160 x 120 pixels make 20 x 120 = 2400 bytes, 2426 together. A new
// frame is white, which is stored as 1 bits.
TEST(NativeFile, NewAnimationIs2426BytesExactly) {
    CKalvettoDoc doc;
    doc.OnNewDocument();
    const auto bytes = Save(doc);
    std::vector<BYTE> want = FileBuilder()
                                 .Header("KALVETTO001", 1, 160, 120, 10)
                                 .Word(0)
                                 .DWord(2400)
                                 .Fill(2400, 0xFF)
                                 .Build();
    // Stops the test on a wrong size, so the comparison and the index below work on a file of the
    // right length.
    ASSERT_EQ(bytes.size(), 2426u);
    EXPECT_EQ(bytes, want);
    EXPECT_EQ(bytes[0], 0x0B);
}

// 105 pixels need 14 bytes a row, so ten rows make 140. The record's time is at offset 20, N at 22
// and the pixels at 26.
TEST(NativeFile, OddWidthStoresTheFrameByteSize) {
    CKalvettoDoc doc;
    doc.m_sizeFrame = CSize(105, 10);
    doc.AddFrame();
    const auto pattern = Pattern(105, 10, 1);
    doc.GetFrameBitmap(0)->SetBitmapBits(140, pattern.data());
    const auto bytes = Save(doc);
    ASSERT_EQ(bytes.size(), 20u + 6 + 140);
    EXPECT_EQ(bytes[22], 140);  // N, low byte
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 26, bytes.end()), pattern);
}

TEST(NativeFile, LongerBlockLoadsTheSamePixels) {
    // 105 pixels: 14 bytes a row; some files carry 150 bytes, 10 extra after the rows.
    const auto pattern = Pattern(105, 10, 2);
    std::vector<BYTE> block = pattern;
    // The extra bytes are zero, which would be black pixels if they were taken for a row. N
    // becomes 150 while the frame still uses only the first 140.
    block.insert(block.end(), 10, 0x00);
    CKalvettoDoc doc;
    Load(doc, FileBuilder().Header("KALVETTO001", 1, 105, 10, 10).Record(4, block).Build());
    ASSERT_EQ(doc.GetFrameCount(), 1);
    EXPECT_EQ(Bits(doc, 0), pattern);
    EXPECT_EQ(doc.GetFrameTime(0), 4);
}

// The sizes cover a large frame, a width that is no multiple of 8, a row padded from one byte to
// two, and the default size.
TEST(NativeFile, RoundTripKeepsFramesTimesAndOrder) {
    for (CSize size : {CSize(1024, 1024), CSize(17, 3), CSize(8, 8), CSize(160, 120)}) {
        CKalvettoDoc doc;
        doc.m_sizeFrame = size;
        // The largest time a word can hold, which would come back as -1 if it were read as signed
        // 16 bits.
        doc.m_nDefaultFrameTime = 65535;
        for (int i = 0; i < 3; ++i) {
            doc.AddFrame();
            const auto pattern = Pattern(size.cx, size.cy, static_cast<unsigned>(i));
            doc.GetFrameBitmap(i)->SetBitmapBits(static_cast<DWORD>(pattern.size()),
                                                 pattern.data());
        }
        doc.SetFrameTime(1, 32767);  // frames 0 and 2 keep time 0: the default applies
        const auto bytes = Save(doc);
        // Three bytes of N are needed for the largest frame: 1024 x 1024 pixels take 128 x 1024 =
        // 131072 bytes, stored as 00 00 02 00.
        EXPECT_EQ(bytes[22] | bytes[23] << 8 | bytes[24] << 16, GetFrameByteSize(size));

        CKalvettoDoc back;
        // Set beforehand so that the check below proves the load cleared it.
        back.SetModifiedFlag(true);
        Load(back, bytes);
        ASSERT_EQ(back.GetFrameCount(), 3);
        EXPECT_EQ(back.GetFrameSize(), size);
        EXPECT_EQ(back.GetDefaultFrameTime(), 65535);
        EXPECT_EQ(back.GetDocumentFormat(), DocumentFormat::Klv001);
        EXPECT_FALSE(back.IsModified());
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(Bits(back, i), Pattern(size.cx, size.cy, static_cast<unsigned>(i)));
            EXPECT_EQ(back.GetFrameTime(i), i == 1 ? 32767 : 0);
        }
    }
}

// Version 000 has one 28-byte block after the header, and version 002 has one before each record.
// The blocks are filled with different nonzero bytes, so a reader that took them for a time or a
// length would go astray.
TEST(NativeFile, LzwVersionsPlaceTheir28ByteBlocks) {
    const int cx = 105, cy = 10;
    std::vector<std::vector<BYTE>> frames = {Pattern(cx, cy, 7), Pattern(cx, cy, 8)};
    std::vector<std::vector<BYTE>> codes;
    // Taken by reference, since the changed padding must also be in the frames that the loaded
    // bits are compared with. Of the 14 bytes in a row, 13 hold 104 pixels, so the last byte has
    // one pixel in its top bit and seven bits of padding, which 0x7F sets.
    for (auto& f : frames) {
        for (int y = 0; y < cy; ++y) {
            // Row padding reads back as it was decoded into: white.
            f[static_cast<std::size_t>(y) * 14 + 13] |= 0x7F;
        }
        codes.push_back(lzwtest::Encode(lzwtest::FramePixels(f, cx, cy)));
    }
    const auto v000 = FileBuilder()
                          .Header("KALVETTO000", 2, cx, cy, 12)
                          .Fill(28, 0x5A)
                          .Record(0, codes[0])
                          .Record(9, codes[1])
                          .Build();
    const auto v002 = FileBuilder()
                          .Header("KALVETTO002", 2, cx, cy, 12)
                          .Fill(28, 0xA5)
                          .Record(0, codes[0])
                          .Fill(28, 0x21)
                          .Record(9, codes[1])
                          .Build();
    // Both files carry the same code streams, so the same frames must come out whichever layout
    // held them.
    for (const auto& [bytes, format] :
         {std::pair{v000, DocumentFormat::Klv000}, std::pair{v002, DocumentFormat::Klv002}}) {
        CKalvettoDoc doc;
        Load(doc, bytes);
        ASSERT_EQ(doc.GetFrameCount(), 2);
        EXPECT_EQ(doc.GetDocumentFormat(), format);
        EXPECT_EQ(doc.GetDefaultFrameTime(), 12);
        EXPECT_EQ(Bits(doc, 0), frames[0]);
        EXPECT_EQ(Bits(doc, 1), frames[1]);
        EXPECT_EQ(doc.GetFrameTime(1), 9);
    }
    // The block of one version read as the other is misplaced: no valid animation results.
    std::vector<BYTE> swapped = v000;
    // Offset 0 is the length byte, so offset 11 is the last character of the magic. The first
    // record still lines up, since both versions have 28 bytes after the header, but the second is
    // then looked for 28 bytes too far on.
    swapped[11] = '2';
    CKalvettoDoc doc;
    EXPECT_ANY_THROW(Load(doc, swapped));
}

TEST(NativeFile, MagicInEveryStringForm) {
    // The reader accepts the longer length forms and UTF-16 characters.
    std::vector<BYTE> utf16 = FileBuilder().Byte(0xFF).Word(0xFFFE).Byte(11).Build();
    // Each character becomes two bytes, low byte first, so the length of 11 counts characters and
    // not bytes.
    for (char ch : std::string("KALVETTO001")) {
        utf16.push_back(static_cast<BYTE>(ch));
        utf16.push_back(0);
    }
    // A length byte of 0xFF says that a word follows with the real length. If that word is 0xFFFF,
    // as in the next prefix, a double word follows it.
    const std::vector<BYTE> wordLength = FileBuilder().Byte(0xFF).Word(11).Build();
    const std::vector<BYTE> dwordLength = FileBuilder().Byte(0xFF).Word(0xFFFF).DWord(11).Build();
    for (const auto& prefix : {utf16, wordLength, dwordLength}) {
        FileBuilder file;
        file.Bytes(prefix);
        // The UTF-16 prefix already holds its characters, 4 + 22 = 26 bytes. The other two are
        // only 3 and 7 bytes long and still need the text.
        if (prefix.size() < 20) {
            for (char ch : std::string("KALVETTO001"))
                file.Byte(static_cast<BYTE>(ch));
        }
        // The four header words are written singly because Header would put a second magic, in the
        // one-byte length form, before them.
        file.Word(1).Word(16).Word(1).Word(10).Record(0, {0x0F, 0xF0});
        CKalvettoDoc doc;
        Load(doc, file.Build());
        ASSERT_EQ(doc.GetFrameCount(), 1);
        EXPECT_EQ(Bits(doc, 0), (std::vector<BYTE>{0x0F, 0xF0}));
    }
}

// The file ends right after its header, without even a 28-byte block, and is still valid. The
// width of 33 gives rows of 6 bytes, and the frame that is supplied does not count as a change by
// the user.
TEST(NativeFile, ZeroFramesOpensOneBlankFrameOfItsSize) {
    CKalvettoDoc doc;
    Load(doc, FileBuilder().Header("KALVETTO002", 0, 33, 7, 5).Build());
    ASSERT_EQ(doc.GetFrameCount(), 1);
    EXPECT_EQ(doc.GetFrameSize(), CSize(33, 7));
    EXPECT_EQ(Bits(doc, 0), std::vector<BYTE>(6 * 7, 0xFF));
    EXPECT_FALSE(doc.IsModified());
}

// Every bad file is refused, the open animation stays, and no more than a little memory is
// taken whatever the file declares.
TEST(NativeFile, BadFilesAreRefusedAndTheAnimationStays) {
    // A valid stream for sixteen white pixels. It lets a case fail for its layout or its frame
    // size and not for its codes.
    const auto white16 = lzwtest::Encode(std::vector<BYTE>(16, 1));
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // Each case breaks one rule and keeps the rest plausible where it can. In "block shorter than
    // the frame", 16 x 2 pixels need 4 bytes and N says 2, but two more bytes follow, so the file
    // as a whole is long enough. In "wider than a bitmap can be", 40000 pixels take exactly the
    // 5000 bytes given, so only the width is at fault.
    std::vector<Case> cases = {
        {"empty", {}},
        {"shorter than its magic", FileBuilder().Byte(11).Bytes({'K', 'A', 'L'}).Build()},
        {"magic without header", FileBuilder().Magic("KALVETTO001").Word(1).Build()},
        {"unknown magic",
         FileBuilder().Header("KALVETTO004", 1, 16, 1, 10).Record(0, {0, 0}).Build()},
        {"lower-case magic",
         FileBuilder().Header("kalvetto001", 1, 16, 1, 10).Record(0, {0, 0}).Build()},
        {"huge string length", FileBuilder().Byte(0xFF).Word(0xFFFF).DWord(0xFFFFFFF0).Build()},
        {"width 0", FileBuilder().Header("KALVETTO001", 1, 0, 1, 10).Record(0, {}).Build()},
        {"height 0", FileBuilder().Header("KALVETTO001", 1, 16, 0, 10).Record(0, {}).Build()},
        {"65535 frames of 65535 x 65535 in 30 bytes",
         FileBuilder()
             .Header("KALVETTO001", 65535, 65535, 65535, 10)
             .Word(0)
             .DWord(0xFFFFFFFF)
             .Build()},
        {"LZW: 65535 huge frames",
         FileBuilder().Header("KALVETTO002", 65535, 65535, 65535, 10).Fill(60, 0).Build()},
        {"N = 0xFFFFFFFF", FileBuilder()
                               .Header("KALVETTO001", 1, 16, 1, 10)
                               .Word(0)
                               .DWord(0xFFFFFFFF)
                               .Fill(2, 0)
                               .Build()},
        {"N past the end",
         FileBuilder().Header("KALVETTO001", 1, 16, 1, 10).Word(0).DWord(3).Fill(2, 0).Build()},
        {"cut inside a frame", FileBuilder()
                                   .Header("KALVETTO001", 2, 16, 1, 10)
                                   .Record(0, {1, 2})
                                   .Word(0)
                                   .DWord(2)
                                   .Byte(1)
                                   .Build()},
        {"cut inside a record header",
         FileBuilder().Header("KALVETTO001", 1, 16, 1, 10).Word(0).Byte(2).Build()},
        {"block shorter than the frame",
         FileBuilder().Header("KALVETTO001", 1, 16, 2, 10).Record(0, {1, 2}).Fill(2, 0).Build()},
        {"version 000 without its block",
         FileBuilder().Header("KALVETTO000", 1, 16, 1, 10).Record(0, white16).Build()},
        {"version 002 cut in a block",
         FileBuilder().Header("KALVETTO002", 1, 16, 1, 10).Fill(20, 0).Build()},
        {"LZW block too short for the frame", FileBuilder()
                                                  .Header("KALVETTO002", 1, 1024, 1024, 10)
                                                  .Fill(28, 0)
                                                  .Record(0, white16)
                                                  .Build()},
        {"too many frames for the bytes", FileBuilder()
                                              .Header("KALVETTO001", 3, 16, 1, 10)
                                              .Record(0, {1, 2})
                                              .Record(0, {1, 2})
                                              .Build()},
        {"wider than a bitmap can be", FileBuilder()
                                           .Header("KALVETTO001", 1, 40000, 1, 10)
                                           .Record(0, std::vector<BYTE>(5000, 0))
                                           .Build()},
    };
    for (const Case& c : cases) {
        // A fresh animation for each case, so damage done by one file cannot show up under the
        // name of another. It is built outside the measured call.
        Survivor s;
        bool bThrew = false;
        const std::size_t nPeak = alloctrack::PeakBytesDuring([&] {
            try {
                // The exception is caught inside the measured call, so that the peak is still
                // returned and can be checked for a load that failed.
                Load(s.doc, c.bytes);
            } catch (const std::exception&) {
                bThrew = true;
            }
        });
        EXPECT_TRUE(bThrew) << c.name;
        // 4 MiB is far below what the declared sizes would need: a single frame of 65535 x 65535
        // pixels is about 512 MiB. A reader that allocates before comparing the header with the
        // bytes left goes over it.
        EXPECT_LT(nPeak, std::size_t{4} << 20) << c.name;
        s.ExpectUnchanged(c.name);
    }
}

TEST(NativeFile, AllocationTrackerSeesLargeBlocks) {
    // Guard for the bound above: a reader that did allocate would be seen.
    const std::size_t nPeak = alloctrack::PeakBytesDuring([] {
        // Twice the bound used for the bad files. One byte is written and read back so that the
        // allocation cannot be optimised away.
        std::vector<BYTE> big(std::size_t{8} << 20);
        big[12345] = 1;
        EXPECT_EQ(big[12345], 1);
    });
    EXPECT_GE(nPeak, std::size_t{8} << 20);
}

TEST(NativeFile, FailuresSayUnexpectedFileFormat) {
    CKalvettoDoc doc;
    try {
        // The header promises two frames and the file ends after the first, so the failure comes
        // from running out of data and not from a bad value.
        Load(doc, FileBuilder().Header("KALVETTO001", 2, 16, 1, 10).Record(0, {1, 2}).Build());
        FAIL() << "a cut file loaded";
    } catch (const CArchiveException& e) {
        EXPECT_STREQ(e.what(), "Unexpected file format.");
    }
}

// LZW data that is not what a writer makes loads as far as it is valid; the rest stays white.
TEST(NativeFile, LzwStreamsDecodeAsFarAsTheyAreValid) {
    using lzwtest::CodePacker;
    // Packs pairs of a code and its width in bits. With two-bit roots, 4 clears the table, 5 ends
    // the stream and 6 is the first free code, all three bits wide at the start.
    auto stream = [](std::vector<std::pair<unsigned, int>> codes, std::size_t nPad) {
        CodePacker p;
        for (auto [c, w] : codes)
            p.Put(c, w);
        auto bytes = p.Bytes();
        bytes.resize(bytes.size() + nPad, 0);  // enough bytes for the frame to be describable
        return bytes;
    };
    struct Case {
        const char* name;
        std::vector<BYTE> codes;
        std::vector<BYTE> want;  // the 16 × 1 frame's two bytes
    };
    // Black pixels are 0 bits, counted from the top bit. After the clear, code 0 gives one black
    // pixel, 0x7F; code 6, equal to the next free code, repeats it and adds one more, three in
    // all, 0x1F. With the end code missing, the nine bits sit in two bytes and the seven zero bits
    // left over read as two further codes 0, so four pixels turn black, 0x0F.
    const std::vector<Case> cases = {
        {"code above the next free code", stream({{4, 3}, {0, 3}, {7, 3}}, 0), {0x7F, 0xFF}},
        {"first code not a root", stream({{4, 3}, {6, 3}, {0, 3}}, 0), {0xFF, 0xFF}},
        {"code equal to the next free code",
         stream({{4, 3}, {0, 3}, {6, 3}, {5, 3}}, 0),
         {0x1F, 0xFF}},
        {"end code missing", stream({{4, 3}, {0, 3}, {0, 3}}, 0), {0x0F, 0xFF}},
        {"end code early", stream({{4, 3}, {0, 3}, {5, 3}, {0, 3}}, 0), {0x7F, 0xFF}},
        {"more pixels than the frame", lzwtest::Encode(std::vector<BYTE>(100, 0)), {0x00, 0x00}},
    };
    for (const Case& c : cases) {
        CKalvettoDoc doc;
        Load(doc, FileBuilder()
                      .Header("KALVETTO002", 1, 16, 1, 10)
                      .Fill(28, 0)
                      .Record(0, c.codes)
                      .Build());
        ASSERT_EQ(doc.GetFrameCount(), 1) << c.name;
        EXPECT_EQ(Bits(doc, 0), c.want) << c.name;
    }
}

TEST(NativeFile, AnimationOverTheMemoryBudgetIsRefused) {
    const std::uint64_t nOld = GetMemoryBudget();
    // At 1 MiB the canvas alone is too much: 21 bytes a pixel for 512 x 512 pixels is about 5.3
    // MiB, though the frame itself takes only 32 KiB.
    SetMemoryBudget(1 << 20);
    CKalvettoDoc doc;
    doc.m_sizeFrame = CSize(512, 512);
    doc.AddFrame();
    doc.SetFrameTime(0, 7);
    const auto bytes = Save(doc);
    Survivor s;
    EXPECT_THROW(Load(s.doc, bytes), CMemoryBudgetException);
    s.ExpectUnchanged("over budget");
    // The budget belongs to the whole process, so it is put back before the second load and for
    // the tests that run afterwards.
    SetMemoryBudget(nOld);
    // Within the budget again, the same bytes load whole.
    ASSERT_NO_THROW(Load(s.doc, bytes));
    EXPECT_EQ(s.doc.GetFrameCount(), 1);
    EXPECT_EQ(s.doc.GetFrameSize(), CSize(512, 512));
    // Saving again gives a single check on the header, the frame time and the pixels together.
    EXPECT_EQ(Save(s.doc), bytes);
}

// The frame count is stored in a word, where 65536 would wrap round to 0. Frames of one pixel keep
// the memory for so many of them small.
TEST(NativeFile, MoreThan65535FramesCannotBeSaved) {
    CKalvettoDoc doc;
    doc.m_sizeFrame = CSize(1, 1);
    for (int i = 0; i < 65536; ++i)
        doc.AppendFrame(std::make_unique<CFrame>(1, 1));
    std::vector<BYTE> out;
    CArchive ar(out);
    EXPECT_THROW(doc.Serialize(ar), std::length_error);
    // The count must be checked before the first byte is written, or a refused save would leave
    // part of a file behind.
    EXPECT_TRUE(out.empty());
}

// The 24-bit picture codec of the clipboard and of "Insert bitmap": exact bytes written, and
// readers that honour the header and never read past their data.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "document/export/PixelFunctions.h"
#include "view/exchange/Dib.h"
#include "support/ScratchFolder.h"

namespace {

// Lowest byte first, as DIB and BMP fields are stored, whatever the byte order of the machine.
void Put32(std::vector<BYTE>& d, std::size_t at, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        d[at + k] = static_cast<BYTE>(v >> (8 * k));
}
void Put16(std::vector<BYTE>& d, std::size_t at, std::uint16_t v) {
    d[at] = static_cast<BYTE>(v);
    d[at + 1] = static_cast<BYTE>(v >> 8);
}
std::uint32_t Get32(const std::vector<BYTE>& d, std::size_t at) {
    // A BYTE is promoted to int before it is shifted. The top byte is made unsigned first, because
    // a value of 0x80 or more shifted by 24 would not fit a signed int.
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) |
           (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// A hand-made DIB: header of nHeader bytes, nClrUsed colour-table entries of garbage, then rows
// of a picture whose stored row i, pixel j has the bytes pixel(j, i).
struct DibFixture {
    // The defaults form a valid block that tests then change in one respect: 9 pixel bytes fill up
    // to 12 per row, so it has 40 + 2 × 12 = 64 bytes.
    int w = 3;
    // A negative height declares the rows top-down; MakeDib writes the sign into the header and
    // uses the magnitude for the row count.
    int h = 2;
    std::uint32_t nHeader = 40;
    std::uint16_t nBitCount = 24;
    std::uint32_t nCompression = 0;
    std::uint32_t nClrUsed = 0;
    std::int64_t nCut = 0;  // bytes removed from the end
};

std::vector<BYTE> MakeDib(const DibFixture& s, std::uint32_t (*pixel)(int j, int i)) {
    const int absH = s.h < 0 ? -s.h : s.h;
    // A width of zero or less gets no row bytes, so the block can still be built while its header
    // declares the bad width.
    const std::size_t row = static_cast<std::size_t>(Dib24RowBytes(s.w > 0 ? s.w : 0));
    // The block needs at least 36 bytes, since the fields are written up to offset 35 whatever
    // nHeader says. With nHeader 12 and the default picture it has exactly 12 + 24 = 36; the rows
    // then overwrite the fields from offset 12 on.
    std::vector<BYTE> d(s.nHeader + 4 * s.nClrUsed + row * static_cast<std::size_t>(absH), 0);
    Put32(d, 0, s.nHeader);
    Put32(d, 4, static_cast<std::uint32_t>(s.w));
    Put32(d, 8, static_cast<std::uint32_t>(s.h));
    Put16(d, 12, 1);
    Put16(d, 14, s.nBitCount);
    Put32(d, 16, s.nCompression);
    Put32(d, 32, s.nClrUsed);
    for (std::size_t k = 0; k < 4 * s.nClrUsed; ++k)
        d[s.nHeader + k] = 0x5A;  // not pixels
    BYTE* rows = d.data() + s.nHeader + 4 * s.nClrUsed;
    for (int i = 0; i < absH; ++i)
        for (int j = 0; j < s.w; ++j)
            SetPixel24(rows, s.w, absH, j, i, pixel(j, i));
    // The cut has to come last, as the rows above are written at their full length. The header
    // goes on declaring the uncut picture.
    d.resize(d.size() - static_cast<std::size_t>(s.nCut));
    return d;
}

std::uint32_t AllBlack(int, int) {
    return 0;
}
// Stored row 0 black, the others white: tells bottom-up from top-down.
std::uint32_t FirstRowBlack(int, int i) {
    return i == 0 ? 0 : 0xFFFFFF;
}

int Mono(const CMonoPicture& p, int x, int y) {
    return GetMonoPixel(p.bits.data(), p.nWidth, p.nHeight, x, y);
}

// An asymmetric picture: black where (x * 7 + y * 3) % 5 == 0.
CMonoPicture Pattern(int w, int h) {
    // The picture starts white. The formula makes a pixel black where x and y leave the same
    // remainder by 5, so row 0 is black at 0 and 5, row 1 at 1 and 6. Each row is shifted against
    // the one above, so swapped rows show up.
    CMonoPicture p{w, h, std::vector<BYTE>(static_cast<std::size_t>(MonoStride(w) * h), 0xFF)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x * 7 + y * 3) % 5 == 0)
                SetMonoPixel(p.bits.data(), w, h, x, y, 0);
    return p;
}

}  // namespace

TEST(ClipboardDib, CopyOfTenByThreeFrameIsThe136ByteBlock) {
    CMonoPicture frame = Pattern(10, 3);
    // Sets the two pixels whose bytes are checked one by one below, whatever Pattern gives there.
    SetMonoPixel(frame.bits.data(), 10, 3, 0, 0, 0);  // top-left black
    SetMonoPixel(frame.bits.data(), 10, 3, 1, 0, 1);  // its right neighbour white
    const std::vector<BYTE> dib = MonoToDib24(frame.bits.data(), 10, 3, CRect(0, 0, 10, 3));
    ASSERT_EQ(dib.size(), 136u);
    EXPECT_EQ(Get32(dib, 0), 40u);
    EXPECT_EQ(Get32(dib, 4), 10u);
    EXPECT_EQ(Get32(dib, 8), 3u);
    EXPECT_EQ(dib[12] | (dib[13] << 8), 1);
    EXPECT_EQ(dib[14] | (dib[15] << 8), 24);
    EXPECT_EQ(Get32(dib, 16), 0u);
    // The size of the rows alone: 3 × 32 = 96, with the fill bytes counted.
    EXPECT_EQ(Get32(dib, 20), 96u);
    EXPECT_EQ(Get32(dib, 24), 3780u);
    EXPECT_EQ(Get32(dib, 28), 3780u);
    EXPECT_EQ(Get32(dib, 32), 0u);
    EXPECT_EQ(Get32(dib, 36), 0u);
    // The frame's top row is the last stored row: 40 + 2 × 32.
    const std::size_t top = 40 + 64;
    EXPECT_EQ(dib[top], 0);
    EXPECT_EQ(dib[top + 1], 0);
    EXPECT_EQ(dib[top + 2], 0);
    EXPECT_EQ(dib[top + 3], 0xFF);
    EXPECT_EQ(dib[top + 4], 0xFF);
    EXPECT_EQ(dib[top + 5], 0xFF);
    for (int y = 0; y < 3; ++y) {
        // Picture row y is stored row 2 − y, so y = 0 begins at 40 + 64 = 104 and y = 2 at 40.
        const std::size_t row = 40 + static_cast<std::size_t>(2 - y) * 32;
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(dib[row + 3 * x], Mono(frame, x, y) ? 0xFF : 0) << x << "," << y;
        EXPECT_EQ(dib[row + 30], 0);  // fill bytes
        EXPECT_EQ(dib[row + 31], 0);
    }
}

TEST(ClipboardDib, CopyOfARectangleTakesOnlyItsPixels) {
    const CMonoPicture frame = Pattern(17, 9);
    // Left edge 3 does not fall on a byte boundary of the mono row, so whole bytes cannot simply
    // be copied. Right and bottom are excluded: 12 − 3 = 9 columns, 7 − 2 = 5 rows.
    const CRect rc(3, 2, 12, 7);
    const CDibRead back = ReadDib24(MonoToDib24(frame.bits.data(), 17, 9, rc));
    ASSERT_EQ(back.status, DibStatus::Ok);
    ASSERT_EQ(back.picture.nWidth, 9);
    ASSERT_EQ(back.picture.nHeight, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(Mono(back.picture, x, y), Mono(frame, rc.left + x, rc.top + y));
}

TEST(ClipboardDib, RoundTripOverRowPaddingAndWordWidths) {
    // Widths 1, 2, 3 and 4 need 1, 2, 3 and 0 fill bytes in the 24-bit rows. The others lie at and
    // around 8, 16 and 32 pixels, where the mono rows gain a byte or a word.
    for (int w : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 33}) {
        const CMonoPicture p = Pattern(w, 5);
        const std::vector<BYTE> dib = MonoToDib24(p.bits.data(), w, 5, CRect(0, 0, w, 5));
        EXPECT_EQ(dib.size(), 40u + static_cast<std::size_t>(Dib24RowBytes(w)) * 5) << w;
        const CDibRead back = ReadDib24(dib);
        ASSERT_EQ(back.status, DibStatus::Ok) << w;
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(Mono(back.picture, x, y), Mono(p, x, y)) << w << ":" << x << "," << y;
    }
}

// Luminance below mid-grey is black, so black and white pictures come in exactly and grey or
// colour ones keep their dark parts.
TEST(ClipboardDib, DarkerThanMidGreyIsBlack) {
    struct Case {
        std::uint32_t colour;
        int expected;
    };
    // The grey pair sets the limit: 0x7F is still black, 0x80 is white. The channels do not weigh
    // the same, as full green alone is white while full red or blue alone is black.
    for (const Case c :
         {Case{0x000000, 0}, Case{0x000001, 0}, Case{0x7F7F7F, 0}, Case{0x808080, 1},
          Case{0xFF0000, 0}, Case{0x0000FF, 0}, Case{0x00FF00, 1}, Case{0xFFFFFF, 1}}) {
        // MakeDib takes a plain function pointer, and a lambda converts to one only if it captures
        // nothing. A static can be used without a capture; it must be assigned anew in each round,
        // since its initialisation happens once.
        static std::uint32_t s_colour;
        s_colour = c.colour;
        DibFixture s;
        s.w = 1;
        s.h = 1;
        const CDibRead r = ReadDib24(MakeDib(s, [](int, int) { return s_colour; }));
        ASSERT_EQ(r.status, DibStatus::Ok);
        EXPECT_EQ(Mono(r.picture, 0, 0), c.expected) << std::hex << c.colour;
    }
}

TEST(ClipboardDib, RowOrderFollowsTheSignOfTheHeight) {
    DibFixture up;
    up.w = 2;
    up.h = 3;
    const CDibRead bottomUp = ReadDib24(MakeDib(up, FirstRowBlack));
    ASSERT_EQ(bottomUp.status, DibStatus::Ok);
    // Stored row 0 is the black one, and with a positive height it is the bottom row, y = 2.
    EXPECT_EQ(Mono(bottomUp.picture, 0, 2), 0);
    EXPECT_EQ(Mono(bottomUp.picture, 0, 0), 1);

    // The same stored bytes with the sign of the height reversed: the black row moves to y = 0,
    // and the reader reports the height as a positive 3.
    DibFixture down = up;
    down.h = -3;
    const CDibRead topDown = ReadDib24(MakeDib(down, FirstRowBlack));
    ASSERT_EQ(topDown.status, DibStatus::Ok);
    EXPECT_EQ(topDown.picture.nHeight, 3);
    EXPECT_EQ(Mono(topDown.picture, 0, 0), 0);
    EXPECT_EQ(Mono(topDown.picture, 1, 2), 1);
}

TEST(ClipboardDib, LongerHeadersAndColourTablesAreSkipped) {
    // The rows begin after the header and 4 bytes for each table entry, at 124 + 8 = 132 in the
    // longest case. MakeDib fills the table with bytes other than zero, so that it is not taken
    // for an empty area.
    for (std::uint32_t nHeader : {40u, 56u, 108u, 124u}) {
        for (std::uint32_t nClr : {0u, 2u}) {
            DibFixture s;
            s.w = 3;
            s.h = 2;
            s.nHeader = nHeader;
            s.nClrUsed = nClr;
            const CDibRead r = ReadDib24(MakeDib(s, FirstRowBlack));
            ASSERT_EQ(r.status, DibStatus::Ok) << nHeader << "/" << nClr;
            EXPECT_EQ(Mono(r.picture, 2, 1), 0);
            EXPECT_EQ(Mono(r.picture, 2, 0), 1);
        }
    }
}

TEST(ClipboardDib, MalformedBlocksAreRefusedWithoutReadingPastThem) {
    struct Case {
        const char* name;
        DibFixture fixture;
        DibStatus expected;
    };
    // Each case starts from the valid default and changes only what it names, so the expected
    // status can be put down to that change.
    auto with = [](auto f) {
        DibFixture s;
        f(s);
        return s;
    };
    const Case cases[] = {
        {"8-bit", with([](DibFixture& s) { s.nBitCount = 8; }), DibStatus::NotDib24},
        {"32-bit", with([](DibFixture& s) { s.nBitCount = 32; }), DibStatus::NotDib24},
        {"core header", with([](DibFixture& s) { s.nHeader = 12; }), DibStatus::NotDib24},
        {"header 64", with([](DibFixture& s) { s.nHeader = 64; }), DibStatus::NotDib24},
        {"RLE", with([](DibFixture& s) { s.nCompression = 1; }), DibStatus::NotDib24},
        {"width 0", with([](DibFixture& s) { s.w = 0; }), DibStatus::BadSize},
        {"width -1", with([](DibFixture& s) { s.w = -1; }), DibStatus::BadSize},
        {"height 0", with([](DibFixture& s) { s.h = 0; }), DibStatus::BadSize},
        {"one byte short", with([](DibFixture& s) { s.nCut = 1; }), DibStatus::Truncated},
        {"no rows", with([](DibFixture& s) { s.nCut = 24; }), DibStatus::Truncated},
        {"header cut", with([](DibFixture& s) {
             // One row gives 40 + 12 = 52 bytes; cutting 32 leaves 20, half of the header.
             s.h = 1;
             s.nCut = 12 + 20;
         }),
         DibStatus::Truncated},
        {"table past end", with([](DibFixture& s) {
             s.nClrUsed = 3;
             s.nCut = 20;
         }),
         DibStatus::Truncated},
    };
    for (const Case& c : cases) {
        // Shortening with resize keeps the old, longer allocation, so d itself could hide a read
        // past its end.
        const std::vector<BYTE> d = MakeDib(c.fixture, AllBlack);
        // Copy into a buffer of exactly its size, so that a read past it is caught by ASan.
        std::vector<BYTE> exact(d.begin(), d.end());
        EXPECT_EQ(ReadDib24(exact).status, c.expected) << c.name;
    }
    // Blocks too short to hold a header count as truncated, the empty one included.
    EXPECT_EQ(ReadDib24(std::vector<BYTE>{}).status, DibStatus::Truncated);
    EXPECT_EQ(ReadDib24(std::vector<BYTE>{40, 0, 0}).status, DibStatus::Truncated);
}

TEST(ClipboardDib, DeclaredSizesAreCheckedBeforeAnyAllocation) {
    // Headers alone that declare huge pictures or tables.
    auto header = [](std::int32_t w, std::int32_t h, std::uint32_t clr) {
        std::vector<BYTE> d(40, 0);
        Put32(d, 0, 40);
        Put32(d, 4, static_cast<std::uint32_t>(w));
        Put32(d, 8, static_cast<std::uint32_t>(h));
        Put16(d, 12, 1);
        Put16(d, 14, 24);
        Put32(d, 32, clr);
        return d;
    };
    EXPECT_EQ(ReadDib24(header(20000, 20000, 0)).status, DibStatus::BadSize);
    // Three bytes per pixel at this width exceed 32 bits, so the row size has to be worked out in
    // a wider type.
    EXPECT_EQ(ReadDib24(header(INT_MAX, 1, 0)).status, DibStatus::BadSize);
    // INT_MIN has no positive counterpart in an int, so its magnitude cannot be taken by plain
    // negation.
    EXPECT_EQ(ReadDib24(header(1, INT_MIN, 0)).status, DibStatus::BadSize);
    EXPECT_EQ(ReadDib24(header(1, -2147483647, 0)).status, DibStatus::BadSize);
    // Four bytes per entry would wrap round to a small negative distance in 32 bits; the table
    // must be found to end past the data instead.
    EXPECT_EQ(ReadDib24(header(4, 4, 0xFFFFFFFFu)).status, DibStatus::Truncated);
    // Just under 64 MiB of rows passes the size check (and is then refused as short data);
    // one row more is refused by size.
    EXPECT_EQ(ReadDib24(header(4096, 5461, 0)).status, DibStatus::Truncated);
    // A row takes 4096 × 3 = 12288 bytes: 5461 rows make 67,104,768, below the 67,108,864 of 64
    // MiB, and 5462 make 67,117,056, above it.
    EXPECT_EQ(ReadDib24(header(4096, 5462, 0)).status, DibStatus::BadSize);
}

TEST(ClipboardBmpFile, FileHeaderWrapsTheBlock) {
    const CMonoPicture p = Pattern(5, 4);
    const std::vector<BYTE> dib = MonoToDib24(p.bits.data(), 5, 4, CRect(0, 0, 5, 4));
    const std::vector<BYTE> file = Dib24ToBmpFile(dib);
    ASSERT_EQ(file.size(), dib.size() + 14);
    EXPECT_EQ(file[0], 'B');
    EXPECT_EQ(file[1], 'M');
    EXPECT_EQ(Get32(file, 2), file.size());
    // The rows follow the 14 bytes of file header and the 40 of picture header.
    EXPECT_EQ(Get32(file, 10), 54u);
    const CDibRead back = ReadBmpFile24(file);
    ASSERT_EQ(back.status, DibStatus::Ok);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(Mono(back.picture, x, y), Mono(p, x, y));
}

TEST(ClipboardBmpFile, OffsetFieldIsHonouredAndChecked) {
    DibFixture s;
    s.w = 2;
    s.h = 2;
    s.nClrUsed = 4;  // 16 bytes of table that the offset must skip
    const std::vector<BYTE> dib = MakeDib(s, FirstRowBlack);
    std::vector<BYTE> file = Dib24ToBmpFile(dib);
    // Sets the offset to 70, just past the table; the two 8-byte rows end at 86, the size of the
    // file.
    Put32(file, 10, 14 + 40 + 16);
    const CDibRead r = ReadBmpFile24(file);
    ASSERT_EQ(r.status, DibStatus::Ok);
    EXPECT_EQ(Mono(r.picture, 0, 1), 0);
    EXPECT_EQ(Mono(r.picture, 0, 0), 1);

    // Offset 34 lies before byte 54, where the headers end, so it is refused as a bad format and
    // not as missing data.
    Put32(file, 10, 14 + 20);  // inside the headers
    EXPECT_EQ(ReadBmpFile24(file).status, DibStatus::NotDib24);
    Put32(file, 10, static_cast<std::uint32_t>(file.size()));  // past the rows
    EXPECT_EQ(ReadBmpFile24(file).status, DibStatus::Truncated);
    // The two rows take 16 bytes, and 0xFFFFFFF0 + 16 wraps to 0 in 32 bits, which would look like
    // an end inside the file.
    Put32(file, 10, 0xFFFFFFF0u);
    EXPECT_EQ(ReadBmpFile24(file).status, DibStatus::Truncated);
}

TEST(ClipboardBmpFile, NonBmpAndShortFilesAreRefused) {
    DibFixture s;
    std::vector<BYTE> file = Dib24ToBmpFile(MakeDib(s, AllBlack));
    std::vector<BYTE> notBm = file;
    notBm[0] = 'X';
    EXPECT_EQ(ReadBmpFile24(notBm).status, DibStatus::NotBmp);
    DibFixture eight;
    eight.nBitCount = 8;
    EXPECT_EQ(ReadBmpFile24(Dib24ToBmpFile(MakeDib(eight, AllBlack))).status, DibStatus::NotDib24);
    // The headers take 54 bytes together. The lengths stop before, at and after the end of the
    // 14-byte file header, and 53 is one byte short of both. A file too short for its signature is
    // truncated, not NotBmp.
    for (std::size_t n : {0u, 1u, 13u, 14u, 30u, 53u}) {
        std::vector<BYTE> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_EQ(ReadBmpFile24(cut).status, DibStatus::Truncated) << n;
    }
    std::vector<BYTE> shortRows(file.begin(), file.end() - 1);
    EXPECT_EQ(ReadBmpFile24(shortRows).status, DibStatus::Truncated);
}

TEST(ClipboardBmpFile, ReadsFromDiskOnlyWhatTheFileHolds) {
    const CMonoPicture p = Pattern(9, 6);
    std::vector<BYTE> file = Dib24ToBmpFile(MonoToDib24(p.bits.data(), 9, 6, CRect(0, 0, 9, 6)));
    const testsupport::ScratchFolder dir;
    const std::string path = dir / "dib_read.bmp";
    // Each write truncates the file first, so the shorter version keeps no tail of the longer one.
    auto write = [&](std::size_t n) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(n));
    };
    write(file.size());
    const CDibRead r = ReadBmpFile24(path.c_str());
    ASSERT_EQ(r.status, DibStatus::Ok);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(Mono(r.picture, x, y), Mono(p, x, y));
    // The file is 14 + 40 + 6 × 28 = 222 bytes; 217 leaves the last row incomplete although the
    // headers are whole.
    write(file.size() - 5);
    EXPECT_EQ(ReadBmpFile24(path.c_str()).status, DibStatus::Truncated);
    std::remove(path.c_str());
    // A file that cannot be opened is reported as NotBmp, whereas an empty block in memory is
    // Truncated.
    EXPECT_EQ(ReadBmpFile24(path.c_str()).status, DibStatus::NotBmp);
}

// The decoder against hand-packed code streams and a reference encoder.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "document/gif/LzwDecoder.h"
#include "document/gif/LzwEncoder.h"
#include "document/AllocTracker.h"
#include "LzwTestStreams.h"
#include "support/LzwRowCollector.h"

using lzwtest::CodePacker;

namespace {

int Stride(int cx) {
    return 2 * ((cx + 15) / 16);
}

// Decodes into a white frame and returns its pixels, one symbol each.
std::vector<BYTE> DecodeFrame(const std::vector<BYTE>& codes, int cx, int cy,
                              LzwResult* pResult = nullptr, BYTE bFill = 0xFF) {
    std::vector<BYTE> bits(static_cast<std::size_t>(Stride(cx)) * cy, bFill);
    CLzwDecoder decoder;
    const LzwResult r = decoder.Decode(codes.data(), codes.size(), cx, 1, bits.data(), bits.size());
    if (pResult)
        *pResult = r;
    return lzwtest::FramePixels(bits, cx, cy);
}

std::vector<BYTE> Pixels(std::initializer_list<int> values, std::size_t nTotal, BYTE fill = 1) {
    std::vector<BYTE> v(nTotal, fill);
    std::size_t i = 0;
    for (int p : values)
        v[i++] = static_cast<BYTE>(p);
    return v;
}

}  // namespace

TEST(LzwDecoder, StartsAlikeWithOrWithoutAClearCode) {
    CodePacker withClear, without;
    for (unsigned c : {4u, 0u, 1u, 1u})
        withClear.Put(c, 3);
    withClear.Put(5, 4);
    for (unsigned c : {0u, 1u, 1u})
        without.Put(c, 3);
    without.Put(5, 4);
    const auto want = Pixels({0, 1, 1}, 16);
    EXPECT_EQ(DecodeFrame(withClear.Bytes(), 16, 1), want);
    EXPECT_EQ(DecodeFrame(without.Bytes(), 16, 1), want);
}

// The entry that makes the next code 8 widens the very next code to 4 bits.
TEST(LzwDecoder, CodeWidthGrowsRightAfterTheEntryThatReachesEight) {
    CodePacker p;
    for (unsigned c : {4u, 1u, 1u, 1u})
        p.Put(c, 3);  // entries 6 and 7: next code is 8
    p.Put(0, 4);
    p.Put(6, 4);  // "11"
    p.Put(5, 4);
    LzwResult r;
    EXPECT_EQ(DecodeFrame(p.Bytes(), 16, 1, &r), Pixels({1, 1, 1, 0, 1, 1}, 16));
    EXPECT_EQ(r, LzwResult::EndCode);
}

// Codes 4, 1, 6, 7: each names the string being defined (a run of one colour).
TEST(LzwDecoder, CodeAtTheNextFreeCodeRepeatsThePreviousString) {
    CodePacker p;
    for (unsigned c : {4u, 1u, 6u, 7u})
        p.Put(c, 3);
    p.Put(5, 4);
    // Decoded into a black row, so that untouched pixels show.
    EXPECT_EQ(DecodeFrame(p.Bytes(), 16, 1, nullptr, 0x00), Pixels({1, 1, 1, 1, 1, 1}, 16, 0));
    CodePacker black;
    for (unsigned c : {4u, 0u, 6u, 7u})
        black.Put(c, 3);
    black.Put(5, 4);
    EXPECT_EQ(DecodeFrame(black.Bytes(), 16, 1), Pixels({0, 0, 0, 0, 0, 0}, 16));
}

TEST(LzwDecoder, RowsStartOnTwoByteBoundaries) {
    struct Case {
        int cx;
        std::size_t nSecondRow;
    };
    for (const Case c : {Case{16, 2}, Case{8, 2}, Case{105, 14}, Case{100, 14}, Case{1, 2},
                         Case{17, 4}, Case{33, 6}}) {
        // Row 0 all black, row 1 starts with one white pixel then black.
        std::vector<BYTE> symbols(static_cast<std::size_t>(c.cx) * 2, 0);
        symbols[c.cx] = 1;
        const auto codes = lzwtest::Encode(symbols);
        std::vector<BYTE> bits(static_cast<std::size_t>(Stride(c.cx)) * 2, 0xFF);
        CLzwDecoder decoder;
        decoder.Decode(codes.data(), codes.size(), c.cx, 1, bits.data(), bits.size());
        EXPECT_EQ(bits[c.nSecondRow] & 0x80, 0x80) << "width " << c.cx;
        EXPECT_EQ(bits[0] & 0x80, 0) << "width " << c.cx;
        EXPECT_EQ(lzwtest::FramePixels(bits, c.cx, 2), symbols) << "width " << c.cx;
    }
}

struct RoundTrip {
    const char* name;
    int cx, cy;
    lzwtest::FullTable full;
    int nContent;  // 0 white, 1 noise, 2 stripes
};

class LzwDecoderRoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(LzwDecoderRoundTrip, GivesBackTheEncodedPixels) {
    const RoundTrip& t = GetParam();
    std::vector<BYTE> symbols(static_cast<std::size_t>(t.cx) * t.cy, 1);
    std::mt19937 rng(7);
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        if (t.nContent == 1)
            symbols[i] = rng() & 1;
        if (t.nContent == 2)
            symbols[i] = (i / 37 + i / 1000) & 1;
    }
    const auto codes = lzwtest::Encode(symbols, 2, t.full);
    LzwResult r;
    EXPECT_EQ(DecodeFrame(codes, t.cx, t.cy, &r), symbols);
    EXPECT_EQ(r, LzwResult::EndCode);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LzwDecoderRoundTrip,
    testing::Values(
        // One colour over a million pixels: strings of more than 1024 symbols.
        RoundTrip{"white_1024", 1024, 1024, lzwtest::FullTable::Clear, 0},
        // Noise fills all 4090 free codes; the stream goes on with 12-bit codes and no clear.
        RoundTrip{"noise_full_table_kept", 200, 200, lzwtest::FullTable::KeepGoing, 1},
        RoundTrip{"noise_with_clears", 333, 111, lzwtest::FullTable::Clear, 1},
        RoundTrip{"stripes_odd_width", 105, 77, lzwtest::FullTable::Clear, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LzwDecoder, FullTableWithoutClearReallyFillsTheTable) {
    // Guard for the case above: the stream must define code 4095 and use 12-bit codes after it.
    std::vector<BYTE> symbols(200 * 200);
    std::mt19937 rng(7);
    for (auto& s : symbols)
        s = rng() & 1;
    const auto kept = lzwtest::Encode(symbols, 2, lzwtest::FullTable::KeepGoing);
    const auto cleared = lzwtest::Encode(symbols, 2, lzwtest::FullTable::Clear);
    EXPECT_NE(kept, cleared);
}

// Invalid data stops decoding; pixels never reached stay white.
TEST(LzwDecoder, InvalidCodesStopDecoding) {
    struct Case {
        const char* name;
        std::vector<std::pair<unsigned, int>> codes;
        std::vector<BYTE> want;  // first pixels; the rest stay white
        LzwResult result;
    };
    const std::vector<Case> cases = {
        {"code above the next free code",
         {{4, 3}, {0, 3}, {7, 3}, {0, 3}},
         {0},
         LzwResult::InvalidCode},
        {"first code is not a root", {{4, 3}, {6, 3}, {0, 3}}, {}, LzwResult::InvalidCode},
        {"first code without clear not a root", {{7, 3}}, {}, LzwResult::InvalidCode},
        {"symbol outside the palette",
         {{4, 3}, {0, 3}, {2, 3}, {0, 3}},
         {0},
         LzwResult::InvalidCode},
        {"code at next free after clear",
         {{4, 3}, {0, 3}, {4, 3}, {6, 3}},
         {0},
         LzwResult::InvalidCode},
        // 16 bits exactly, so that no padding bits follow the last code.
        {"no end code",
         {{4, 3}, {0, 3}, {0, 3}, {0, 3}, {0, 4}},
         {0, 0, 0, 0},
         LzwResult::InputEnd},
        {"early end code", {{4, 3}, {0, 3}, {5, 3}, {0, 3}}, {0}, LzwResult::EndCode},
    };
    for (const Case& c : cases) {
        CodePacker p;
        for (auto [code, width] : c.codes)
            p.Put(code, width);
        std::vector<BYTE> want(16, 1);
        std::copy(c.want.begin(), c.want.end(), want.begin());
        LzwResult r;
        EXPECT_EQ(DecodeFrame(p.Bytes(), 16, 1, &r), want) << c.name;
        EXPECT_EQ(r, c.result) << c.name;
    }
}

TEST(LzwDecoder, DropsPixelsBeyondTheBuffer) {
    std::vector<BYTE> symbols(64 * 4, 0);
    const auto codes = lzwtest::Encode(symbols);
    // Room for one and a half rows of 64 pixels, then a guard.
    std::vector<BYTE> buffer(12 + 16, 0xFF);
    CLzwDecoder decoder;
    EXPECT_EQ(decoder.Decode(codes.data(), codes.size(), 64, 1, buffer.data(), 12),
              LzwResult::OutputFull);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(buffer[i], 0) << i;
    for (int i = 12; i < 28; ++i)
        EXPECT_EQ(buffer[i], 0xFF) << i;
}

TEST(LzwDecoder, OneObjectDecodesManyStreamsFromAFreshTable) {
    std::vector<BYTE> noise(300 * 40);
    std::mt19937 rng(3);
    for (auto& s : noise)
        s = rng() & 1;
    std::vector<BYTE> white(300 * 40, 1);
    CLzwDecoder decoder;
    for (const std::vector<BYTE>* pSymbols : {&noise, &white, &noise}) {
        const auto codes = lzwtest::Encode(*pSymbols, 2, lzwtest::FullTable::KeepGoing);
        std::vector<BYTE> bits(static_cast<std::size_t>(Stride(300)) * 40, 0xFF);
        decoder.Decode(codes.data(), codes.size(), 300, 1, bits.data(), bits.size());
        EXPECT_EQ(lzwtest::FramePixels(bits, 300, 40), *pSymbols);
    }
}

TEST(LzwDecoder, IndicesHonourTheRootCodeSize) {
    std::vector<BYTE> symbols(5000);
    std::mt19937 rng(5);
    for (auto& s : symbols)
        s = static_cast<BYTE>(rng() % 200);
    const auto codes = lzwtest::Encode(symbols, 8);
    CLzwDecoder decoder;
    const auto out = decoder.DecodeIndices(codes.data(), codes.size(), 8, 256, symbols.size());
    EXPECT_EQ(std::vector<BYTE>(out.begin(), out.end()), symbols);
    EXPECT_EQ(decoder.GetLastResult(), LzwResult::EndCode);
    // The same codes with a 100-colour palette stop at the first index outside it.
    const auto cut = decoder.DecodeIndices(codes.data(), codes.size(), 8, 100, symbols.size());
    const auto nFirstBad =
        std::find_if(symbols.begin(), symbols.end(), [](BYTE s) { return s >= 100; }) -
        symbols.begin();
    EXPECT_EQ(static_cast<std::ptrdiff_t>(cut.size()), nFirstBad);
    EXPECT_EQ(decoder.GetLastResult(), LzwResult::InvalidCode);
    EXPECT_TRUE(decoder.DecodeIndices(codes.data(), codes.size(), 12, 256, 10).empty());
    EXPECT_EQ(decoder.GetLastResult(), LzwResult::InvalidCode);
}

TEST(LzwDecoder, OutputIsBoundedByInput) {
    // Ten code bytes cannot describe a million pixels: the decoder never asks for such room.
    CodePacker p;
    for (unsigned c : {4u, 1u, 6u, 7u, 8u, 9u, 10u})
        p.Put(c, c < 8 ? 3 : 4);
    const auto codes = p.Bytes();
    EXPECT_LT(CLzwDecoder::MaxPixelsForCodeBytes(codes.size()), 40000u);
    CLzwDecoder decoder;
    const auto out = decoder.DecodeIndices(codes.data(), codes.size(), 2, 2, 1u << 20);
    EXPECT_EQ(out.size(), 1u + 2 + 3 + 4 + 5 + 6);
}

namespace {

// Code bytes in pieces of 1 to 255 bytes, as a GIF's data sub-blocks split them.
class Pieces : public ILzwCodeSource {
  public:
    Pieces(const std::vector<BYTE>& codes, unsigned nSeed) : m_codes(codes), m_rng(nSeed) {}
    std::span<const BYTE> NextCodes() override {
        const std::size_t n = std::min<std::size_t>(1 + m_rng() % 255, m_codes.size() - m_nPos);
        const std::span<const BYTE> piece(m_codes.data() + m_nPos, n);
        m_nPos += n;
        return piece;
    }

  private:
    const std::vector<BYTE>& m_codes;
    std::mt19937 m_rng;
    std::size_t m_nPos = 0;
};

// Collects rows; a row out of order or of the wrong width fails the test.
class Rows : public lzwtest::RowCollector {
  public:
    explicit Rows(int nWidth)
        : RowCollector(nWidth, [](const std::string& strFault) { ADD_FAILURE() << strFault; }) {}
};

}  // namespace

// Streams longer than the decoder's window, with and without clear codes once the table is
// full: every pixel comes out in order, whatever the row width and however the bytes are cut.
TEST(LzwDecoder, LongStreamsInPiecesComeOutWholeRowByRow) {
    struct Case {
        int nCodeSize, nSymbols;
        lzwtest::FullTable full;
        int nRowWidth;
    } cases[] = {
        {2, 2, lzwtest::FullTable::Clear, 1},       {2, 2, lzwtest::FullTable::KeepGoing, 33},
        {8, 200, lzwtest::FullTable::Clear, 1000},  {8, 200, lzwtest::FullTable::KeepGoing, 4099},
        {5, 32, lzwtest::FullTable::KeepGoing, 7},
    };
    CLzwDecoder decoder;  // one object for every case, as the reader keeps it
    for (const Case& c : cases) {
        std::vector<BYTE> symbols(300000);
        std::mt19937 rng(static_cast<unsigned>(c.nRowWidth));
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            // Runs as well as noise, so that strings of many lengths are made.
            symbols[i] = (i / 5000) % 2 ? static_cast<BYTE>(rng() % c.nSymbols) : BYTE{1};
        }
        const auto codes = lzwtest::Encode(symbols, c.nCodeSize, c.full);
        Pieces pieces(codes, static_cast<unsigned>(c.nCodeSize));
        Rows rows(c.nRowWidth);
        const LzwResult r = decoder.DecodeRows(
            pieces, {c.nCodeSize, c.nSymbols, -1, c.nRowWidth, UINT64_MAX}, rows);
        EXPECT_EQ(r, LzwResult::EndCode) << c.nCodeSize << " / " << c.nRowWidth;
        EXPECT_EQ(decoder.GetPixelCount(), symbols.size());
        EXPECT_TRUE(rows.pixels == symbols) << c.nCodeSize << " / " << c.nRowWidth;
    }
}

// A table filled with ever longer strings and then used without a clear code: the decoder keeps
// what the table refers to (about 8 MiB here) and the row being built, not the 90 million
// pixels the codes stand for.
TEST(LzwDecoder, AFullTableWithoutClearCodesDecodesInBoundedMemory) {
    constexpr int kRepeats = 20000;
    CodePacker p;
    unsigned nWidth = 3;
    auto put = [&](unsigned nCode, unsigned nNextAfter) {
        p.Put(nCode, nWidth);
        if (nNextAfter == (1u << nWidth) && nWidth < 12)
            ++nWidth;
    };
    put(4, 6);
    put(0, 6);
    for (unsigned c = 6; c < 4096; ++c)
        put(c, c + 1);  // each the string being defined: one 0 longer than the one before
    for (int i = 0; i < kRepeats; ++i)
        put(4095, 4096);
    put(5, 4096);
    const auto codes = p.Bytes();
    std::uint64_t nWant = 1 + std::uint64_t{kRepeats} * 4091;
    for (std::uint64_t n = 2; n <= 4091; ++n)
        nWant += n;

    class Count : public ILzwRowSink {
      public:
        void OnRow(std::int64_t, const BYTE* p, int n) override {
            for (int i = 0; i < n; ++i)
                nNonZero += p[i] != 0;
            nPixels += static_cast<std::uint64_t>(n);
        }
        std::uint64_t nPixels = 0, nNonZero = 0;
    } count;
    CLzwDecoder decoder;
    LzwResult r = LzwResult::InputEnd;
    const std::size_t nPeak = alloctrack::PeakBytesDuring([&] {
        Pieces pieces(codes, 1);
        r = decoder.DecodeRows(pieces, {2, 2, -1, 1000, UINT64_MAX}, count);
    });
    EXPECT_EQ(r, LzwResult::EndCode);
    EXPECT_EQ(count.nPixels, nWant);
    EXPECT_EQ(count.nNonZero, 0u);
    EXPECT_GT(nWant, std::uint64_t{80} << 20);
    EXPECT_LT(nPeak, std::size_t{32} << 20);
}

// A table that fills late, after long runs, and is then used for millions of pixels, with no
// clear code (the window must keep what the table refers to however far back it lies) or with
// one each time it fills (the window drops what came before, and every string must move with
// it). Several seeds, lengths and row widths, so that faults past any one window size show.
TEST(LzwDecoder, LongStreamsWithALateFullTableKeepEveryPixelRight) {
    using lzwtest::FullTable;
    struct Case {
        unsigned nSeed;
        std::size_t nSymbols;
        int nCodeSize, nRoots, nRowWidth;
        FullTable full;
    };
    const Case cases[] = {
        {1, 400000, 2, 2, 640, FullTable::KeepGoing},
        {2, 1100000, 2, 2, 1, FullTable::KeepGoing},
        {3, 2500000, 2, 2, 1023, FullTable::KeepGoing},
        {4, 900000, 4, 16, 333, FullTable::KeepGoing},
        {5, 1700000, 8, 256, 4096, FullTable::KeepGoing},
        {6, 3000000, 2, 2, 511, FullTable::Clear},
        {7, 2000000, 8, 256, 100, FullTable::Clear},
    };
    CLzwDecoder decoder;
    for (const Case& c : cases) {
        std::mt19937 rng(c.nSeed);
        std::vector<BYTE> symbols;
        symbols.reserve(c.nSymbols);
        // Long runs first, so that the table is still filling well past the first few hundred
        // thousand pixels; then runs and noise mixed.
        while (symbols.size() < c.nSymbols) {
            const bool bEarly = symbols.size() < c.nSymbols / 3;
            const std::size_t nRun = bEarly ? 2000 + rng() % 30000 : 1 + rng() % 3000;
            const BYTE v = static_cast<BYTE>(rng() % c.nRoots);
            symbols.insert(symbols.end(), std::min(nRun, c.nSymbols - symbols.size()), v);
            for (std::size_t k = rng() % (bEarly ? 8 : 60); k > 0 && symbols.size() < c.nSymbols;
                 --k) {
                symbols.push_back(static_cast<BYTE>(rng() % c.nRoots));
            }
        }
        const auto codes = lzwtest::Encode(symbols, c.nCodeSize, c.full);
        Pieces pieces(codes, c.nSeed);
        Rows rows(c.nRowWidth);
        const LzwResult r = decoder.DecodeRows(
            pieces, {c.nCodeSize, c.nRoots, -1, c.nRowWidth, UINT64_MAX}, rows);
        EXPECT_EQ(r, LzwResult::EndCode) << "seed " << c.nSeed;
        ASSERT_EQ(rows.pixels.size(), symbols.size()) << "seed " << c.nSeed;
        const auto diff = std::mismatch(rows.pixels.begin(), rows.pixels.end(), symbols.begin());
        EXPECT_TRUE(diff.first == rows.pixels.end())
            << "seed " << c.nSeed << ": first wrong pixel at " << diff.first - rows.pixels.begin();
    }
}

namespace {

// A hand-made stream with the pixels it stands for: the table is filled with strings of ever
// greater length whose pixels alternate in a pattern, then nRepeats codes that pick() chooses
// from the full table follow, and the end code.
struct FullTableStream {
    std::vector<BYTE> codes;
    std::vector<BYTE> want;
};

FullTableStream MakeFullTableStream(int nRepeats, unsigned (*pick)(std::mt19937&)) {
    constexpr unsigned kClear = 4, kEnd = 5;
    CodePacker packer;
    std::vector<std::vector<BYTE>> table(4096);
    for (BYTE s = 0; s < 4; ++s) {
        table[s] = {s};
    }
    std::vector<BYTE> want;
    unsigned nNext = kEnd + 1, nWidth = 3;
    int nPrev = -1;
    auto put = [&](unsigned nCode) {
        packer.Put(nCode, static_cast<int>(nWidth));
        if (nCode == kClear || nCode == kEnd) {
            return;  // only ever at the start and the end here
        }
        std::vector<BYTE> s = nCode < nNext ? table[nCode] : table[static_cast<unsigned>(nPrev)];
        if (nCode == nNext) {
            s.push_back(s[0]);
        }
        want.insert(want.end(), s.begin(), s.end());
        if (nPrev >= 0 && nNext < 4096) {
            table[nNext] = table[static_cast<unsigned>(nPrev)];
            table[nNext].push_back(s[0]);
            ++nNext;
        }
        nPrev = static_cast<int>(nCode);
        if (nNext == (1u << nWidth) && nWidth < 12) {
            ++nWidth;
        }
    };
    put(kClear);
    put(1);
    std::mt19937 rng(9);
    while (nNext < 4096) {
        // Mostly the longest string so far, so that each new string is one longer than it;
        // now and then a root, which ends the next one differently, or the string being
        // defined.
        const unsigned nPick = rng() % 10;
        if (nPick == 0) {
            put(rng() % 2);
        } else if (nPick == 1) {
            put(nNext);
        } else {
            unsigned nLongest = 1;
            for (unsigned c = kEnd + 1; c < nNext; ++c) {
                nLongest = table[c].size() >= table[nLongest].size() ? c : nLongest;
            }
            put(nLongest);
        }
    }
    for (int i = 0; i < nRepeats; ++i) {
        put(pick(rng));
    }
    put(kEnd);
    return {packer.Bytes(), std::move(want)};
}

}  // namespace

// The table is used far more often than the window holds, by the long strings made last. Each
// pixel is checked against a plain decoding with explicit strings.
TEST(LzwDecoder, RepeatsOfAFullTableComeOutPixelForPixel) {
    const auto [codes, want] =
        MakeFullTableStream(3000, [](std::mt19937& rng) { return static_cast<unsigned>(4095 - rng() % 1200); });
    ASSERT_GT(want.size(), std::size_t{4} << 20);

    for (int nRowWidth : {1, 777, 4096}) {
        Pieces pieces(codes, static_cast<unsigned>(nRowWidth));
        Rows rows(nRowWidth);
        CLzwDecoder decoder;
        EXPECT_EQ(decoder.DecodeRows(pieces, {2, 2, -1, nRowWidth, UINT64_MAX}, rows),
                  LzwResult::EndCode);
        ASSERT_EQ(rows.pixels.size(), want.size()) << nRowWidth;
        const auto diff = std::mismatch(rows.pixels.begin(), rows.pixels.end(), want.begin());
        EXPECT_TRUE(diff.first == rows.pixels.end())
            << nRowWidth << ": first wrong pixel at " << diff.first - rows.pixels.begin();
    }
}

namespace {

// Compares rows with the pixels they must be as they come, keeping none.
class CompareRows : public ILzwRowSink {
  public:
    explicit CompareRows(const std::vector<BYTE>& want) : m_want(want) {}
    void OnRow(std::int64_t, const BYTE* p, int n) override {
        for (int i = 0; i < n; ++i, ++nPixels) {
            if (nFirstWrong == UINT64_MAX && (nPixels >= m_want.size() || p[i] != m_want[nPixels]))
                nFirstWrong = nPixels;
        }
    }
    std::uint64_t nPixels = 0;
    std::uint64_t nFirstWrong = UINT64_MAX;

  private:
    const std::vector<BYTE>& m_want;
};

}  // namespace

// The decoder's memory stays at a few MiB however far back the table's strings reach: a white
// 4096 × 4096 frame (strings of up to 4093 pixels, 8 million pixels a table), and codes picked
// from all over a table of long strings, used long after most of them left the window. Every
// pixel is checked.
TEST(LzwDecoder, StringsReachingFarBackDecodeRightInAFewMiB) {
    constexpr int kSide = 4096;
    const std::vector<BYTE> white(std::size_t{kSide / 8} * kSide, 0xFF);
    CLzwEncoder encoder;
    std::vector<BYTE> whiteCodes(CLzwEncoder::MaxEncodedSize(std::int64_t{kSide} * kSide));
    whiteCodes.resize(encoder.Encode(white.data(), std::int64_t{kSide} * kSide, kSide, 1,
                                     whiteCodes.data(), whiteCodes.size()));
    const std::vector<BYTE> whitePixels(std::size_t{kSide} * kSide, 1);
    auto [farCodes, farPixels] =
        MakeFullTableStream(6000, [](std::mt19937& rng) { return static_cast<unsigned>(6 + rng() % 4090); });

    struct Case {
        const char* pszName;
        const std::vector<BYTE>& codes;
        const std::vector<BYTE>& want;
        int nRowWidth;
    };
    const Case cases[] = {
        {"white 4096²", whiteCodes, whitePixels, kSide},
        {"far picks, rows of 4096", farCodes, farPixels, 4096},
        {"far picks, rows of 777", farCodes, farPixels, 777},
    };
    for (const Case& c : cases) {
        CompareRows rows(c.want);
        LzwResult r = LzwResult::InputEnd;
        const std::size_t nPeak = alloctrack::PeakBytesDuring([&] {
            CLzwDecoder decoder;
            Pieces pieces(c.codes, 3);
            r = decoder.DecodeRows(pieces, {2, 2, -1, c.nRowWidth, UINT64_MAX}, rows);
        });
        EXPECT_EQ(r, LzwResult::EndCode) << c.pszName;
        EXPECT_EQ(rows.nPixels, c.want.size()) << c.pszName;
        EXPECT_EQ(rows.nFirstWrong, UINT64_MAX) << c.pszName << ": first wrong pixel";
        // A window of 4 MiB, and the one of 2 MiB it grew from while it was copied.
        EXPECT_LT(nPeak, std::size_t{7} << 20) << c.pszName;
    }
}

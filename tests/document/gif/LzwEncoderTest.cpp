// The LZW encoder: exact codes where they are known, and what any GIF decoder needs.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/gif/GifExportWriter.h"
#include "document/gif/LzwDecoder.h"
#include "document/gif/LzwEncoder.h"

namespace {

std::size_t Stride(int w) {
    return static_cast<std::size_t>((w + 15) / 16) * 2;
}

// A frame in the frame pixel layout; filler bits get nFiller so that reading them shows.
struct MonoFrame {
    int w, h;
    std::vector<BYTE> bits;
    MonoFrame(int width, int height, int nFiller = 0)
        : w(width), h(height), bits(Stride(width) * height, nFiller ? 0xFF : 0x00) {}
    int Get(int x, int y) const { return (bits[y * Stride(w) + x / 8] >> (7 - x % 8)) & 1; }
    void Set(int x, int y, int v) {
        BYTE& b = bits[y * Stride(w) + x / 8];
        const BYTE m = static_cast<BYTE>(0x80 >> (x % 8));
        b = v ? (b | m) : (b & ~m);
    }
};

enum class Content { White, Black, Drawing, Noise };

MonoFrame MakeFrame(int w, int h, Content c, unsigned seed = 1, int nFiller = 0) {
    MonoFrame f(w, h, nFiller);
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int v = 1;
            switch (c) {
                case Content::White:
                    v = 1;
                    break;
                case Content::Black:
                    v = 0;
                    break;
                case Content::Drawing:
                    // Lines and a filled box on white, like a sketch.
                    v = !((x + y) % 37 == 0 || (x * 3 + y) % 101 < 2 ||
                          (x > w / 4 && x < w / 3 && y > h / 4 && y < h / 2));
                    break;
                case Content::Noise:
                    v = static_cast<int>(rng() & 1);
                    break;
            }
            f.Set(x, y, v);
        }
    }
    return f;
}

std::vector<BYTE> Encode(CLzwEncoder& enc, const MonoFrame& f) {
    const std::int64_t n = static_cast<std::int64_t>(f.w) * f.h;
    std::vector<BYTE> out(CLzwEncoder::MaxEncodedSize(n));
    const std::size_t nUsed = enc.Encode(f.bits.data(), n, f.w, 1, out.data(), out.size());
    EXPECT_LE(nUsed, out.size());
    out.resize(nUsed);
    return out;
}

// Codes read back with the widths a GIF decoder uses, to look at the stream itself.
struct CodeTrace {
    std::vector<std::pair<unsigned, unsigned>> codes;  // (code, width)
    std::size_t nEndBit = 0;                           // bit just after the end code
};

CodeTrace ReadCodes(const std::vector<BYTE>& data) {
    CodeTrace t;
    std::size_t nBit = 0;
    unsigned nWidth = 3, nNext = 6;
    bool bPrev = false;
    while (nBit + nWidth <= data.size() * 8) {
        unsigned c = 0;
        for (unsigned i = 0; i < nWidth; ++i, ++nBit) {
            c |= ((data[nBit / 8] >> (nBit % 8)) & 1u) << i;
        }
        t.codes.emplace_back(c, nWidth);
        if (c == 5) {
            t.nEndBit = nBit;
            break;
        }
        if (c == 4) {
            nWidth = 3;
            nNext = 6;
            bPrev = false;
            continue;
        }
        if (bPrev && nNext < 4096) {
            ++nNext;
            if (nNext == (1u << nWidth) && nWidth < 12) {
                ++nWidth;
            }
        }
        bPrev = true;
    }
    return t;
}

// Decodes a stream back into a frame (filler bits 0) the way the GIF import does: in pieces of
// at most 255 bytes, a row at a time.
class FrameSink : public ILzwRowSink {
  public:
    explicit FrameSink(MonoFrame& f) : m_f(f) {}
    void OnRow(std::int64_t nRow, const BYTE* p, int n) override {
        for (int x = 0; x < n; ++x) {
            m_f.Set(x, static_cast<int>(nRow), p[x]);
        }
    }

  private:
    MonoFrame& m_f;
};

class SubBlocks : public ILzwCodeSource {
  public:
    explicit SubBlocks(const std::vector<BYTE>& data) : m_data(data) {}
    std::span<const BYTE> NextCodes() override {
        const std::size_t n = std::min<std::size_t>(255, m_data.size() - m_nPos);
        const std::span<const BYTE> piece(m_data.data() + m_nPos, n);
        m_nPos += n;
        return piece;
    }

  private:
    const std::vector<BYTE>& m_data;
    std::size_t m_nPos = 0;
};

MonoFrame Decode(const std::vector<BYTE>& data, int w, int h, std::int64_t* pnPixels = nullptr) {
    static CLzwDecoder dec;
    MonoFrame f(w, h);
    FrameSink sink(f);
    SubBlocks blocks(data);
    dec.DecodeRows(blocks, {2, 2, -1, w, static_cast<std::uint64_t>(w) * h}, sink);
    if (pnPixels) {
        *pnPixels = static_cast<std::int64_t>(dec.GetPixelCount());
    }
    return f;
}

void ExpectSamePixels(const MonoFrame& a, const MonoFrame& b) {
    ASSERT_EQ(a.w, b.w);
    ASSERT_EQ(a.h, b.h);
    for (int y = 0; y < a.h; ++y) {
        for (int x = 0; x < a.w; ++x) {
            if (a.Get(x, y) != b.Get(x, y)) {
                FAIL() << "pixel (" << x << ", " << y << ") of " << a.w << " x " << a.h;
            }
        }
    }
}

TEST(LzwEncoder, WhiteSixteenByOneGivesTheKnownCodes) {
    CLzwEncoder enc;
    const std::vector<BYTE> out = Encode(enc, MakeFrame(16, 1, Content::White));
    EXPECT_EQ(out, (std::vector<BYTE>{0x8C, 0x8F, 0x19, 0x05}));
    const CodeTrace t = ReadCodes(out);
    const std::vector<std::pair<unsigned, unsigned>> want = {{4, 3}, {1, 3}, {6, 3}, {7, 3},
                                                             {8, 4}, {9, 4}, {1, 4}, {5, 4}};
    EXPECT_EQ(t.codes, want);
}

TEST(LzwEncoder, RowFillerBitsNeverEnterTheStream) {
    CLzwEncoder enc;
    for (int w : {100, 105, 9, 17, 33}) {
        const MonoFrame a = MakeFrame(w, 7, Content::Drawing, 1, 0);
        const MonoFrame b = MakeFrame(w, 7, Content::Drawing, 1, 1);
        const std::vector<BYTE> ea = Encode(enc, a);
        EXPECT_EQ(ea, Encode(enc, b)) << "width " << w;
        std::int64_t n = 0;
        ExpectSamePixels(Decode(ea, w, 7, &n), a);
        EXPECT_EQ(n, static_cast<std::int64_t>(w) * 7);
    }
}

TEST(LzwEncoder, FullTableWritesATwelveBitClearAndRestartsAtThreeBits) {
    CLzwEncoder enc;
    const MonoFrame f = MakeFrame(512, 256, Content::Noise, 7);
    const std::vector<BYTE> out = Encode(enc, f);
    const CodeTrace t = ReadCodes(out);
    int nClears = 0;
    for (std::size_t i = 1; i + 1 < t.codes.size(); ++i) {
        if (t.codes[i].first == 4) {
            ++nClears;
            EXPECT_EQ(t.codes[i].second, 12u);
            EXPECT_EQ(t.codes[i + 1].second, 3u);
        }
    }
    EXPECT_GT(nClears, 2);
    ExpectSamePixels(Decode(out, 512, 256), f);
}

TEST(LzwEncoder, EndCodeIsWrittenAtTheWidthDecodersReadItWithAndTheTailIsZero) {
    // Lengths of white rows cover both cases: the last entry filling the width or not.
    CLzwEncoder enc;
    int nWidened = 0;
    for (int w = 1; w <= 400; ++w) {
        const MonoFrame f = MakeFrame(w, 1, (w % 3) ? Content::White : Content::Noise, w);
        const std::vector<BYTE> out = Encode(enc, f);
        const CodeTrace t = ReadCodes(out);
        ASSERT_FALSE(t.codes.empty());
        ASSERT_EQ(t.codes.back().first, 5u) << "width " << w;
        // Nothing follows the end code but zero bits, and no byte beyond it.
        EXPECT_EQ((t.nEndBit + 7) / 8, out.size()) << "width " << w;
        if (t.nEndBit % 8) {
            EXPECT_EQ(out.back() >> (t.nEndBit % 8), 0) << "width " << w;
        }
        if (t.codes.size() >= 2 && t.codes.back().second > t.codes[t.codes.size() - 2].second) {
            ++nWidened;
        }
        ExpectSamePixels(Decode(out, w, 1), f);
    }
    EXPECT_GT(nWidened, 0);
}

// The native file's decoder, which writes the frame pixel layout itself.
MonoFrame DecodeNative(const std::vector<BYTE>& data, int w, int h) {
    static CLzwDecoder dec;
    MonoFrame f(w, h);
    dec.Decode(data.data(), data.size(), w, 1, f.bits.data(), f.bits.size());
    return f;
}

TEST(LzwEncoder, RoundTripsEveryWidthFrom8To1024) {
    CLzwEncoder enc;
    const Content contents[] = {Content::White, Content::Black, Content::Drawing, Content::Noise};
    for (int w = 8; w <= 1024; ++w) {
        for (int h : {1, 3, 10}) {
            const Content c = contents[(w + h) % 4];
            const MonoFrame f = MakeFrame(w, h, c, static_cast<unsigned>(w * 31 + h), w & 1);
            std::int64_t n = 0;
            const std::vector<BYTE> codes = Encode(enc, f);
            ExpectSamePixels(Decode(codes, w, h, &n), f);
            ExpectSamePixels(DecodeNative(codes, w, h), f);
            ASSERT_EQ(n, static_cast<std::int64_t>(w) * h) << w << " x " << h;
            if (HasFatalFailure()) {
                return;
            }
        }
    }
}

TEST(LzwEncoder, LargeFramesRoundTrip) {
    CLzwEncoder enc;
    for (Content c : {Content::White, Content::Drawing, Content::Noise}) {
        const MonoFrame f = MakeFrame(1024, 1024, c, 3);
        const std::vector<BYTE> codes = Encode(enc, f);
        ExpectSamePixels(Decode(codes, 1024, 1024), f);
        ExpectSamePixels(DecodeNative(codes, 1024, 1024), f);
    }
}

TEST(LzwEncoder, NeverWritesPastASmallBuffer) {
    CLzwEncoder enc;
    const MonoFrame f = MakeFrame(64, 64, Content::Noise, 5);
    std::vector<BYTE> full = Encode(enc, f);
    std::vector<BYTE> buf(full.size() / 2 + 8, 0xAB);
    const std::size_t nRet = enc.Encode(f.bits.data(), 64 * 64, 64, 1, buf.data(), full.size() / 2);
    EXPECT_GT(nRet, full.size() / 2);
    for (std::size_t i = full.size() / 2; i < buf.size(); ++i) {
        EXPECT_EQ(buf[i], 0xAB);
    }
    EXPECT_TRUE(std::equal(buf.begin(), buf.begin() + full.size() / 2, full.begin()));
}

}  // namespace

namespace {

// A reader that takes nothing on trust, written apart from the decoder under test: each code
// must be valid and read at the width a GIF reader reads it, exactly nPixels pixels must come
// before the end code, and only zero bits may follow it, in the last byte. Returns what was
// wrong, or an empty string; the pixels go to *pPixels.
std::string StrictDecode(const std::vector<BYTE>& bytes, std::size_t nPixels,
                         std::vector<BYTE>* pPixels) {
    std::vector<int> prefix(4096, -1);
    std::vector<BYTE> suffix(4096, 0);
    for (int i = 0; i < 4; ++i)
        suffix[i] = static_cast<BYTE>(i);
    unsigned nNext = 6, nWidth = 3;
    int nPrev = -1;
    std::size_t nBit = 0;
    std::vector<BYTE>& out = *pPixels;
    auto read = [&](unsigned& c) {
        if (nBit + nWidth > bytes.size() * 8)
            return false;
        c = 0;
        for (unsigned i = 0; i < nWidth; ++i, ++nBit)
            c |= ((bytes[nBit / 8] >> (nBit % 8)) & 1u) << i;
        return true;
    };
    auto string = [&](int c) {
        std::vector<BYTE> s;
        for (; c >= 0; c = prefix[c])
            s.insert(s.begin(), suffix[c]);
        return s;
    };
    for (;;) {
        unsigned c;
        if (!read(c))
            return "no end code";
        if (c == 5) {
            if (out.size() != nPixels)
                return "end code after " + std::to_string(out.size()) + " pixels";
            break;
        }
        if (c == 4) {
            nNext = 6, nWidth = 3, nPrev = -1;
            continue;
        }
        if (c == 2 || c == 3 || c > nNext || (c == nNext && nPrev < 0))
            return "invalid code " + std::to_string(c);
        std::vector<BYTE> s = c < nNext ? string(static_cast<int>(c)) : string(nPrev);
        if (c == nNext)
            s.push_back(s[0]);
        out.insert(out.end(), s.begin(), s.end());
        if (out.size() > nPixels)
            return "more pixels than the frame holds";
        if (nPrev >= 0 && nNext < 4096) {
            prefix[nNext] = nPrev;
            suffix[nNext] = s[0];
            ++nNext;
        }
        nPrev = static_cast<int>(c);
        if (nNext == (1u << nWidth) && nWidth < 12)
            ++nWidth;
    }
    if ((nBit + 7) / 8 != bytes.size())
        return "bytes after the end code";
    if (nBit % 8 != 0 && (bytes.back() >> (nBit % 8)) != 0)
        return "bits after the end code";
    return {};
}

// The code bytes of the first image of a GIF, its sub-blocks joined.
std::vector<BYTE> FirstImageCodes(const std::vector<BYTE>& gif) {
    std::size_t i = 13 + ((gif[10] & 0x80) ? 3u << ((gif[10] & 7) + 1) : 0);
    while (i < gif.size() && gif[i] == 0x21) {  // extensions: label, then sub-blocks
        for (i += 2; gif[i] != 0; i += gif[i] + 1) {
        }
        ++i;
    }
    EXPECT_EQ(gif.at(i), 0x2C);
    const BYTE nPacked = gif[i + 9];
    i += 10 + ((nPacked & 0x80) ? 3u << ((nPacked & 7) + 1) : 0);
    EXPECT_EQ(gif.at(i), 2);  // minimum code size
    std::vector<BYTE> codes;
    for (++i; gif.at(i) != 0; i += gif[i] + 1)
        codes.insert(codes.end(), gif.begin() + static_cast<long>(i + 1),
                     gif.begin() + static_cast<long>(i + 1 + gif[i]));
    return codes;
}

}  // namespace

// Every white row from 1 to 400 pixels, as the GIF export writes it, read by the strict reader:
// the end code comes right after the last pixel at the width readers expect, and nothing else.
TEST(LzwEncoder, WhiteRowsOfEveryWidthEndExactlyForAStrictReader) {
    for (int w = 1; w <= 400; ++w) {
        const std::vector<BYTE> white(static_cast<std::size_t>(2 * ((w + 15) / 16)), 0xFF);
        const FrameBits frame{white.data(), 10};
        std::vector<BYTE> gif;
        CArchive ar(gif);
        WriteGifAnimation(ar, CSize(w, 1), {&frame, 1}, 1);
        std::vector<BYTE> pixels;
        const std::string strWrong =
            StrictDecode(FirstImageCodes(gif), static_cast<std::size_t>(w), &pixels);
        ASSERT_EQ(strWrong, "") << "width " << w;
        ASSERT_EQ(pixels, std::vector<BYTE>(static_cast<std::size_t>(w), 1)) << "width " << w;
    }
}

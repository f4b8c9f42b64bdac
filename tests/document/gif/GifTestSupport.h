/*
 * Assembles GIF files byte by byte in memory, hands them to a document and reads the document's
 * frames back as pixels. Picture makes colour indices, GifBuilder compresses them with
 * LzwEncodeIndices and wraps them in GIF blocks, and the bytes go to LoadBytes or InsertGifBytes.
 * The builder does not check the order of calls, which must follow the file: header, extensions,
 * images, trailer. Pixel and SetPixel share one layout: one bit per pixel, leftmost pixel in the
 * highest bit, a set bit for white.
 */
#pragma once
// Hand-made GIF files for the import tests, and small helpers over documents.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "raster/Types.h"

namespace giftest {

using Rgb = std::array<BYTE, 3>;
inline const Rgb kBlack{0, 0, 0};
inline const Rgb kWhite{255, 255, 255};

// A plain GIF LZW encoder for any minimum code size (a map, not fast, independent of ours).
inline std::vector<BYTE> LzwEncodeIndices(const std::vector<BYTE>& idx, int nMinCodeSize) {
    std::vector<BYTE> out;
    unsigned acc = 0, nBits = 0;
    // Indices must be below nClear, since nClear and nEnd are reserved and strings take the codes
    // after them. A minimum code size of 2 gives 4, 5 and 6 upwards, starting 3 bits wide.
    const unsigned nClear = 1u << nMinCodeSize, nEnd = nClear + 1;
    unsigned nNext = nEnd + 1, nWidth = nMinCodeSize + 1;
    auto put = [&](unsigned c) {
        acc |= c << nBits;
        nBits += nWidth;
        while (nBits >= 8) {
            out.push_back(static_cast<BYTE>(acc));
            acc >>= 8;
            nBits -= 8;
        }
    };
    // Maps the code of a known string and the index after it to the longer string's code. Indices
    // 1, 1, 1, 1 at minimum code size 2 become 4, 1, 6, 1 in 3 bits each, then 5 in 4 bits.
    std::map<std::pair<unsigned, unsigned>, unsigned> dict;
    put(nClear);
    if (!idx.empty()) {
        unsigned nPrefix = idx[0];
        for (std::size_t i = 1; i < idx.size(); ++i) {
            const auto key = std::make_pair(nPrefix, static_cast<unsigned>(idx[i]));
            const auto it = dict.find(key);
            if (it != dict.end()) {
                nPrefix = it->second;
                continue;
            }
            put(nPrefix);
            if (nNext < 4096) {
                dict[key] = nNext++;
                // A decoder makes each entry one code later than this encoder, so the width grows
                // only when nNext has passed the power of two: at 9, not at 8, for 3-bit codes.
                if (nNext > (1u << nWidth) && nWidth < 12) {
                    ++nWidth;
                }
            } else {
                // The clear code must go out at the old width, before the reset. The index that
                // ended the match is kept as the first prefix of the new table.
                put(nClear);
                dict.clear();
                nNext = nEnd + 1;
                nWidth = nMinCodeSize + 1;
            }
            nPrefix = idx[i];
        }
        put(nPrefix);
        // The last string adds no entry here, but the decoder still adds one on reading it. Hence
        // the test for equality, which gives the end code the width the decoder expects.
        if (nNext == (1u << nWidth) && nWidth < 12) {
            ++nWidth;
        }
    }
    put(nEnd);
    if (nBits > 0) {
        out.push_back(static_cast<BYTE>(acc));
    }
    return out;
}

class GifBuilder {
  public:
    std::vector<BYTE> bytes;

    GifBuilder& Raw(std::initializer_list<int> b) {
        for (int v : b) {
            bytes.push_back(static_cast<BYTE>(v));
        }
        return *this;
    }
    GifBuilder& Word(int w) { return Raw({w & 0xFF, (w >> 8) & 0xFF}); }
    GifBuilder& Text(const std::string& s) {
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // Signature and logical screen descriptor, with a global table when one is given.
    GifBuilder& Header(int w, int h, const std::vector<Rgb>& table, int nColourRes = 0,
                       const char* pszSignature = "GIF89a") {
        Text(pszSignature).Word(w).Word(h);
        // The top bit announces a table and the low three bits hold its size field, so four
        // colours with nColourRes 0 give 0x81. nColourRes must stay within 0 to 7 or it spills
        // into the top bit.
        Raw({table.empty() ? (nColourRes << 4) : (0x80 | (nColourRes << 4) | SizeField(table)), 0,
             0});
        return Table(table);
    }
    GifBuilder& Loop() {
        Raw({0x21, 0xFF, 0x0B}).Text("NETSCAPE2.0");
        return Raw({3, 1, 0, 0, 0});
    }
    // Applies to the image that follows. Any negative nTransparent means none, so index 0 can be
    // the transparent one.
    GifBuilder& Control(int nDelay, int nDisposal = 0, int nTransparent = -1) {
        Raw({0x21, 0xF9, 4, (nDisposal << 2) | (nTransparent >= 0 ? 1 : 0)}).Word(nDelay);
        return Raw({nTransparent >= 0 ? nTransparent : 0, 0});
    }
    GifBuilder& Comment(std::size_t n, char c = 'x') {
        Raw({0x21, 0xFE});
        while (n > 0) {
            // A sub-block's length is one byte, so 300 characters go out as 255 and 45. The
            // closing 0 ends the chain.
            const std::size_t k = std::min<std::size_t>(n, 255);
            bytes.push_back(static_cast<BYTE>(k));
            bytes.insert(bytes.end(), k, static_cast<BYTE>(c));
            n -= k;
        }
        return Raw({0});
    }
    // indices in picture order, row by row; written interlaced when asked.
    GifBuilder& Image(int l, int t, int w, int h, const std::vector<BYTE>& indices,
                      int nMinCodeSize = 2, bool bInterlaced = false,
                      const std::vector<Rgb>& local = {}) {
        Raw({0x2C}).Word(l).Word(t).Word(w).Word(h);
        Raw({(local.empty() ? 0 : 0x80 | SizeField(local)) | (bInterlaced ? 0x40 : 0)});
        Table(local);
        std::vector<BYTE> stream = indices;
        if (bInterlaced) {
            stream.clear();
            // First row and step of the four interlace passes: eight rows are stored as 0, 4, 2,
            // 6, 1, 3, 5, 7. indices must hold all w * h entries.
            for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
                for (int y = start; y < h; y += step) {
                    stream.insert(stream.end(), indices.begin() + y * w,
                                  indices.begin() + (y + 1) * w);
                }
            }
        }
        return Data(nMinCodeSize, LzwEncodeIndices(stream, nMinCodeSize));
    }
    // Takes code bytes as they are, so a stream need not come from LzwEncodeIndices.
    GifBuilder& Data(int nMinCodeSize, const std::vector<BYTE>& codes) {
        Raw({nMinCodeSize});
        for (std::size_t i = 0; i < codes.size(); i += 255) {
            const std::size_t k = std::min<std::size_t>(255, codes.size() - i);
            bytes.push_back(static_cast<BYTE>(k));
            bytes.insert(bytes.end(), codes.begin() + i, codes.begin() + i + k);
        }
        return Raw({0});
    }
    GifBuilder& Trailer() { return Raw({0x3B}); }

  private:
    // Smallest f for which 2 << f entries hold the table: 5 colours give 2, for 8 entries. More
    // than 256 would overflow the three-bit field.
    static int SizeField(const std::vector<Rgb>& t) {
        int f = 0;
        while ((2u << f) < t.size()) {
            ++f;
        }
        return f;
    }
    GifBuilder& Table(const std::vector<Rgb>& t) {
        if (t.empty()) {
            return *this;
        }
        // A reader takes exactly as many entries as the size field says, so short tables are
        // padded with black.
        const std::size_t n = 2u << SizeField(t);
        for (std::size_t i = 0; i < n; ++i) {
            const Rgb c = i < t.size() ? t[i] : kBlack;
            bytes.insert(bytes.end(), c.begin(), c.end());
        }
        return *this;
    }
};

// Indices of a w × h picture drawn by f(x, y).
template <typename F>
std::vector<BYTE> Picture(int w, int h, F f) {
    std::vector<BYTE> v(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            v[static_cast<std::size_t>(y) * w + x] = static_cast<BYTE>(f(x, y));
        }
    }
    return v;
}

// 1 white, 0 black.
inline int Pixel(const CKalvettoDoc& doc, int nFrame, int x, int y) {
    const CBitmap& bm = doc.GetFrames().at(static_cast<std::size_t>(nFrame))->m_bitmap;
    // Pixel x = 10 is in byte 1 of its row, shifted down by 5. Coordinates are not checked, while
    // a bad frame number throws from at().
    return (bm.GetBits()[static_cast<std::size_t>(y) * bm.GetStride() + x / 8] >> (7 - x % 8)) & 1;
}

// The frame as rows of '#' (black) and '.' (white).
inline std::vector<std::string> Rows(const CKalvettoDoc& doc, int nFrame) {
    const CSize s = doc.GetFrames().at(static_cast<std::size_t>(nFrame))->GetSize();
    std::vector<std::string> rows;
    for (int y = 0; y < s.cy; ++y) {
        std::string r;
        for (int x = 0; x < s.cx; ++x) {
            r += Pixel(doc, nFrame, x, y) ? '.' : '#';
        }
        rows.push_back(r);
    }
    return rows;
}

inline void LoadBytes(CKalvettoDoc& doc, const std::vector<BYTE>& data) {
    CArchive ar{std::span<const BYTE>(data)};
    LoadDocument(doc, ar);
}

inline int InsertGifBytes(CKalvettoDoc& doc, const std::vector<BYTE>& data, int nPos) {
    CArchive ar{std::span<const BYTE>(data)};
    return doc.ImportGif(ar, FALSE, nPos);
}

}  // namespace giftest

namespace giftest {

// An animation of nFrames white frames of w × h, default time 10.
inline void MakeDoc(CKalvettoDoc& doc, int w, int h, int nFrames) {
    doc.DeleteContents();
    doc.m_sizeFrame = CSize(w, h);
    doc.m_nDefaultFrameTime = 10;
    for (int i = 0; i < nFrames; ++i) {
        doc.AddFrame();
    }
    // Comes last, so that the document starts out unmodified whatever the steps above did.
    doc.SetModifiedFlag(false);
}

inline void SetPixel(CKalvettoDoc& doc, int nFrame, int x, int y, int v) {
    CBitmap& bm = doc.GetFrames().at(static_cast<std::size_t>(nFrame))->m_bitmap;
    BYTE& b = bm.GetBits()[static_cast<std::size_t>(y) * bm.GetStride() + x / 8];
    const BYTE m = static_cast<BYTE>(0x80 >> (x % 8));
    // Changes one bit and keeps the other seven pixels of the byte.
    b = static_cast<BYTE>(v ? (b | m) : (b & ~m));
}

// Marks frame nFrame with a pattern of its own, so frames can be told apart.
inline void Draw(CKalvettoDoc& doc, int nFrame, unsigned nSeed) {
    const CSize s = doc.GetFrameSize();
    for (int y = 0; y < s.cy; ++y) {
        for (int x = 0; x < s.cx; ++x) {
            // Black where the sum divides evenly. Seeds 0 to 3 use the divisors 3, 4, 5 and 6;
            // with seed 0, pixels 0, 3 and 6 of the top row are black.
            SetPixel(doc, nFrame, x, y, ((x * 7 + y * 13 + nSeed * 5) % (3 + nSeed % 4)) != 0);
        }
    }
}

// Comparing rows as text also catches frames of different size, and a failure does not end the
// test.
inline void ExpectSameFrame(const CKalvettoDoc& a, int fa, const CKalvettoDoc& b, int fb) {
    EXPECT_EQ(Rows(a, fa), Rows(b, fb)) << "frames " << fa << " and " << fb;
}

}  // namespace giftest

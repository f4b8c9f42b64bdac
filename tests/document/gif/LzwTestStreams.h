#pragma once
// Hand-made LZW code streams for the decoder tests: a bit packer for codes at chosen widths,
// and a small reference encoder that follows the decoder's width timing.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "raster/Types.h"

namespace lzwtest {

// Packs codes least significant bit first.
class CodePacker {
  public:
    void Put(unsigned nCode, int nWidth) {
        for (int i = 0; i < nWidth; ++i) {
            if (m_nBit == 0)
                m_bytes.push_back(0);
            if ((nCode >> i) & 1)
                m_bytes.back() |= static_cast<BYTE>(1 << m_nBit);
            m_nBit = (m_nBit + 1) % 8;
        }
    }
    const std::vector<BYTE>& Bytes() const { return m_bytes; }

  private:
    std::vector<BYTE> m_bytes;
    int m_nBit = 0;
};

enum class FullTable { Clear, KeepGoing };

// Encodes symbols with root code size nCodeSize. Widths follow the reader: it adds an entry on
// every code but the first after a clear, and widens when its next code reaches 2^width.
inline std::vector<BYTE> Encode(const std::vector<BYTE>& symbols, int nCodeSize = 2,
                                FullTable full = FullTable::Clear, bool bLeadingClear = true) {
    const unsigned nClear = 1u << nCodeSize;
    const unsigned nEnd = nClear + 1;
    CodePacker out;
    std::map<std::pair<unsigned, BYTE>, unsigned> dict;
    unsigned nNext = nEnd + 1;
    // The reader's state.
    unsigned nReadNext = nEnd + 1;
    int nReadWidth = nCodeSize + 1;
    bool bReadPrev = false;
    auto emit = [&](unsigned nCode) {
        out.Put(nCode, nReadWidth);
        if (nCode == nClear) {
            nReadNext = nEnd + 1;
            nReadWidth = nCodeSize + 1;
            bReadPrev = false;
            return;
        }
        if (bReadPrev && nReadNext < 4096)
            ++nReadNext;
        bReadPrev = true;
        if (nReadNext == (1u << nReadWidth) && nReadWidth < 12)
            ++nReadWidth;
    };
    if (bLeadingClear)
        emit(nClear);
    if (symbols.empty()) {
        emit(nEnd);
        return out.Bytes();
    }
    unsigned w = symbols[0];
    for (std::size_t i = 1; i < symbols.size(); ++i) {
        const BYTE k = symbols[i];
        auto it = dict.find({w, k});
        if (it != dict.end()) {
            w = it->second;
            continue;
        }
        emit(w);
        if (nNext < 4096) {
            dict[{w, k}] = nNext++;
        }
        if (nNext == 4096 && full == FullTable::Clear) {
            emit(nClear);
            dict.clear();
            nNext = nEnd + 1;
        }
        w = k;
    }
    emit(w);
    emit(nEnd);
    return out.Bytes();
}

// Pixels of a frame in the frame pixel layout, one symbol a pixel.
inline std::vector<BYTE> FramePixels(const std::vector<BYTE>& bits, int cx, int cy) {
    const int nStride = 2 * ((cx + 15) / 16);
    std::vector<BYTE> pixels;
    pixels.reserve(static_cast<std::size_t>(cx) * cy);
    for (int y = 0; y < cy; ++y) {
        for (int x = 0; x < cx; ++x) {
            pixels.push_back((bits[static_cast<std::size_t>(y) * nStride + x / 8] >> (7 - x % 8)) &
                             1);
        }
    }
    return pixels;
}

}  // namespace lzwtest

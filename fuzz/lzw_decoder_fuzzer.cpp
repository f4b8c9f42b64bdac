// The LZW decoder on any code bytes, row width and buffer size. The output buffer is exactly
// as large as asked, so that a write past it is caught by the address sanitizer, and the bits
// must be those of a plain prefix-chain decoder. Then the path the GIF reader takes: root code
// sizes 2 to 8, a palette and a transparent index, the codes cut into sub-blocks, rows to a
// sink; the pixels must again be the plain decoder's.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "../tests/document/gif/LzwReferenceDecoder.h"
#include "../tests/support/LzwRowCollector.h"
#include "document/gif/LzwDecoder.h"

namespace {

// Sub-blocks of 1 to 255 bytes, their sizes drawn from a seed.
class SubBlocks : public ILzwCodeSource {
  public:
    SubBlocks(std::span<const BYTE> codes, unsigned nSeed) : m_codes(codes), m_nState(nSeed | 1) {}
    std::span<const BYTE> NextCodes() override {
        m_nState = m_nState * 1103515245u + 12345u;
        const std::size_t n = std::min<std::size_t>(1 + (m_nState >> 16) % 255, m_codes.size());
        const std::span<const BYTE> piece = m_codes.first(n);
        m_codes = m_codes.subspan(n);
        return piece;
    }

  private:
    std::span<const BYTE> m_codes;
    unsigned m_nState;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 4)
        return 0;
    const int nRowWidth = 1 + ((pData[0] | pData[1] << 8) % 1100);
    const std::size_t nOutSize = (pData[2] | pData[3] << 8) % 20000;
    const BYTE* pCodes = pData + 4;
    const std::size_t nCodes = nSize - 4;
    const std::vector<BYTE> codes(pCodes, pCodes + nCodes);

    static CLzwDecoder decoder;  // one object for many streams, as the readers use it
    std::vector<BYTE> out(nOutSize, 0xFF);
    decoder.Decode(pCodes, nCodes, nRowWidth, 1, out.data(), out.size());
    // The same bits as a plain decoder (kept to short inputs: it walks every pixel).
    if (nCodes <= 4096) {
        std::vector<BYTE> want(nOutSize, 0xFF);
        lzwtest::ReferenceDecode(codes, nRowWidth, want);
        if (want != out)
            __builtin_trap();
    }

    // The GIF reader's path.
    const int nCodeSize = 2 + pData[0] % 7;
    const int nSymbols = 1 + pData[1];
    const int nExtra = (pData[3] & 1) ? pData[2] % (1 << nCodeSize) : -1;
    const std::uint64_t nMaxPixels = nOutSize * 8;
    SubBlocks blocks({pCodes, nCodes}, pData[2]);
    lzwtest::RowCollector rows(nRowWidth, [](const std::string&) { __builtin_trap(); });
    decoder.DecodeRows(blocks, {nCodeSize, nSymbols, nExtra, nRowWidth, nMaxPixels}, rows);
    if (decoder.GetPixelCount() != rows.pixels.size() || rows.pixels.size() > nMaxPixels ||
        rows.pixels.size() > CLzwDecoder::MaxPixelsForCodeBytes(nCodes))
        __builtin_trap();
    std::vector<bool> seen(256);
    for (BYTE p : rows.pixels) {
        if (p >= nSymbols && p != nExtra)
            __builtin_trap();
        seen[p] = true;
    }
    for (int i = 0; i < 256; ++i) {
        if (seen[i] != decoder.IsSymbolUsed(i))
            __builtin_trap();
    }
    if (nCodes <= 4096 && lzwtest::ReferenceDecodeIndices(codes, nCodeSize, nSymbols, nExtra,
                                                          nMaxPixels) != rows.pixels)
        __builtin_trap();
    return 0;
}

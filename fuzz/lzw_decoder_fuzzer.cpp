// The LZW decoder on any code bytes, row width and buffer size. The output buffer is exactly
// as large as asked, so that a write past it is caught by the address sanitizer, and the bits
// must be those of a plain prefix-chain decoder.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "../tests/document/LzwReferenceDecoder.h"
#include "document/LzwDecoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* pData, std::size_t nSize) {
    if (nSize < 4)
        return 0;
    const int nRowWidth = 1 + ((pData[0] | pData[1] << 8) % 1100);
    const std::size_t nOutSize = (pData[2] | pData[3] << 8) % 20000;
    const BYTE* pCodes = pData + 4;
    const std::size_t nCodes = nSize - 4;

    static CLzwDecoder decoder;  // one object for many streams, as the readers use it
    std::vector<BYTE> out(nOutSize, 0xFF);
    decoder.Decode(pCodes, nCodes, nRowWidth, 1, out.data(), out.size());
    // The same bits as a plain decoder (kept to short inputs: it walks every pixel).
    if (nCodes <= 4096) {
        std::vector<BYTE> want(nOutSize, 0xFF);
        lzwtest::ReferenceDecode(std::vector<BYTE>(pCodes, pCodes + nCodes), nRowWidth, want);
        if (want != out)
            __builtin_trap();
    }

    // Palette indices: root code sizes 2 to 8, palette sizes up to 256.
    const int nCodeSize = 2 + pData[0] % 7;
    const int nSymbols = 1 + pData[1];
    const auto pixels = decoder.DecodeIndices(pCodes, nCodes, nCodeSize, nSymbols, nOutSize * 8);
    for (BYTE p : pixels) {
        if (p >= nSymbols)
            __builtin_trap();
    }
    if (pixels.size() > CLzwDecoder::MaxPixelsForCodeBytes(nCodes))
        __builtin_trap();
    return 0;
}

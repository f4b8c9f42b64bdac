#pragma once
// GIF-style LZW decoding: variable-length codes packed least significant bit first, clear and
// end codes, codes up to 12 bits, and the GIF rule for a full table (no more entries, the width
// stays 12 until a clear code).
//
// Each code's string is kept as a position and a length in the output decoded so far rather
// than as a prefix chain: every string the table holds has been output once already, so
// expanding a code is one copy instead of a walk of one table step per pixel.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "raster/Types.h"

enum class LzwResult {
    EndCode,      // the end code was read
    InputEnd,     // the codes ran out before an end code
    OutputFull,   // every pixel the output holds was decoded; the rest was dropped
    InvalidCode,  // a code above the next free code, a code at it with no previous code, a
                  // symbol outside the palette, or an unusable root code size
};

class CLzwDecoder {
  public:
    static constexpr int kMaxCodes = 4096;

    CLzwDecoder();
    CLzwDecoder(const CLzwDecoder&) = delete;
    CLzwDecoder& operator=(const CLzwDecoder&) = delete;
    ~CLzwDecoder();

    // Decodes one frame's codes into pOut in the frame pixel layout (rows of nRowWidth pixels,
    // stride 2 × ceil(nRowWidth / 16), most significant bit leftmost). nBitsPerPixel is 1 for
    // every caller (root code size 2, symbols 0 black and 1 white). Only the bits of decoded
    // pixels are written: pixels a short or invalid stream never reaches, and the row padding,
    // keep what pOut held. Pixels beyond nOutSize are dropped.
    LzwResult Decode(const BYTE* pCodes, std::size_t nCodes, int nRowWidth, int nBitsPerPixel,
                     BYTE* pOut, std::size_t nOutSize);

    // Decodes codes of root code size nCodeSize (2 to 11) into one palette index a pixel, at most
    // nMaxPixels of them; roots from nSymbols up are invalid. The result stays valid until the
    // next call; GetLastResult() tells why decoding stopped.
    std::span<const BYTE> DecodeIndices(const BYTE* pCodes, std::size_t nCodes, int nCodeSize,
                                        int nSymbols, std::uint64_t nMaxPixels);
    LzwResult GetLastResult() const { return m_result; }

    // The most pixels nCodes code bytes can describe: a code of w bits stands for at most
    // 2^w − 5 pixels, which is most per bit at 12 bits (about 2,730 pixels a byte). Readers
    // reject a frame that needs more before they allocate it.
    static constexpr std::uint64_t MaxPixelsForCodeBytes(std::uint64_t nCodes) {
        return (nCodes * 8 / 12 + 1) * kMaxCodes;
    }

  private:
    std::size_t DecodeToScratch(const BYTE* pCodes, std::size_t nCodes, int nSymbols,
                                std::uint64_t nMaxPixels);

    int m_nCodeSize = 2;   // root code size
    int m_nCodeWidth = 3;  // current code width, m_nCodeSize + 1 up to 12
    WORD m_wClear = 4;
    WORD m_wEnd = 5;
    WORD m_wNextCode = 6;
    // For each code, where its string was output and how long it is, as length << 32 |
    // position, so that one load finds both.
    std::unique_ptr<std::uint64_t[]> m_pString;
    std::vector<BYTE> m_scratch;  // one palette index a pixel, reused across frames
    LzwResult m_result = LzwResult::InputEnd;
};

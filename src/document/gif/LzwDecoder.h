#pragma once
// GIF-style LZW decoding: variable-length codes packed least significant bit first, clear and
// end codes, codes up to 12 bits, and the GIF rule for a full table (no more entries, the width
// stays 12 until a clear code).
//
// Each code's string is kept as a position and a length in the output decoded so far rather
// than as a prefix chain: every string the table holds has been output once already, so
// expanding a code is one copy instead of a walk of one table step per pixel.
//
// Output goes through a window that keeps only what the table can still refer to (the output
// since the last clear code, up to where the table filled) and the row being built. Complete
// rows are handed to a sink, so an image of any declared size is decoded in memory bounded by
// neither the image nor the table: a window of 256 KiB for real pictures, at most 4 MiB. When
// the table's strings reach back further than that (4096 strings of ever-growing length add up
// to 8 MiB), the oldest let go of their place in the window and are spelled out from their
// prefixes, one symbol a step, when a code uses them again.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "raster/Types.h"

enum class LzwResult {
    EndCode,      // the end code was read
    InputEnd,     // the codes ran out before an end code
    OutputFull,   // every pixel asked for was decoded; the rest was dropped
    InvalidCode,  // a code above the next free code, a code at it with no previous code, a
                  // symbol outside the palette, or an unusable root code size
};

// The code bytes of one image in pieces (a GIF's data sub-blocks, or one block in memory).
class ILzwCodeSource {
  public:
    // The next piece, empty at the end. It stays valid until the next call.
    virtual std::span<const BYTE> NextCodes() = 0;

  protected:
    ~ILzwCodeSource() = default;
};

// Receives the decoded pixels one row at a time, in stream order.
class ILzwRowSink {
  public:
    // Row nRow (0-based): nCount symbols, one byte each. nCount is the row width except for
    // the last row of a stream that ends early. The bytes stay valid until OnRow returns, and
    // at least 8 bytes past the last may be read (not written).
    virtual void OnRow(std::int64_t nRow, const BYTE* pSymbols, int nCount) = 0;

  protected:
    ~ILzwRowSink() = default;
};

class CLzwDecoder {
  public:
    static constexpr int kMaxCodes = 4096;

    CLzwDecoder();
    CLzwDecoder(const CLzwDecoder&) = delete;
    CLzwDecoder& operator=(const CLzwDecoder&) = delete;
    ~CLzwDecoder();

    // What one call decodes: root code size 2 to 11 (a GIF's minimum code size, 2 to 8);
    // roots from nSymbols up are invalid except nExtraSymbol (a GIF's transparent index, which
    // may lie beyond its colour table; -1 for none); rows of nRowWidth symbols; at most
    // nMaxPixels of them.
    struct Layout {
        int nCodeSize = 2;
        int nSymbols = 2;
        int nExtraSymbol = -1;
        int nRowWidth = 1;
        std::uint64_t nMaxPixels = 0;
    };

    // Decodes codes into rows for sink. GetPixelCount() and IsSymbolUsed() then tell what was
    // decoded.
    LzwResult DecodeRows(ILzwCodeSource& codes, const Layout& layout, ILzwRowSink& sink);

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

    // Pixels the last call decoded (delivered to its sink).
    std::uint64_t GetPixelCount() const { return m_nPixels; }
    // Whether a pixel of the last call has symbol n: every pixel is a root written out or a copy
    // of earlier pixels, so the roots written out are exactly the symbols used.
    bool IsSymbolUsed(int n) const {
        return n >= 0 && n < 2048 && ((m_used[static_cast<unsigned>(n) >> 6] >> (n & 63)) & 1u);
    }

    // The most pixels nCodes code bytes can describe: a code of w bits stands for at most
    // 2^w − 5 pixels, which is most per bit at 12 bits (about 2,730 pixels a byte). Readers
    // reject a frame that needs more before they allocate it.
    static constexpr std::uint64_t MaxPixelsForCodeBytes(std::uint64_t nCodes) {
        return (nCodes * 8 / 12 + 1) * kMaxCodes;
    }

  private:
    // For each code, where its string was output in the window and how long it is, as
    // length << 32 | position, so that one load finds both.
    std::unique_ptr<std::uint64_t[]> m_pString;
    // For each code, the code of its string without the last symbol, and (once its string has
    // left the window) that last symbol: enough to spell the string out again.
    std::unique_ptr<WORD[]> m_pPrefix;
    std::unique_ptr<BYTE[]> m_pSuffix;
    // A string spelled out, with room for the wide copies' reads past its end.
    std::array<BYTE, kMaxCodes + 32> m_spelled{};
    std::vector<BYTE> m_window;              // one symbol a pixel, reused across calls
    std::vector<BYTE> m_indices;             // DecodeIndices' result
    std::array<std::uint64_t, 32> m_used{};  // one bit a root
    std::uint64_t m_nPixels = 0;
    LzwResult m_result = LzwResult::InputEnd;
};

// Packs nCount symbols of value 0 or 1 into frame pixel layout bits at pRow, leftmost in the
// most significant bit; the bits of a last partial byte beyond nCount keep their value.
void PackSymbolRow(const BYTE* pSymbols, int nCount, BYTE* pRow);

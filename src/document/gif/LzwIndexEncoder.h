#pragma once
// GIF LZW encoder for pictures of up to four colour indices, one byte a pixel, minimum code size
// 2 (the optimised export's images with a transparent index). Codes start with a clear code,
// end with the end code, grow up to 12 bits and the table is cleared when full, as CLzwEncoder
// does. Pixels that may be either of two indices are matched against the table both ways.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/gif/LzwCodeWriter.h"
#include "raster/Types.h"

// How the pixels marked kGifUnchangedPixel (GifFrameDiff.h) are written.
enum class GifUnchanged {
    Transparent,  // always as the transparent index
    Either,       // as their own value or transparent, whichever makes the longer code string
    Runs,         // as their own value where that continues the run before them
    Detail,       // transparent in stretches holding both values, else their own value
    LongDetail,   // the same for stretches of 16 pixels or more
};

class CLzwIndexEncoder {
  public:
    static constexpr BYTE kTransparent = 2;

    CLzwIndexEncoder();
    ~CLzwIndexEncoder();
    CLzwIndexEncoder(const CLzwIndexEncoder&) = delete;
    CLzwIndexEncoder& operator=(const CLzwIndexEncoder&) = delete;

    // Codes the n pixels (low 2 bits: the index; kGifUnchangedPixel: see how) into out, which
    // is resized to the codes' length.
    void Encode(const BYTE* pPixels, std::size_t n, GifUnchanged how, std::vector<BYTE>& out);

  private:
    struct Match {
        unsigned nCode;
        std::size_t nLength;  // pixels
    };
    void ResetTable();
    void WriteCode(unsigned nCode);
    void AddString(unsigned nPrefix, unsigned nIndex);
    // The longest string in the table that the pixels from nPos can be read as, starting with
    // index nFirst.
    Match LongestMatch(std::size_t nPos, unsigned nFirst) const;
    // The first index of the string to code from nPos on.
    unsigned ChooseFirst(std::size_t nPos, GifUnchanged how) const;

    std::unique_ptr<WORD[]> m_pLookup;  // prefix × 4 + index: the code of that string, or 0xFFFF
    unsigned m_nNextCode = 0;
    int m_nCodeWidth = 3;
    CLzwCodeWriter m_codes;
    const BYTE* m_pPixels = nullptr;
    std::size_t m_nPixels = 0;
    std::vector<BYTE> m_fixed;  // the pixels as coded, when the way fixes each one
};

#pragma once
// GIF-style LZW encoder for monochrome frames given in the frame pixel layout (rows on 2-byte
// boundaries, most significant bit leftmost). Codes are packed least significant bit first,
// start with a clear code, end with the end code, and grow up to 12 bits.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "document/gif/LzwCodeWriter.h"
#include "raster/Types.h"

class CLzwEncoder {
  public:
    CLzwEncoder();
    ~CLzwEncoder();
    CLzwEncoder(const CLzwEncoder&) = delete;
    CLzwEncoder& operator=(const CLzwEncoder&) = delete;

    // Encodes nPixels pixels (normally width × height) read row by row with nRowWidth pixels a
    // row. Only 1 bit per pixel is supported. Never writes past pOut + nOutSize; returns the
    // number of bytes that hold code bits, or a value above nOutSize when the buffer was too
    // small (MaxEncodedSize gives a size that always suffices).
    std::size_t Encode(const BYTE* pBits, std::int64_t nPixels, int nRowWidth, int nBitsPerPixel,
                       BYTE* pOut, std::size_t nOutSize);

    // An output size no stream of nPixels pixels can exceed.
    static std::size_t MaxEncodedSize(std::int64_t nPixels);

  private:
    void ResetTable();
    void WriteCode(unsigned nCode);
    void AddString(unsigned nPrefix, unsigned nPixel);

    int m_nCodeSize = 2;
    int m_nCodeWidth = 3;
    int m_nRowWidth = 0;
    WORD m_wClear = 4;
    WORD m_wEnd = 5;
    WORD m_wNextCode = 6;
    // Indexed by prefix code × 2 + pixel: the code of that string, or 0xFFFF.
    std::unique_ptr<WORD[]> m_pLookup;

    // Strings made of one repeated pixel value ("runs") are where drawings spend their pixels.
    // m_pRunInfo[code] = length × 2 + value for such a string, 0 otherwise; m_pRunCode[value]
    // [length] is the code of the run of that length; m_nRunMax[value] the longest run coded.
    // With them a whole run of input pixels is matched in one step instead of one lookup per
    // pixel.
    std::unique_ptr<WORD[]> m_pRunInfo;
    std::unique_ptr<WORD[]> m_pRunCode;
    int m_nRunMax[2] = {1, 1};

    CLzwCodeWriter m_codes;

    // One input row copied with 8 zero bytes behind it, so that 64-bit loads never leave it.
    std::unique_ptr<BYTE[]> m_pRow;
    std::size_t m_nRowCapacity = 0;
};

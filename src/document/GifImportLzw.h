#pragma once
// LZW decoding of GIF image data with any minimum code size from 2 to 8. Pixels come out as
// palette indices, one row at a time, so that no buffer of the image's declared size is needed:
// what a stream can produce is bounded by its bytes, not by the image descriptor.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/Types.h"

class CGifLzwDecoder {
  public:
    CGifLzwDecoder();
    ~CGifLzwDecoder();
    CGifLzwDecoder(const CGifLzwDecoder&) = delete;
    CGifLzwDecoder& operator=(const CGifLzwDecoder&) = delete;

    // Receives the pixels of stream row nRow (0-based, in stream order): nCount indices, nCount
    // equal to the row width except for the last row of a stream that ends early.
    class IRowSink {
      public:
        virtual void OnRow(int nRow, const BYTE* pIndices, int nCount) = 0;

      protected:
        ~IRowSink() = default;
    };

    // Decodes the joined data sub-blocks of one image of nWidth × nHeight pixels. Decoding stops
    // at the end code, at the end of the data, after the last pixel, or at invalid data (a code
    // above the next free code, the next free code with no previous code, a colour index of
    // nPaletteSize or above other than nTransparent, which stands for no colour and may lie
    // beyond the table). Returns the number of pixels delivered.
    std::int64_t Decode(const BYTE* pData, std::size_t nSize, int nMinCodeSize, int nWidth,
                        int nHeight, int nPaletteSize, IRowSink& sink, int nTransparent = -1);

  private:
    // Every string of the table has been output once since the last clear code, and a new
    // entry's string (the previous string and one more index) lies right there too: a code is
    // then one copy out of that output instead of a walk along a prefix chain. The output kept
    // is bounded by what 4096 codes can describe, and grows only with the data decoded.
    std::vector<BYTE> m_output;                 // indices output since the last clear code
    std::unique_ptr<std::uint32_t[]> m_pStart;  // where each code's string starts in it
    std::unique_ptr<WORD[]> m_pLength;          // length of each code's string
    std::unique_ptr<BYTE[]> m_pRow;
    std::size_t m_nRowCapacity = 0;
};

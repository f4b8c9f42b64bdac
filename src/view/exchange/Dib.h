#pragma once
// 24-bit device-independent bitmaps (the clipboard's picture and BMP files) read into monochrome
// pictures in the frame pixel layout; DibWriter.h writes them.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "document/export/DibWriter.h"
#include "raster/CBitmap.h"
#include "raster/Types.h"

// A monochrome picture in the frame pixel layout: rows top to bottom, stride
// 2 × ceil(width / 16) bytes, most significant bit leftmost, 1 = white.
struct CMonoPicture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<BYTE> bits;
};

constexpr std::uint64_t kMaxDibPixelBytes = 64ull << 20;  // refuse pictures of more bits

enum class DibStatus {
    Ok,
    NotBmp,     // a file without the "BM" signature
    NotDib24,   // a header we do not read, a bit count other than 24, or compression
    BadSize,    // width ≤ 0, height 0, or a picture of more than kMaxDibPixelBytes
    Truncated,  // headers or pixel rows end before the data does
};

struct CDibLayout {
    int nWidth = 0;
    int nHeight = 0;        // always positive
    bool bTopDown = false;  // a negative height in the header: the first stored row is the top
    std::uint64_t nPixelOffset = 0;  // from the start of the data handed to the parser
    std::uint64_t nRowBytes = 0;
    std::uint64_t PixelBytes() const { return nRowBytes * static_cast<std::uint64_t>(nHeight); }
};

struct CDibParse {
    DibStatus status = DibStatus::NotDib24;
    CDibLayout layout;
};

// Parses a CF_DIB block's information header (40, 56, 108 or 124 bytes). The pixel rows follow
// the header and the colour table (biClrUsed entries of 4 bytes). Checks that every row lies in
// the data.
CDibParse ParseDib24(std::span<const BYTE> dib);

// Parses a BMP file's headers. The pixel rows start at the file header's offset field, which must
// lie past the headers. Checks that every row lies in a file of nFileSize bytes; head holds at
// least the headers (or the whole file when it is shorter).
CDibParse ParseBmpFile24(std::span<const BYTE> head, std::uint64_t nFileSize);

// Converts the stored 24-bit rows (starting at pRows) into a monochrome picture with the import's
// threshold: a pixel whose luminance is below 128 becomes black. Black and white pictures come
// out exactly; grey and colour ones keep their dark parts instead of turning all white.
CMonoPicture Dib24RowsToMono(const BYTE* pRows, const CDibLayout& layout);

struct CDibRead {
    DibStatus status = DibStatus::NotDib24;
    CMonoPicture picture;
};

CDibRead ReadDib24(std::span<const BYTE> dib);
CDibRead ReadBmpFile24(std::span<const BYTE> file);
// Reads a BMP file from disk, reading no more than its headers and its rows; a file that cannot
// be opened gives NotBmp.
CDibRead ReadBmpFile24(const char* pszPath);

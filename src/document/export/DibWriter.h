#pragma once
// 24-bit device-independent bitmaps from monochrome pictures in the frame pixel layout: the
// clipboard's CF_DIB block (an information header, then the rows) and BMP files (a file header
// in front of that). Rows are stored bottom-up, white pixels 0xFF 0xFF 0xFF and black ones 0 0 0.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "raster/Types.h"

constexpr std::size_t kBmpFileHeaderSize = 14;  // BITMAPFILEHEADER
constexpr std::size_t kDibInfoHeaderSize = 40;  // BITMAPINFOHEADER
constexpr std::uint16_t kBmpSignature = 0x4D42;  // "BM"
// The resolution fields of what we write: 96 dots an inch.
constexpr std::uint32_t kDibPixelsPerMetre = 3780;

// Bytes of one stored 24-bit row: 3 bytes a pixel, padded to a multiple of 4.
constexpr std::int64_t Dib24RowBytes(std::int64_t nWidth) {
    return 3 * nWidth + nWidth % 4;
}

// Writes the information header of a 24-bit picture of nWidth × nHeight with bottom-up rows,
// uncompressed, no colour table, at p (kDibInfoHeaderSize bytes).
void PutDib24InfoHeader(BYTE* p, std::int64_t nWidth, std::int64_t nHeight,
                        std::uint64_t nImageBytes,
                        std::uint32_t nPixelsPerMetre = kDibPixelsPerMetre);

// The CF_DIB block of the rectangle rc of a monochrome picture. rc must lie inside the picture;
// an empty rc gives an empty block.
std::vector<BYTE> MonoToDib24(const BYTE* pBits, int nWidth, int nHeight, const CRect& rc);

// A BMP file made of a CF_DIB block: the file header in front of it. The pixel offset field
// points past the information header.
std::vector<BYTE> Dib24ToBmpFile(std::span<const BYTE> dib);

// The BMP file of a whole monochrome picture, into file (its storage reused).
void MonoToBmpFile24(const BYTE* pBits, int nWidth, int nHeight, std::vector<BYTE>& file);

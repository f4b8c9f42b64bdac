/*
 * Turns monochrome pictures into uncompressed 24-bit DIB blocks and BMP files in memory. The
 * buffers start zero-filled, the headers are put in byte by byte and the pixels are then expanded
 * row by row, so that row filler stays 0 without being written. A BMP file comes either straight
 * from a picture or from a finished DIB block, which is copied behind a file header.
 */
#include "document/export/DibWriter.h"

#include <algorithm>

#include "document/export/PixelFunctions.h"

namespace {

// Low byte first whatever the host's byte order, and with no alignment needed at p, as the file
// header has 32-bit fields at offsets 2 and 10: 3780 (0x0EC4) becomes C4 0E 00 00.
void Put32(BYTE* p, std::uint32_t v) {
    for (int k = 0; k < 4; ++k)
        p[k] = static_cast<BYTE>(v >> (8 * k));
}

void Put16(BYTE* p, std::uint16_t v) {
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

void PutBmpFileHeader(BYTE* p, std::uint64_t nFileSize, std::uint32_t nPixelOffset) {
    std::fill_n(p, kBmpFileHeaderSize, BYTE{0});
    Put16(p, kBmpSignature);
    Put32(p + 2, static_cast<std::uint32_t>(nFileSize));  // bfSize
    Put32(p + 10, nPixelOffset);                          // bfOffBits
}

// The rectangle (x0, y0) to (x0 + w, y0 + h) of a monochrome picture as stored 24-bit rows.
void PutMonoRows24(BYTE* pRows, const BYTE* pBits, int nWidth, int nHeight, int x0, int y0,
                   int w, int h) {
    // Row i of the rectangle is passed on as row h - 1 - i, which turns the picture's top-down
    // order round: with h = 3 the top row goes in as row 2.
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const int bWhite = GetMonoPixel(pBits, nWidth, nHeight, x0 + j, y0 + i);
            SetPixel24(pRows, w, h, j, h - 1 - i, bWhite ? 0xFFFFFFu : 0u);
        }
    }
}

}  // namespace

void PutDib24InfoHeader(BYTE* p, std::int64_t nWidth, std::int64_t nHeight,
                        std::uint64_t nImageBytes, std::uint32_t nPixelsPerMetre) {
    std::fill_n(p, kDibInfoHeaderSize, BYTE{0});
    Put32(p, static_cast<std::uint32_t>(kDibInfoHeaderSize));  // biSize
    Put32(p + 4, static_cast<std::uint32_t>(nWidth));           // biWidth
    Put32(p + 8, static_cast<std::uint32_t>(nHeight));  // biHeight: positive, rows bottom-up
    Put16(p + 12, 1);                                    // biPlanes
    Put16(p + 14, 24);                                   // biBitCount
    // biCompression at 16 stays 0: BI_RGB.
    Put32(p + 20, static_cast<std::uint32_t>(nImageBytes));  // biSizeImage
    Put32(p + 24, nPixelsPerMetre);                          // biXPelsPerMeter
    Put32(p + 28, nPixelsPerMetre);                          // biYPelsPerMeter
}

std::vector<BYTE> MonoToDib24(const BYTE* pBits, int nWidth, int nHeight, const CRect& rc) {
    if (rc.IsRectEmpty())
        return {};
    const int w = rc.Width();
    const int h = rc.Height();
    // A width of 5 takes 3 * 5 + 1 = 16 bytes a row, so 5 x 2 pixels make 32 bytes behind the 40
    // of the header.
    const auto nImage = static_cast<std::size_t>(Dib24RowBytes(w)) * static_cast<std::size_t>(h);
    std::vector<BYTE> dib(kDibInfoHeaderSize + nImage, 0);
    PutDib24InfoHeader(dib.data(), w, h, nImage);
    PutMonoRows24(dib.data() + kDibInfoHeaderSize, pBits, nWidth, nHeight, rc.left, rc.top, w, h);
    return dib;
}

std::vector<BYTE> Dib24ToBmpFile(std::span<const BYTE> dib) {
    std::vector<BYTE> file(kBmpFileHeaderSize + dib.size(), 0);
    // The header's length is read from the block's own first four bytes: 40 there puts the pixels
    // at 54. The highest byte is made unsigned before its shift, as 24 places could reach the sign
    // bit of an int.
    const std::uint32_t nHeader =
        dib.size() >= 4 ? static_cast<std::uint32_t>(dib[0] | dib[1] << 8 | dib[2] << 16 |
                                                     static_cast<std::uint32_t>(dib[3]) << 24)
                        : 0;
    PutBmpFileHeader(file.data(), file.size(),
                     static_cast<std::uint32_t>(kBmpFileHeaderSize + nHeader));
    std::copy(dib.begin(), dib.end(), file.begin() + kBmpFileHeaderSize);
    return file;
}

void MonoToBmpFile24(const BYTE* pBits, int nWidth, int nHeight, std::vector<BYTE>& file) {
    const std::uint64_t nImage =
        static_cast<std::uint64_t>(Dib24RowBytes(nWidth)) * static_cast<std::uint64_t>(nHeight);
    constexpr std::size_t kHeaders = kBmpFileHeaderSize + kDibInfoHeaderSize;
    file.assign(kHeaders + static_cast<std::size_t>(nImage), 0);  // row filler bytes stay 0
    PutBmpFileHeader(file.data(), file.size(), kHeaders);
    PutDib24InfoHeader(file.data() + kBmpFileHeaderSize, nWidth, nHeight, nImage);
    PutMonoRows24(file.data() + kHeaders, pBits, nWidth, nHeight, 0, 0, nWidth, nHeight);
}

/*
 * Maps x and y to a byte offset in one of two row layouts, then reads or writes the pixel there;
 * nothing is kept between calls. Row 0 is the first row in memory, so a caller with bottom-up data
 * has to flip y itself.
 */
#include "document/export/PixelFunctions.h"

#include "raster/CBitmap.h"

namespace {
// Row strides of the two layouts, at full integer width.
inline std::size_t RowBytes24(int nWidth) {
    // Rounds up to a multiple of 4: width 5 needs 15 bytes and gets 16.
    return (static_cast<std::size_t>(static_cast<unsigned>(nWidth)) * 3 + 3) / 4 * 4;
}
inline std::size_t MonoOffset(int nWidth, int x, int y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(MonoStride(nWidth)) +
           static_cast<std::size_t>(x) / 8;
}
inline std::size_t Offset24(int nWidth, int x, int y) {
    return static_cast<std::size_t>(y) * RowBytes24(nWidth) + static_cast<std::size_t>(x) * 3;
}
}  // namespace

int GetMonoPixel(const BYTE* pBits, int nWidth, int /*nHeight*/, int x, int y) {
    return (pBits[MonoOffset(nWidth, x, y)] >> (7 - (x & 7))) & 1;
}

void SetMonoPixel(BYTE* pBits, int nWidth, int /*nHeight*/, int x, int y, int bOn) {
    BYTE& b = pBits[MonoOffset(nWidth, x, y)];
    // x = 10 falls in byte 1 under mask 0x20; the other seven bits keep their values.
    const BYTE nMask = static_cast<BYTE>(0x80u >> (x & 7));
    b = static_cast<BYTE>(bOn ? (b | nMask) : (b & ~nMask));
}

DWORD GetPixel24(const BYTE* pBits, int nWidth, int /*nHeight*/, int x, int y) {
    const BYTE* p = pBits + Offset24(nWidth, x, y);
    return static_cast<DWORD>(p[2]) << 16 | static_cast<DWORD>(p[1]) << 8 | p[0];
}

void SetPixel24(BYTE* pBits, int nWidth, int /*nHeight*/, int x, int y, DWORD dwColor) {
    BYTE* p = pBits + Offset24(nWidth, x, y);
    p[0] = static_cast<BYTE>(dwColor);
    p[1] = static_cast<BYTE>(dwColor >> 8);
    p[2] = static_cast<BYTE>(dwColor >> 16);
}

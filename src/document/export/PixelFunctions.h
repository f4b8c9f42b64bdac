#pragma once
// Pixel access to 1-bit buffers in the frame pixel layout (rows on 2-byte boundaries, most
// significant bit leftmost, 1 = white) and to 24-bit device-independent pixel data (rows padded
// to 4 bytes, 3 bytes a pixel: blue, green, red). The height is part of every signature but
// not used; there are no bounds checks: the caller keeps x and y inside the buffer.

#include <cstddef>

#include "raster/Types.h"

int GetMonoPixel(const BYTE* pBits, int nWidth, int nHeight, int x, int y);
void SetMonoPixel(BYTE* pBits, int nWidth, int nHeight, int x, int y, int bOn);
// byte2 × 65536 + byte1 × 256 + byte0 of the pixel: 0xRRGGBB for a device-independent bitmap.
DWORD GetPixel24(const BYTE* pBits, int nWidth, int nHeight, int x, int y);
void SetPixel24(BYTE* pBits, int nWidth, int nHeight, int x, int y, DWORD dwColor);

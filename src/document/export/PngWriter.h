#pragma once
// One-bit greyscale PNG (colour type 0, bit depth 1: sample 0 black, 1 white, leftmost pixel in
// the most significant bit), encoded by libspng onto an archive.

#include <cstddef>
#include <functional>

#include "raster/Types.h"

class CArchive;

// Fills pRow with row y of the picture: (width + 7) / 8 bytes in the PNG's own packing, the
// frame pixel layout without its padding bytes. Bits past the width are ignored.
using MonoRowSource = std::function<void(int y, BYTE* pRow)>;

// Fast: no filter and a quick zlib level, row by row. Best: the smallest file of a search over
// filters and zlib settings (PngSmallest.h), some 10 to 15 times the processor time.
enum class PngCompression { Fast, Best };

// Fast writes the picture row by row, so no copy of the whole picture is made. Throws
// CArchiveException(BadFormat) for a size PNG cannot hold and passes on the archive's failures.
void WriteMonoPng(CArchive& ar, CSize size, const MonoRowSource& row,
                  PngCompression compression = PngCompression::Fast);
// A picture in the frame pixel layout (or any stride of at least (width + 7) / 8 bytes).
void WriteMonoPng(CArchive& ar, const BYTE* pBits, CSize size, std::size_t nStride,
                  PngCompression compression = PngCompression::Fast);

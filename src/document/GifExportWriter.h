#pragma once
// Writes a looping two-colour GIF89a animation: black and white global colour table, the
// looping application extension, one graphic control extension and full-size image per frame,
// and a closing comment.

#include <cstddef>
#include <span>

#include "raster/Types.h"

class CArchive;

struct GifExportFrame {
    const BYTE* pBits = nullptr;  // frame pixel layout of the animation's size
    int nDelay = 0;               // hundredths of a second; the low 16 bits are written
};

// Frames are independent, so up to nThreads of them are encoded at once; the bytes written do
// not depend on nThreads. Throws what the archive throws.
void WriteGifAnimation(CArchive& ar, CSize size, std::span<const GifExportFrame> frames,
                       int nThreads);

// Image data as GIF data sub-blocks: full blocks of 255 bytes while more than 255 remain, then
// one block of the remaining 1 to 255, then the block terminator.
void WriteGifSubBlocks(CArchive& ar, const BYTE* pData, std::size_t nSize);

// Threads worth using for an export on this machine.
int GetGifExportThreads();

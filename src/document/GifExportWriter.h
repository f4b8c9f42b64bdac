#pragma once
// Writes a looping two-colour GIF89a animation: black and white global colour table, the
// looping application extension, one graphic control extension and full-size image per frame,
// and a closing comment.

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

// Threads worth using for an export on this machine.
int GetGifExportThreads();

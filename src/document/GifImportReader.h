#pragma once
// Reads a GIF file (GIF87a or GIF89a) into frames of one size in the frame pixel layout. Blocks
// are parsed by their sizes; each image is drawn at its position onto the picture the previous
// images left (after their disposal), its transparent pixels left as they were, and the result
// is one frame. Colours map by luminance: below 128 black, else white.

#include <cstdint>
#include <vector>

#include "raster/Types.h"

class CArchive;

struct GifFrameBits {
    std::vector<BYTE> bits;  // frame pixel layout, 2 × ceil(width / 16) × height bytes
    int nTime = 0;           // the graphic control extension's delay; 0 without one
};

struct GifAnimation {
    CSize size;  // of every frame
    std::vector<GifFrameBits> frames;
    // The images' pixels use more than two distinct colours: the file must not be taken, and
    // frames is empty.
    bool bTooManyColours = false;
};

// sizeCanvas is the size of the frames to build; (0, 0) takes the logical screen's size.
// nFramesBefore counts the frames the animation already holds, for the memory budget.
// Throws CArchiveException (EndOfFile when the data ends before the trailer, BadFormat for data
// that is no GIF or a screen that cannot be built) and CMemoryBudgetException.
// Reads from the archive's position on; extensions are skipped, only image data is kept.
GifAnimation ReadGifAnimation(CArchive& ar, CSize sizeCanvas, std::uint64_t nFramesBefore);

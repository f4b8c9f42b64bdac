#pragma once
// Reads a GIF file (GIF87a or GIF89a) into frames of one size. Blocks are parsed by their sizes;
// each image is drawn at its position onto the picture the previous images left (after their
// disposal), its transparent pixels left as they were, and the result is one frame. Colours map
// by luminance: below 128 black, else white.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/Frame.h"
#include "document/ParallelTasks.h"
#include "raster/Types.h"

class CArchive;

struct GifAnimation {
    CSize size;  // of every frame
    // Each with the graphic control extension's delay as its time (0 without one).
    std::vector<std::unique_ptr<CFrame>> frames;
    // The images' pixels use more than two distinct colours: the file must not be taken, and
    // frames is empty.
    bool bTooManyColours = false;
};

// sizeCanvas is the size of the frames to build; (0, 0) takes the logical screen's size.
// nFramesBefore counts the frames the animation already holds, for the memory budget.
// Throws CArchiveException (EndOfFile when the data ends before the trailer, BadFormat for data
// that is no GIF or a screen that cannot be built) and CMemoryBudgetException.
// Reads from the archive's position on, twice: once over the blocks' sizes, which must all be
// there before anything is allocated, and once decoding each image straight into its frame.
// Extensions are skipped. Progress is told before each image is decoded and at the end; when it
// returns false, CImportCancelled is thrown.
GifAnimation ReadGifAnimation(CArchive& ar, CSize sizeCanvas, std::uint64_t nFramesBefore,
                              const TaskProgress& progress = {});

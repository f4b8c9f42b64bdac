#pragma once
// Which images an animated GIF export writes for its frames. Without optimising, one full image
// per frame. Optimised: runs of identical frames become one image showing for the sum of their
// times; every image after the first covers only the rectangle of pixels that changed and is
// left in place for the next; a time longer than a GIF delay can say continues in images that
// change nothing.

#include <span>
#include <vector>

#include "document/FrameBits.h"
#include "document/gif/GifExportOptions.h"
#include "raster/Types.h"

struct GifImageJob {
    const BYTE* pBits = nullptr;  // the frame as it shows once this image is drawn
    const BYTE* pPrev = nullptr;  // the frame it is drawn over; nullptr: it replaces the screen
    CRect rect;                   // where the image goes, inside the screen
    int nDelay = 0;               // written as its low 16 bits
};

constexpr int kGifMaxDelay = 65535;

std::vector<GifImageJob> PlanGifImages(CSize size, std::span<const FrameBits> frames,
                                       GifOptimize optimize);

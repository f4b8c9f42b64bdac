#pragma once
// Encodes the planned images of a GIF export, on worker threads when there are several, and
// hands them to the caller's thread in order.

#include <functional>
#include <span>
#include <vector>

#include "document/gif/GifExportPlan.h"
#include "raster/Types.h"

constexpr BYTE kGifTransparentIndex = 2;

struct GifEncodedImage {
    std::vector<BYTE> codes;    // LZW code stream, minimum code size 2
    bool bTransparent = false;  // index 2 marks pixels that keep the picture below
};

// An image drawn over a previous frame is coded with its own pixels and, where unchanged pixels
// could shorten the code as transparent ones, in several such ways (LzwIndexEncoder.h); the
// shortest is kept. Calls write(job, image) for every job in order on the calling thread; rethrows
// the first failure of an encoding or of write.
void EncodeGifImages(std::span<const GifImageJob> jobs, CSize size, int nThreads,
                     const std::function<void(const GifImageJob&, const GifEncodedImage&)>& write);

#pragma once
// Thumbnails of frames for the timeline: a whole frame at a fixed height, aspect kept. Larger
// frames are minified by area coverage into greys; a thin line would fade to near white by
// coverage alone, so any bin that holds black is at least a visible grey in proportion to how
// much of its extent the black crosses. Smaller frames are magnified by whole pixels.

#include <cstdint>
#include <vector>

#include "raster/Types.h"

struct BitmapData;

// 8-bit greys, rows top to bottom, cx bytes a row: 0 black, 255 white.
struct CThumbnail {
    int cx = 0;
    int cy = 0;
    std::vector<std::uint8_t> grey;

    std::uint8_t At(int x, int y) const {
        return grey[static_cast<std::size_t>(y) * static_cast<std::size_t>(cx) +
                    static_cast<std::size_t>(x)];
    }
};

// The darkest grey a bin crossed by a one-pixel line may get no lighter than.
constexpr int kThumbnailLineGrey = 170;

// The thumbnail size of a frame: height nHeight, width by the aspect but at most nMaxWidth
// (then the height gives way). Frames smaller than that are magnified by the largest whole
// factor that fits. Never below 1 × 1.
CSize ThumbnailSize(CSize sizeFrame, int nHeight, int nMaxWidth);

// Fills thumb (reusing its storage) with the monochrome frame at sizeThumb.
void MakeThumbnail(const BitmapData& frame, CSize sizeThumb, CThumbnail& thumb);

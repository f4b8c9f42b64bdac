#pragma once
// How often a GIF file asks to be played, from its looping application extension (NETSCAPE2.0
// or ANIMEXTS1.0, sub-block 1: a 16-bit count of repeats after the first play, 0 for ever).

#include <span>

#include "raster/Types.h"

// 0: for ever; otherwise the plays in total (1 when the file has no looping extension). Reads
// no further than the data and stops at the trailer or where the blocks stop making sense.
int ReadGifPlays(std::span<const BYTE> data);

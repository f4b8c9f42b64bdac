#pragma once
// One frame as the writers take it: its pixels read in place and its time.

#include "raster/Types.h"

struct FrameBits {
    const BYTE* pBits = nullptr;  // frame pixel layout of the animation's size
    int nTime = 0;                // hundredths of a second
};

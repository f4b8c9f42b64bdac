#pragma once
// 1-bit pictures magnified by a whole factor: every pixel becomes an N × N block, nothing is
// smoothed, so small frames can be shown large without a blur.

#include <vector>

#include "raster/Types.h"

// The bits of a picture of size in the frame pixel layout (stride MonoStride(size.cx)),
// magnified nScale times (nScale ≥ 1): a picture of size × nScale in the same layout, its
// padding bits white.
std::vector<BYTE> ScaleMonoBits(const BYTE* pBits, CSize size, int nScale);

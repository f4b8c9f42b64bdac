#pragma once
// Comparing two frames of one size in the frame pixel layout, and cutting a rectangle out of
// one: the optimised GIF export stores only what changed from one frame to the next.

#include <cstddef>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/Types.h"

// The smallest rectangle holding every pixel that differs; an empty one when none does. The
// padding bits after each row's last pixel are not compared.
CRect GetChangedRect(const BYTE* pA, const BYTE* pB, CSize size);

// The pixels of rect, in the frame pixel layout of rect's size.
void CopyFrameRect(const BYTE* pBits, CSize size, const CRect& rect, std::vector<BYTE>& out);

// One byte a pixel of rect, row by row: the pixel's value (1 white, 0 black), plus
// kGifUnchangedPixel when pPrev has the same value there.
constexpr BYTE kGifUnchangedPixel = 0x04;
void GetRectIndices(const BYTE* pBits, const BYTE* pPrev, CSize size, const CRect& rect,
                    std::vector<BYTE>& out);

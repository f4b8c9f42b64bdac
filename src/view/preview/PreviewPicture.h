#pragma once
// The player's picture: a monochrome frame magnified into 32-bit pixels, each frame pixel an
// exact nScale × nScale block, 0 bits black and 1 bits white. It writes into a buffer the caller
// allocated once for the run, so that showing a frame allocates nothing.

#include <cstdint>

#include "raster/Types.h"

struct BitmapData;
struct CThumbnail;

constexpr std::uint32_t PREVIEW_BLACK = 0xFF000000u;
constexpr std::uint32_t PREVIEW_WHITE = 0xFFFFFFFFu;

// pBits: cy rows of nStride bytes in the frame pixel layout. pDest: (nScale × cy) rows of
// nDestPitch pixels, at least nScale × cx of them used.
void MagnifyMonoFrame(const BYTE* pBits, int nStride, int cx, int cy, int nScale,
                      std::uint32_t* pDest, int nDestPitch);

// A frame too large for the screen at magnification 1, reduced to sizePicture by area averaging
// into greys, as the Timeline's thumbnails are; scratch keeps its storage from frame to frame.
// pDest: sizePicture.cy rows of nDestPitch pixels.
void ReduceMonoFrame(const BitmapData& frame, CSize sizePicture, CThumbnail& scratch,
                     std::uint32_t* pDest, int nDestPitch);

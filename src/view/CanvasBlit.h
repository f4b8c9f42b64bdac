#pragma once
// The copies every screen update makes, written for the two pixel formats the canvas meets:
// monochrome frames (frame pixel layout, 1 white) into 32-bit colour images, and colour into
// colour. They give the results of BitBlt with SRCCOPY and SRCAND exactly (0 bits take the
// text colour, 1 bits the background colour), but read the frame bits a word at a time and skip
// the work that cannot change a pixel, such as ANDing white. Everything is clipped to both
// bitmaps; nothing allocates.

#include <cstddef>
#include <cstdint>

#include "raster/CBitmap.h"
#include "raster/GreyPicture.h"

enum class BlitOp { Copy, And };

// dst(x, y) op= (src bit at (x, y) ? crOne : crZero), for the pixels of rc.
void BlitMonoToColour(BitmapData& dst, const BitmapData& src, const CRect& rc, COLORREF crZero,
                      COLORREF crOne, BlitOp op);

// dst(x, y) op= src(x, y), for the pixels of rc.
void BlitColour(BitmapData& dst, const BitmapData& src, const CRect& rc, BlitOp op);

// dst(x, y) = a(x, y) AND b(x, y), for the pixels of rc: a copy and an AND in one pass.
void AndColours(BitmapData& dst, const BitmapData& a, const BitmapData& b, const CRect& rc);

void FillColour(BitmapData& dst, const CRect& rc, COLORREF cr);

// The part of a colour picture magnified nZoom times (each pixel an nZoom × nZoom block) that
// starts at (xFrom, yFrom) of the magnified picture: pixel (x, y) of pDest, whose rows are
// nDestPitch pixels apart, becomes src((xFrom + x) / nZoom, (yFrom + y) / nZoom), for x < cx and
// y < cy. What lies outside the magnified picture is left as it is.
void MagnifyColour(const BitmapData& src, int nZoom, int xFrom, int yFrom, int cx, int cy,
                   std::uint32_t* pDest, std::size_t nDestPitch);

// dst(x, y) := dst(x, y) × grey(x, y) / 255 in each channel, rounded, for the pixels of rc: a
// picture lying under the canvas shows through its white and its tints and not through its
// black. grey is of the frame's size.
void MultiplyGrey(BitmapData& dst, const CGreyPicture& grey, const CRect& rc);

// Copies the monochrome picture of src into dst at (0, 0), as far as both reach.
void CopyMono(BitmapData& dst, const BitmapData& src);

// Sets every bit of a monochrome picture to 1 (white).
void FillMonoWhite(BitmapData& dst);

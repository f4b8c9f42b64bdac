#pragma once
// Mirroring a rectangle of a monochrome bitmap in place, a 64-bit word at a time: left to right
// by reversing the bits of each row's span, top to bottom by swapping the spans of row pairs.
// The rectangle is clipped to the bitmap; pixels outside it, and the padding bits past a row's
// width, stay as they are.

#include "raster/CBitmap.h"
#include "raster/Types.h"

enum class MirrorAxis { LeftRight, TopBottom };

void MirrorMonoRect(BitmapData& bm, const CRect& rc, MirrorAxis axis);

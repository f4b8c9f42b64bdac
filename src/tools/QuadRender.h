#pragma once
// The floating picture on its quadrilateral (rotate and fit modes). Source pixel (j, i) of a
// w × h picture is the cell QuadCell(corners, w, h, j, i), a polygon painted with the stock pen
// and brush of the pixel's colour (white or black), in row order: later cells paint over the
// edges they share with earlier ones.
//
// Cells are a few pixels each, so a cell's pixels (interior and outline) are worked out once
// per shape, its corners relative to its first corner, and then stamped wherever that shape
// recurs; a cell that is too large for the table, a raster mode other than R2_COPYPEN or
// corners too far out for exact reuse go through Polygon itself.

#include "raster/CBitmap.h"
#include "raster/CDC.h"
#include "tools/TransformGeometry.h"

// The first w × h pixels of picture, which must be at least that large.
void RenderPictureOnQuad(CDC& dcTarget, const CBitmap& picture, int w, int h, const CQuad& corners);

#pragma once
// The quadrilateral of the rotate and fit modes: its hit test, the rotate drag's angle, the
// corners of a turned rectangle and the cells of the bilinear grid a picture is drawn into.

#include <array>

#include "raster/Types.h"

using CQuad = std::array<CPoint, 4>;  // P0 top-left, P1 top-right, P2 bottom-right, P3 bottom-left

// The grab code of the frame point pt: a corner box (bounds included) gives 2, 4, 9 or 7 for
// P0 … P3; a point strictly inside all four edges gives 1; anything else, or a quadrilateral
// collapsed to one point, 0.
int HitTestSelQuad(const CQuad& corners, int h, CPoint pt);

// The rotate drag's angle after the pointer moved from ptFrom to ptTo around center. The step
// is 1.57 − acos(sine of the swept angle), in single precision: every move adds 1.57 − π/2 to
// the turn. A direction of length 0 leaves the angle as it is.
float RotateSelAngle(float fAngle, CPoint ptFrom, CPoint ptTo, CPoint center);

// The corners of rc turned by fAngle about ptSourceCenter and then placed so that this centre
// lies at ptSelCenter; coordinates truncated toward zero.
CQuad RotatedSelCorners(const CRect& rc, CPoint ptSourceCenter, CPoint ptSelCenter, float fAngle);

// The corners of rc in quadrilateral order.
CQuad RectCorners(const CRect& rc);

// The cell of source pixel (j, i) of a w × h picture in the bilinear grid spanned by corners,
// computed first along the left and right edges and then across, in integer arithmetic.
CQuad QuadCell(const CQuad& corners, int w, int h, int j, int i);
// The w + 1 grid points of row i (0 … h) of that grid, the same as QuadCell's corners: cell
// (j, i) is row i's points j and j + 1 and row i + 1's points j + 1 and j.
void QuadGridRow(const CQuad& corners, int w, int h, int i, CPoint* pRow);

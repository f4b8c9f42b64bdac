#pragma once
// The arithmetic of the floating picture's rectangle: hit tests of its handles, the drags of
// the free and proportional scale modes, the source rectangle of the scaled drawing.

#include "raster/Types.h"

// Transform modes (m_nSelMode).
constexpr int SEL_MODE_FREE_SCALE = 0;
constexpr int SEL_MODE_PROPORTIONAL = 1;
constexpr int SEL_MODE_ROTATE = 2;
constexpr int SEL_MODE_FIT = 3;

// Grab codes (m_nSelGrab).
constexpr int SEL_GRAB_NONE = 0;
constexpr int SEL_GRAB_INSIDE = 1;
constexpr int SEL_GRAB_TOP_LEFT = 2;
constexpr int SEL_GRAB_TOP_MIDDLE = 3;
constexpr int SEL_GRAB_TOP_RIGHT = 4;
constexpr int SEL_GRAB_MIDDLE_LEFT = 5;
constexpr int SEL_GRAB_MIDDLE_RIGHT = 6;
constexpr int SEL_GRAB_BOTTOM_LEFT = 7;
constexpr int SEL_GRAB_BOTTOM_MIDDLE = 8;
constexpr int SEL_GRAB_BOTTOM_RIGHT = 9;
constexpr int SEL_GRAB_RENDER = 10;  // a transform drag has ended: draw the transformed picture

// Which handle of the rectangle rc (frame pixels) the frame point pt grabs, with handles of half
// size h. Corners count only in the free scale mode.
int HitTestSelRect(const CRect& rc, int h, CPoint pt, int nSelMode);

// Moves or resizes the destination rectangle dest by the drag step d for the grab code nGrab;
// source gives the picture's proportions in the proportional mode. An edge dragged past the
// opposite one stops one pixel short of it.
void DragSelRect(CRect& dest, const CRect& source, int nGrab, CPoint d, int nSelMode);

// The part of the picture (source width × height) that shows in the part of dest that lies in a
// frame of size frame: rcClipped receives dest clamped to the frame and rcFrom the matching
// rectangle of picture pixels. False when nothing is to be drawn.
bool ScaledSelectionRects(const CRect& source, const CRect& dest, CSize frame, CRect& rcClipped,
                          CRect& rcFrom);

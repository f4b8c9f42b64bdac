#pragma once
// The arithmetic of the floating picture's rectangle: hit tests of its handles, the drags of
// the free and proportional scale modes, the source rectangle of the scaled drawing.

#include "raster/Types.h"
#include "view/ToolModes.h"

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

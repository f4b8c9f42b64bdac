#pragma once
// The backdrop: one 1-bit picture of the frame size held under every frame. What any output
// shows of a frame is the frame over its backdrop, black wherever either is black; every output
// (canvas, thumbnails, players, exports) takes it from here, so that none can leave it out by
// accident, only by the user's choice.

#include <cstddef>
#include <vector>

#include "raster/Types.h"

class CKalvettoDoc;

// Whether an output shows the backdrop under the frames.
enum class BackdropUse { Include, LeaveOut };

// pOut := pFrame AND pBackdrop over nBytes of frame pixel layout (1 = white, so the AND is black
// wherever either is black). pOut may be pFrame.
void CompositeBackdrop(const BYTE* pFrame, const BYTE* pBackdrop, BYTE* pOut, std::size_t nBytes);

// Frame nFrame of doc as an output shows it, in the frame pixel layout of the animation's size:
// the frame's own bits when there is nothing to add (no backdrop, LeaveOut, and a frame of the
// animation's size), else scratch filled with the composite. Null when no frame has that index.
const BYTE* GetOutputFrameBits(const CKalvettoDoc& doc, int nFrame, BackdropUse use,
                               std::vector<BYTE>& scratch);

// Every frame takes the backdrop's black and the backdrop goes; marks the animation modified.
// No effect without a backdrop.
void MergeBackdropIntoFrames(CKalvettoDoc& doc);

// The pixels black in every frame join the backdrop (a white one is made when there is none)
// and turn white in the frames, so that the animation shows as before; marks the animation
// modified. False, changing nothing, when no pixel is black in every frame.
bool LiftBackdropFromFrames(CKalvettoDoc& doc);

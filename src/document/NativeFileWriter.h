#pragma once
// The native file's writer (version 001, or 003 when there is a backdrop) over any source of
// frames, so that a copy taken apart from the document (the recovery snapshot) is written by the
// same code as Save.

#include <cstddef>
#include <functional>

#include "raster/Types.h"

class CArchive;

struct NativeFrame {
    int nTime;
    const BYTE* pBits;  // the frame byte size of the animation, frame pixel layout
};

// pBackdrop: the frame byte size of the animation, or null for none (then the bytes are those
// of version 001, as ever). Throws CFrameLimitException past kMaxFrameCount frames, before
// anything is written.
void StoreNativeFile(CArchive& ar, CSize sizeFrame, int nDefaultFrameTime, std::size_t nFrames,
                     const std::function<NativeFrame(std::size_t)>& frame,
                     const BYTE* pBackdrop = nullptr);

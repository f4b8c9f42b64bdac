#pragma once
// Where the preview player puts its picture, progress bar and Close button, and where it puts
// itself on the screen. Pixels; the client area's origin is its top-left corner.

#include <string>

#include "raster/Types.h"

struct CPreviewLayout {
    CRect rcPicture;   // control 1005, the frame is drawn inside its 1-pixel border
    CRect rcFrame;     // where the magnified frame goes, inside rcPicture
    CRect rcCounter;   // "3 / 12": the frame on show and the frame count
    CRect rcProgress;  // control 1007
    CRect rcClose;     // button 1004
    CSize sizeClient;
    CRect rcWindow;  // the outer window, centred on the screen
};

// sizeFrame: the frame size; nScale: the magnification; sizeBorder: the window frame's width
// on each side and nCaption the caption height, as the window system gives them.
CPreviewLayout ComputePreviewLayout(CSize sizeFrame, int nScale, CSize sizeScreen, CSize sizeBorder,
                                    int nCaption);

// The player's magnification: the largest, up to nZoom, at which its whole window fits
// sizeAvailable (the screen without its panels), and at least 1.
int FitPreviewScale(CSize sizeFrame, int nZoom, CSize sizeAvailable, CSize sizeBorder,
                    int nCaption);

// The counter under the picture: the frame's number and the animation's frame count.
std::string FormatPreviewCounter(int nIndex, int nFrameCount);

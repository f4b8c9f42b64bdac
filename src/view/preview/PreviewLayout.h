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
    CRect rcControls;  // the row of first frame, step back, play/pause, step forward and loop
    CRect rcClose;     // button 1004
    CSize sizeClient;
    CRect rcWindow;  // the outer window, centred on the screen
};

// How the frame is shown: each frame pixel an nScale square, or, with nDivisor above 1, each
// nDivisor square of frame pixels one screen pixel (nScale is then 1).
struct CPreviewFit {
    int nScale = 1;
    int nDivisor = 1;
    bool operator==(const CPreviewFit&) const = default;
};

// The picture's size on the screen for the frame size and the fit (a reduced picture rounds up,
// so that every frame pixel has its part).
CSize PreviewPictureSize(CSize sizeFrame, CPreviewFit fit);

// sizeFrame: the frame size; fit: how it is shown; sizeBorder: the window frame's width on each
// side and nCaption the caption height, as the window system gives them.
CPreviewLayout ComputePreviewLayout(CSize sizeFrame, CPreviewFit fit, CSize sizeScreen,
                                    CSize sizeBorder, int nCaption);
inline CPreviewLayout ComputePreviewLayout(CSize sizeFrame, int nScale, CSize sizeScreen,
                                           CSize sizeBorder, int nCaption) {
    return ComputePreviewLayout(sizeFrame, CPreviewFit{nScale, 1}, sizeScreen, sizeBorder,
                                nCaption);
}

// The player's magnification: the largest, up to nZoom, at which its whole window fits
// sizeAvailable (the screen without its panels), and at least 1.
int FitPreviewScale(CSize sizeFrame, int nZoom, CSize sizeAvailable, CSize sizeBorder,
                    int nCaption);
// The same, and when even magnification 1 does not fit, the smallest whole divisor that does.
CPreviewFit FitPreview(CSize sizeFrame, int nZoom, CSize sizeAvailable, CSize sizeBorder,
                       int nCaption);

// "1:2" for a picture reduced by 2; empty when it is not reduced.
std::string FormatPreviewReduction(CPreviewFit fit);

// The counter under the picture: the frame's number and the animation's frame count.
std::string FormatPreviewCounter(int nIndex, int nFrameCount);

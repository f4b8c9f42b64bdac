/*
 * Works out the rectangles of the preview window from the frame size and the scale, stacking
 * picture, progress bar and close button downward.
 */
#include "view/PreviewLayout.h"

CPreviewLayout ComputePreviewLayout(CSize sizeFrame, int nScale, CSize sizeScreen, CSize sizeBorder,
                                    int nCaption) {
    CPreviewLayout layout;
    const int w = nScale * sizeFrame.cx + 2;
    const int h = nScale * sizeFrame.cy + 2;
    layout.rcPicture = CRect(0, 0, w, h);
    // One pixel stays free on each side, hence the + 2: a frame 100 wide at scale 2 gives w = 202
    // and spans 1 to 201.
    layout.rcFrame = CRect(1, 1, 1 + nScale * sizeFrame.cx, 1 + nScale * sizeFrame.cy);
    layout.rcProgress = CRect(0, h + 8, w, h + 22);
    const int b = (w - 92) / 2;
    layout.rcClose = CRect(b, h + 28, b + 92, h + 52);
    layout.sizeClient = CSize(w, h + 60);

    const int cxOuter = w + 2 * sizeBorder.cx;
    const int cyOuter = h + 2 * sizeBorder.cy + nCaption + 60;
    const int left = (sizeScreen.cx - cxOuter) / 2;
    const int top = (sizeScreen.cy - cyOuter) / 2;
    layout.rcWindow = CRect(left, top, left + cxOuter, top + cyOuter);
    return layout;
}

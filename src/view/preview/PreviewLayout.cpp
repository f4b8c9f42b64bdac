#include "view/preview/PreviewLayout.h"

#include <algorithm>

namespace {

// Under the picture: the counter, the progress bar and the Close button, each with its gap.
constexpr int kCounterTop = 4;
constexpr int kCounterHeight = 16;
constexpr int kBelowCounter = kCounterTop + kCounterHeight;
constexpr int kFooter = kBelowCounter + 60;
constexpr int kCloseWidth = 92;

}  // namespace

CPreviewLayout ComputePreviewLayout(CSize sizeFrame, int nScale, CSize sizeScreen, CSize sizeBorder,
                                    int nCaption) {
    CPreviewLayout layout;
    const int w = nScale * sizeFrame.cx + 2;
    const int h = nScale * sizeFrame.cy + 2;
    layout.rcPicture = CRect(0, 0, w, h);
    layout.rcFrame = CRect(1, 1, 1 + nScale * sizeFrame.cx, 1 + nScale * sizeFrame.cy);
    layout.rcCounter = CRect(0, h + kCounterTop, w, h + kBelowCounter);
    const int y = h + kBelowCounter;
    layout.rcProgress = CRect(0, y + 8, w, y + 22);
    const int b = (w - kCloseWidth) / 2;
    layout.rcClose = CRect(b, y + 28, b + kCloseWidth, y + 52);
    layout.sizeClient = CSize(w, h + kFooter);

    const int cxOuter = w + 2 * sizeBorder.cx;
    const int cyOuter = h + 2 * sizeBorder.cy + nCaption + kFooter;
    // Centred; a window larger than the screen keeps its top-left corner (and so its caption)
    // on the screen.
    const int left = std::max(0, (sizeScreen.cx - cxOuter) / 2);
    const int top = std::max(0, (sizeScreen.cy - cyOuter) / 2);
    layout.rcWindow = CRect(left, top, left + cxOuter, top + cyOuter);
    return layout;
}

int FitPreviewScale(CSize sizeFrame, int nZoom, CSize sizeAvailable, CSize sizeBorder,
                    int nCaption) {
    const long long cx = std::max(1, sizeFrame.cx);
    const long long cy = std::max(1, sizeFrame.cy);
    const long long cxChrome = 2 + 2LL * sizeBorder.cx;
    const long long cyChrome = 2 + 2LL * sizeBorder.cy + nCaption + kFooter;
    int s = std::max(1, nZoom);
    while (s > 1 && (cx * s + cxChrome > sizeAvailable.cx || cy * s + cyChrome > sizeAvailable.cy))
        --s;
    return s;
}

std::string FormatPreviewCounter(int nIndex, int nFrameCount) {
    return std::to_string(nIndex + 1) + " / " + std::to_string(nFrameCount);
}

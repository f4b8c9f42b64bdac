#include "view/preview/PreviewLayout.h"

#include <algorithm>

namespace {

// Under the picture: the counter, the progress bar and the Close button, each with its gap.
constexpr int kCounterTop = 4;
constexpr int kCounterHeight = 16;
constexpr int kBelowCounter = kCounterTop + kCounterHeight;
// The controls' row between the bar and Close: five buttons, each a toolbar button's image
// with a margin; it moves Close down by its height.
constexpr int kControlsHeight = 26;
constexpr int kControlButtons = 5;
constexpr int kControlButtonWidth = 30;
constexpr int kFooter = kBelowCounter + kControlsHeight + 60;
constexpr int kCloseWidth = 92;

long long CeilDiv(long long a, long long b) {
    return (a + b - 1) / b;
}

}  // namespace

CSize PreviewPictureSize(CSize sizeFrame, CPreviewFit fit) {
    if (fit.nDivisor > 1) {
        return CSize(static_cast<int>(CeilDiv(std::max(0, sizeFrame.cx), fit.nDivisor)),
                     static_cast<int>(CeilDiv(std::max(0, sizeFrame.cy), fit.nDivisor)));
    }
    return CSize(fit.nScale * sizeFrame.cx, fit.nScale * sizeFrame.cy);
}

CPreviewLayout ComputePreviewLayout(CSize sizeFrame, CPreviewFit fit, CSize sizeScreen,
                                    CSize sizeBorder, int nCaption) {
    CPreviewLayout layout;
    const CSize sizePicture = PreviewPictureSize(sizeFrame, fit);
    const int w = sizePicture.cx + 2;
    const int h = sizePicture.cy + 2;
    layout.rcPicture = CRect(0, 0, w, h);
    layout.rcFrame = CRect(1, 1, 1 + sizePicture.cx, 1 + sizePicture.cy);
    layout.rcCounter = CRect(0, h + kCounterTop, w, h + kBelowCounter);
    int y = h + kBelowCounter;
    layout.rcProgress = CRect(0, y + 8, w, y + 22);
    const int nControls = kControlButtons * kControlButtonWidth;
    const int c = (w - nControls) / 2;
    layout.rcControls = CRect(c, y + 26, c + nControls, y + 50);
    y += kControlsHeight;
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

CPreviewFit FitPreview(CSize sizeFrame, int nZoom, CSize sizeAvailable, CSize sizeBorder,
                       int nCaption) {
    CPreviewFit fit{FitPreviewScale(sizeFrame, nZoom, sizeAvailable, sizeBorder, nCaption), 1};
    if (fit.nScale > 1)
        return fit;
    const long long cxChrome = 2 + 2LL * sizeBorder.cx;
    const long long cyChrome = 2 + 2LL * sizeBorder.cy + nCaption + kFooter;
    const long long cx = std::max(1, sizeFrame.cx);
    const long long cy = std::max(1, sizeFrame.cy);
    // The largest divisor needed shows the frame as one pixel; on a screen too small even for
    // the rows, the picture stays at 1:1 as before.
    const long long nMost = std::max(cx, cy);
    for (long long d = 1; d <= nMost; ++d) {
        if (CeilDiv(cx, d) + cxChrome <= sizeAvailable.cx &&
            CeilDiv(cy, d) + cyChrome <= sizeAvailable.cy) {
            fit.nDivisor = static_cast<int>(d);
            return fit;
        }
    }
    return fit;
}

std::string FormatPreviewReduction(CPreviewFit fit) {
    return fit.nDivisor > 1 ? "1:" + std::to_string(fit.nDivisor) : std::string();
}

std::string FormatPreviewCounter(int nIndex, int nFrameCount) {
    return std::to_string(nIndex + 1) + " / " + std::to_string(nFrameCount);
}

#pragma once
// Pictures coming in from other programs, as grey levels: what every imported or pasted picture
// becomes before it is turned into 1-bit frame bits (raster/MonoConversion.h). Both the shell's
// decoders and the command line's PNG reader hand their pixels over in this form.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/Types.h"

// One byte a pixel, rows top to bottom without padding: 0 black … 255 white.
struct CGreyPicture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<BYTE> pixels;

    CGreyPicture() = default;
    CGreyPicture(int w, int h, BYTE fill = 255)
        : nWidth(w),
          nHeight(h),
          pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}
    BYTE At(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(nWidth) +
                      static_cast<std::size_t>(x)];
    }
    BYTE* Row(int y) { return pixels.data() + static_cast<std::size_t>(y) * nWidth; }
    const BYTE* Row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * nWidth; }
};

// Straight (not premultiplied) RGBA rows, 4 bytes a pixel in the order R, G, B, A, nStride bytes
// apart: each pixel's luminance (the weights of raster/Dither.h's GreyLevel), seen over white, so
// that transparent parts of a picture become white paper.
CGreyPicture GreyFromRgba(const BYTE* pRgba, int nWidth, int nHeight, std::size_t nStride);

// Gamma and contrast, applied to the grey levels before a picture is placed and converted.
struct CToneAdjust {
    double dGamma = 1.0;  // above 1 lightens the middle greys, below 1 darkens them
    int nContrast = 0;    // -100 (flat grey) … 0 (unchanged) … 100 (a hard step at mid-grey)
    bool IsIdentity() const { return dGamma == 1.0 && nContrast == 0; }
};
constexpr double kMinGamma = 0.1;
constexpr double kMaxGamma = 10.0;
constexpr int kMaxContrast = 100;

void ApplyToneAdjust(CGreyPicture& picture, const CToneAdjust& adjust);

// How a picture of another size fills a frame.
enum class Placement {
    Fit,      // whole picture, proportions kept, centred; white borders where it does not reach
    Fill,     // proportions kept, covering the frame; what overhangs is cropped evenly
    Stretch,  // whole picture scaled to the frame, proportions not kept
};

// The picture scaled into a frame of sizeFrame by area averaging (each frame pixel is the mean
// of the picture area under it, partly covered pixels weighted by their share).
CGreyPicture PlacePicture(const CGreyPicture& picture, CSize sizeFrame, Placement placement);

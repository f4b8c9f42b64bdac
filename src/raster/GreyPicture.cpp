/*
 * Turns RGBA pixels into grey levels, adjusts their tone through a lookup table and scales them
 * into a frame. Scaling is done by area averaging in two passes, across and then down, with
 * weights worked out once per axis. PlacePicture picks the source window and output size for each
 * placement and turns away empty sizes first, because the scaling code divides by the output size
 * and needs at least one source pixel.
 */
#include "raster/GreyPicture.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One output pixel of a scaled axis: source pixels nFirst … nFirst + weights.size() − 1, each
// with the share of it that lies under the output pixel.
struct CAxisTap {
    int nFirst = 0;
    std::vector<float> weights;  // sum 1
};

// Output pixels 0 … nOut − 1 covering the source interval [dFrom, dFrom + dLength) of an axis
// of nIn pixels.
std::vector<CAxisTap> AxisTaps(int nIn, double dFrom, double dLength, int nOut) {
    // Three pixels scaled to two give a step of 1.5: output 0 covers [0, 1.5) with weights 2/3 and
    // 1/3, output 1 covers [1.5, 3) with 1/3 and 2/3. When enlarging, an output pixel lying inside
    // one source pixel simply copies it.
    std::vector<CAxisTap> taps(static_cast<std::size_t>(nOut));
    const double dStep = dLength / nOut;
    for (int i = 0; i < nOut; ++i) {
        const double a = dFrom + dStep * i;
        // The last pixel ends exactly at the window's end, free of the rounding error built up in
        // dStep.
        const double b = i + 1 == nOut ? dFrom + dLength : a + dStep;
        int k0 = std::clamp(static_cast<int>(std::floor(a)), 0, nIn - 1);
        // The lower bound k0 + 1 guarantees at least one source pixel, and k0 <= nIn - 1 keeps the
        // clamp's bounds in order.
        int k1 = std::clamp(static_cast<int>(std::ceil(b)), k0 + 1, nIn);
        CAxisTap& tap = taps[static_cast<std::size_t>(i)];
        tap.nFirst = k0;
        double dSum = 0;
        for (int k = k0; k < k1; ++k) {
            const double w = std::max(0.0, std::min<double>(b, k + 1) - std::max<double>(a, k));
            tap.weights.push_back(static_cast<float>(w));
            dSum += w;
        }
        // Rounding can leave no overlap at all; the first pixel then counts fully, which avoids
        // dividing by zero.
        if (dSum <= 0) {
            tap.weights.assign(1, 1.0f);
            continue;
        }
        for (float& w : tap.weights)
            w = static_cast<float>(w / dSum);
    }
    return taps;
}

// The source window [x0, x0 + cx) × [y0, y0 + cy) of the picture scaled to nOutW × nOutH.
CGreyPicture Resample(const CGreyPicture& src, double x0, double y0, double cx, double cy,
                      int nOutW, int nOutH) {
    const std::vector<CAxisTap> xTaps = AxisTaps(src.nWidth, x0, cx, nOutW);
    const std::vector<CAxisTap> yTaps = AxisTaps(src.nHeight, y0, cy, nOutH);
    // Rows of the source that any output row reads, scaled across first.
    const int nRowFirst = yTaps.front().nFirst;
    // Taps run from top to bottom, so the first and last bound all the rows needed. Rows cropped
    // away by Fill are never scaled.
    const int nRowLast = yTaps.back().nFirst + static_cast<int>(yTaps.back().weights.size());
    // Kept as floats so that rounding happens only once, after the second pass.
    std::vector<float> across(static_cast<std::size_t>(nRowLast - nRowFirst) * nOutW);
    for (int y = nRowFirst; y < nRowLast; ++y) {
        const BYTE* pIn = src.Row(y);
        float* pOut = across.data() + static_cast<std::size_t>(y - nRowFirst) * nOutW;
        for (int i = 0; i < nOutW; ++i) {
            const CAxisTap& tap = xTaps[static_cast<std::size_t>(i)];
            float v = 0;
            for (std::size_t k = 0; k < tap.weights.size(); ++k)
                v += tap.weights[k] * pIn[static_cast<std::size_t>(tap.nFirst) + k];
            pOut[i] = v;
        }
    }
    CGreyPicture out(nOutW, nOutH);
    std::vector<float> row(static_cast<std::size_t>(nOutW));
    for (int j = 0; j < nOutH; ++j) {
        const CAxisTap& tap = yTaps[static_cast<std::size_t>(j)];
        std::fill(row.begin(), row.end(), 0.0f);
        for (std::size_t k = 0; k < tap.weights.size(); ++k) {
            const float w = tap.weights[k];
            const float* pIn =
                across.data() +
                static_cast<std::size_t>(tap.nFirst - nRowFirst + static_cast<int>(k)) * nOutW;
            for (int i = 0; i < nOutW; ++i)
                row[static_cast<std::size_t>(i)] += w * pIn[i];
        }
        BYTE* pOut = out.Row(j);
        for (int i = 0; i < nOutW; ++i) {
            pOut[i] = static_cast<BYTE>(
                std::clamp(static_cast<int>(row[static_cast<std::size_t>(i)] + 0.5f), 0, 255));
        }
    }
    return out;
}

}  // namespace

CGreyPicture GreyFromRgba(const BYTE* pRgba, int nWidth, int nHeight, std::size_t nStride) {
    CGreyPicture out(nWidth, nHeight);
    for (int y = 0; y < nHeight; ++y) {
        const BYTE* p = pRgba + static_cast<std::size_t>(y) * nStride;
        BYTE* pOut = out.Row(y);
        for (int x = 0; x < nWidth; ++x, p += 4) {
            const int g = (p[0] * 299 + p[1] * 587 + p[2] * 114 + 500) / 1000;
            const int a = p[3];
            // Blends over white, rounding to nearest. Black at alpha 128 gives (255 * 127 + 127) /
            // 255 = 127; alpha 0 gives 255 whatever the colour.
            pOut[x] = static_cast<BYTE>((g * a + 255 * (255 - a) + 127) / 255);
        }
    }
    return out;
}

void ApplyToneAdjust(CGreyPicture& picture, const CToneAdjust& adjust) {
    if (adjust.IsIdentity())
        return;
    const double dGamma = std::clamp(adjust.dGamma, kMinGamma, kMaxGamma);
    // Contrast 50 gives the factor 2, -50 gives 0.5, and -100 gives 0, which turns every level
    // into 128. At 100 the formula would divide by zero, so a huge factor stands in: 127 goes to 0
    // and 128 to 255.
    const int c = std::clamp(adjust.nContrast, -kMaxContrast, kMaxContrast);
    // Stretches (or flattens) the levels about mid-grey; 100 is a step.
    const double dFactor =
        c >= 0 ? (c == kMaxContrast ? 1e9 : 100.0 / (100 - c)) : (100.0 + c) / 100;
    std::array<BYTE, 256> lut{};
    for (int v = 0; v < 256; ++v) {
        // Gamma comes before contrast, and swapping them changes the result. Gamma 2 alone lifts
        // level 64 to 128.
        double d = std::pow(v / 255.0, 1.0 / dGamma);
        d = std::clamp((d - 0.5) * dFactor + 0.5, 0.0, 1.0);
        lut[static_cast<std::size_t>(v)] = static_cast<BYTE>(std::lround(d * 255));
    }
    for (BYTE& p : picture.pixels)
        p = lut[p];
}

CGreyPicture PlacePicture(const CGreyPicture& picture, CSize sizeFrame, Placement placement) {
    const int W = sizeFrame.cx;
    const int H = sizeFrame.cy;
    const int w = picture.nWidth;
    const int h = picture.nHeight;
    if (W <= 0 || H <= 0)
        return {};
    if (w <= 0 || h <= 0)
        return CGreyPicture(W, H);
    if (w == W && h == H)
        return picture;
    switch (placement) {
        case Placement::Stretch:
            return Resample(picture, 0, 0, w, h, W, H);
        case Placement::Fill: {
            // The centred part of the picture with the frame's proportions.
            if (static_cast<std::int64_t>(w) * H > static_cast<std::int64_t>(W) * h) {
                // A 400 × 200 picture in a 100 × 100 frame is the wider one (40000 > 20000): cx is
                // 200, and the columns 100 to 299 are used.
                const double cx = static_cast<double>(h) * W / H;
                return Resample(picture, (w - cx) / 2, 0, cx, h, W, H);
            }
            const double cy = static_cast<double>(w) * H / W;
            return Resample(picture, 0, (h - cy) / 2, w, cy, W, H);
        }
        case Placement::Fit:
            break;
    }
    const double s = std::min(static_cast<double>(W) / w, static_cast<double>(H) / h);
    // The lower bound keeps very thin pictures visible: 1000 × 1 in a 100 × 100 frame has a scaled
    // height of 0.1, which rounds to 0 and is raised to 1. The upper bound keeps the row copy
    // below inside the frame.
    const int sw = std::clamp(static_cast<int>(std::lround(w * s)), 1, W);
    const int sh = std::clamp(static_cast<int>(std::lround(h * s)), 1, H);
    const CGreyPicture scaled = Resample(picture, 0, 0, w, h, sw, sh);
    CGreyPicture out(W, H);
    // The frame starts out white, so what the copy does not reach forms the borders. An odd
    // leftover pixel goes to the right or bottom.
    const int x0 = (W - sw) / 2;
    const int y0 = (H - sh) / 2;
    for (int y = 0; y < sh; ++y)
        std::copy_n(scaled.Row(y), sw, out.Row(y0 + y) + x0);
    return out;
}

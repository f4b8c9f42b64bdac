#include "document/MemoryBudget.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <utility>

#include "document/Frame.h"
#include "raster/CBitmap.h"

namespace {

std::atomic<std::uint64_t> g_nMemoryBudget{kDefaultMemoryBudget};
// Signed: a copy counted on one thread may land just after the release on another.
std::atomic<std::int64_t> g_nHeldBeside{0};

// A frame's bookkeeping beside its bits (the frame object, its surface and list node).
constexpr std::uint64_t kFrameOverhead = 256;
// The canvas keeps a few 32-bit images of the frame's size (working, compose, overlay, the onion
// skin's lines over black and a spare) and a picture history bounded by a few frames' worth of
// bits.
constexpr std::uint64_t kCanvasBytesPerPixel = 5 * 4;
constexpr std::uint64_t kCanvasHistoryFrames = 8;

std::string FormatIn(std::uint64_t n, int nShift, const char* pszUnit) {
    char sz[64];
    std::snprintf(sz, sizeof sz, "%.1f %s",
                  static_cast<double>(n) / double(std::uint64_t{1} << nShift), pszUnit);
    return sz;
}

// One amount in the largest unit it fills.
std::string FormatBytes(std::uint64_t n) {
    for (const auto& [nShift, pszName] : {std::pair{30, "GiB"}, {20, "MiB"}, {10, "KiB"}}) {
        if (n >= (std::uint64_t{1} << nShift))
            return FormatIn(n, nShift, pszName);
    }
    return std::to_string(n) + " bytes";
}

// Two amounts in the largest unit in which their rounded figures still differ, so that a need
// just over the budget does not read as equal to it.
std::pair<std::string, std::string> FormatBytePair(std::uint64_t nNeed, std::uint64_t nBudget) {
    struct Unit {
        int nShift;
        const char* pszName;
    };
    constexpr Unit kUnits[] = {{30, "GiB"}, {20, "MiB"}, {10, "KiB"}};
    for (const Unit& u : kUnits) {
        if (std::max(nNeed, nBudget) < (std::uint64_t{1} << u.nShift))
            continue;
        std::string a = FormatIn(nNeed, u.nShift, u.pszName);
        std::string b = FormatIn(nBudget, u.nShift, u.pszName);
        if (a != b)
            return {std::move(a), std::move(b)};
    }
    return {std::to_string(nNeed) + " bytes", std::to_string(nBudget) + " bytes"};
}

}  // namespace

std::uint64_t GetMemoryBudget() {
    return g_nMemoryBudget.load();
}

void SetMemoryBudget(std::uint64_t nBytes) {
    g_nMemoryBudget.store(nBytes);
}

std::uint64_t GetMemoryHeldBeside() {
    const std::int64_t n = g_nHeldBeside.load();
    return n > 0 ? static_cast<std::uint64_t>(n) : 0;
}

void AddMemoryHeldBeside(std::int64_t nDelta) {
    g_nHeldBeside.fetch_add(nDelta);
}

std::uint64_t GetAnimationMemoryNeed(std::uint64_t nFrameCount, CSize sizeFrame) {
    const std::uint64_t cx = sizeFrame.cx > 0 ? static_cast<std::uint64_t>(sizeFrame.cx) : 0;
    const std::uint64_t cy = sizeFrame.cy > 0 ? static_cast<std::uint64_t>(sizeFrame.cy) : 0;
    const std::uint64_t nFrameBytes = GetFrameByteSize(sizeFrame);  // at most 2^33: no overflow
    const std::uint64_t nPixels = cx * cy;                          // at most 2^62
    const std::uint64_t nPerFrame = nFrameBytes + kFrameOverhead;
    const std::uint64_t nCanvas =
        nPixels * kCanvasBytesPerPixel + nFrameBytes * kCanvasHistoryFrames;
    // nFrameCount comes from a file: saturate instead of wrapping.
    if (nFrameCount != 0 && nPerFrame > (UINT64_MAX - nCanvas) / nFrameCount)
        return UINT64_MAX;
    return nFrameCount * nPerFrame + nCanvas;
}

void CheckMemoryBudget(std::uint64_t nFrameCount, CSize sizeFrame) {
    if (sizeFrame.cx > CBitmap::kMaxDimension || sizeFrame.cy > CBitmap::kMaxDimension) {
        throw CMemoryBudgetException("Frames of " + std::to_string(sizeFrame.cx) + " x " +
                                     std::to_string(sizeFrame.cy) + " pixels are larger than " +
                                     std::to_string(CBitmap::kMaxDimension) +
                                     " pixels each way, the most an animation can hold.");
    }
    const std::uint64_t nNeed = GetAnimationMemoryNeed(nFrameCount, sizeFrame);
    const std::uint64_t nHeld = GetMemoryHeldBeside();
    const std::uint64_t nBudget = GetMemoryBudget();
    if (nNeed > nBudget || nHeld > nBudget - nNeed) {
        const auto [strNeed, strBudget] = FormatBytePair(nNeed, nBudget);
        const std::string strHeld =
            nHeld == 0 ? std::string(", more than the ")
                       : " and the recovery copy being written still holds " +
                             FormatBytes(nHeld) + ": together more than the ";
        throw CMemoryBudgetException("The animation (" + std::to_string(nFrameCount) +
                                     " frames of " + std::to_string(sizeFrame.cx) + " x " +
                                     std::to_string(sizeFrame.cy) + ") needs " + strNeed +
                                     " of memory" + strHeld + strBudget + " allowed.");
    }
}

std::uint64_t GetDecodePixelLimit(std::uint64_t nFrameCount, CSize sizeFrame, int nDecoders) {
    // The decoder's 4 bytes a pixel, a converted copy of as many, the grey picture and its
    // placed copy.
    constexpr std::uint64_t kDecodeBytesPerPixel = 10;
    const std::uint64_t nNeed = GetAnimationMemoryNeed(nFrameCount, sizeFrame);
    const std::uint64_t nHeld = GetMemoryHeldBeside();
    const std::uint64_t nBudget = GetMemoryBudget();
    if (nNeed >= nBudget || nHeld >= nBudget - nNeed)
        return 0;
    const auto nShares = static_cast<std::uint64_t>(std::max(nDecoders, 1));
    return (nBudget - nNeed - nHeld) / kDecodeBytesPerPixel / nShares;
}

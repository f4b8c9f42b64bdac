/*
 * Turns a one-bit frame into 32-bit pixels in two ways that share no state. MagnifyMonoFrame reads
 * the packed bits itself and writes whole blocks; ReduceMonoFrame lets MakeThumbnail fill the grey
 * scratch image and then widens each grey to a pixel. Both leave the caller's buffer untouched
 * when they return early.
 */
#include "view/preview/PreviewPicture.h"

#include <algorithm>
#include <cstring>

#include "view/timeline/TimelineThumbnail.h"

void MagnifyMonoFrame(const BYTE* pBits, int nStride, int cx, int cy, int nScale,
                      std::uint32_t* pDest, int nDestPitch) {
    if (pBits == nullptr || pDest == nullptr || cx <= 0 || cy <= 0 || nScale <= 0)
        return;
    const std::size_t nPitch = static_cast<std::size_t>(nDestPitch);
    for (int y = 0; y < cy; ++y) {
        const BYTE* pRow = pBits + static_cast<std::size_t>(y) * nStride;
        // The pitch counts pixels, not bytes: y = 2 at scale 3 and pitch 100 starts at pixel 600.
        std::uint32_t* pOut = pDest + static_cast<std::size_t>(y) * nScale * nPitch;
        std::uint32_t* p = pOut;
        // Runs of equal pixels become one fill: frames are mostly large even areas.
        int x = 0;
        while (x < cx) {
            // The leftmost pixel is the top bit of its byte: x = 10 reads byte 1, shifted by 5.
            const bool bWhite = (pRow[x >> 3] >> (7 - (x & 7))) & 1;
            int xEnd = x + 1;
            while (xEnd < cx && (((pRow[xEnd >> 3] >> (7 - (xEnd & 7))) & 1) != 0) == bWhite) {
                ++xEnd;
            }
            const std::size_t n = static_cast<std::size_t>(xEnd - x) * nScale;
            std::fill_n(p, n, bWhite ? PREVIEW_WHITE : PREVIEW_BLACK);
            p += n;
            x = xEnd;
        }
        const std::size_t nRowBytes = static_cast<std::size_t>(cx) * nScale * sizeof(std::uint32_t);
        for (int r = 1; r < nScale; ++r)
            std::memcpy(pOut + r * nPitch, pOut, nRowBytes);
    }
}

void ReduceMonoFrame(const BitmapData& frame, CSize sizePicture, CThumbnail& scratch,
                     std::uint32_t* pDest, int nDestPitch) {
    if (pDest == nullptr || sizePicture.cx <= 0 || sizePicture.cy <= 0)
        return;
    MakeThumbnail(frame, sizePicture, scratch);
    // The loops below run to scratch's size, so a result larger than the picture would write
    // outside pDest's rows.
    if (scratch.cx != sizePicture.cx || scratch.cy != sizePicture.cy)
        return;
    for (int y = 0; y < scratch.cy; ++y) {
        std::uint32_t* pOut = pDest + static_cast<std::size_t>(y) * static_cast<std::size_t>(nDestPitch);
        for (int x = 0; x < scratch.cx; ++x) {
            const std::uint32_t g = scratch.At(x, y);
            pOut[x] = 0xFF000000u | (g << 16) | (g << 8) | g;
        }
    }
}

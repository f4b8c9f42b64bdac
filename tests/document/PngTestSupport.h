/*
 * Encodes rows of samples into a PNG held in memory, so the readers' tests need no image files.
 * The caller supplies rows already packed for the colour type and depth, and a palette or
 * transparency where the type calls for them. A failed encode is reported as a test failure at
 * this point.
 */
#pragma once
// PNG files for the readers' tests, encoded by libspng from rows in the PNG's own packing.

#include <spng.h>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

#include "raster/Types.h"

namespace pngtest {

inline std::vector<BYTE> EncodePng(int w, int h, int nColourType, int nDepth,
                                   const std::vector<BYTE>& rows, const spng_plte* pPlte = nullptr,
                                   const spng_trns* pTrns = nullptr) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    // Zeroed first, so the interlace method stays 0 and the rows are stored in plain order.
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(w);
    ihdr.height = static_cast<std::uint32_t>(h);
    ihdr.color_type = static_cast<std::uint8_t>(nColourType);
    ihdr.bit_depth = static_cast<std::uint8_t>(nDepth);
    // The header goes in before the transparency, whose meaning depends on the colour type.
    spng_set_ihdr(ctx, &ihdr);
    if (pPlte != nullptr)
        spng_set_plte(ctx, const_cast<spng_plte*>(pPlte));
    if (pTrns != nullptr)
        spng_set_trns(ctx, const_cast<spng_trns*>(pTrns));
    // SPNG_FMT_PNG takes the rows as they are, without conversion, so their total size must match
    // the header exactly.
    const int r =
        spng_encode_image(ctx, rows.data(), rows.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    EXPECT_EQ(r, 0) << spng_strerror(r);
    std::size_t n = 0;
    int nError = 0;
    // The buffer now belongs to the caller, so it is copied and then released with free, apart
    // from the context.
    auto* p = static_cast<BYTE*>(spng_get_png_buffer(ctx, &n, &nError));
    std::vector<BYTE> png(p, p + n);
    std::free(p);
    spng_ctx_free(ctx);
    return png;
}

// An 8-bit grey PNG of w × h, every sample nGrey.
inline std::vector<BYTE> GreyPng(int w, int h, int nGrey) {
    return EncodePng(w, h, SPNG_COLOR_TYPE_GRAYSCALE, 8,
                     std::vector<BYTE>(static_cast<std::size_t>(w) * h, static_cast<BYTE>(nGrey)));
}

}  // namespace pngtest

#include "document/export/PngWriter.h"

#include <spng.h>

#include <cstring>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/export/PngSmallest.h"
#include "document/io/Archive.h"

namespace {

// No filter and zlib level 3: on 1-bit drawings this is about 3x faster than level 6 for about
// 15% more bytes, and PNG's filters cost time there without saving any. With it a series is
// written some 5x faster than Pillow writes it on one thread (bench/png_series_bench.cpp).
constexpr int kCompressionLevel = 3;

struct SpngDeleter {
    void operator()(spng_ctx* p) const { spng_ctx_free(p); }
};

// The archive throws; libspng is C, so the failure waits here until libspng has unwound.
struct StreamState {
    CArchive* pArchive;
    std::exception_ptr error;
};

int WriteToArchive(spng_ctx*, void* pUser, void* pData, std::size_t nLength) {
    auto* pState = static_cast<StreamState*>(pUser);
    try {
        pState->pArchive->Write(pData, nLength);
    } catch (...) {
        pState->error = std::current_exception();
        return SPNG_IO_ERROR;
    }
    return 0;
}

void Check(int nResult, const StreamState& state) {
    if (state.error)
        std::rethrow_exception(state.error);
    if (nResult != 0 && nResult != SPNG_EOI)
        throw std::runtime_error(std::string("PNG encoder: ") + spng_strerror(nResult));
}

}  // namespace

void WriteMonoPng(CArchive& ar, CSize size, const MonoRowSource& row,
                  PngCompression compression) {
    // PNG dimensions are 1 to 2^31 - 1.
    if (size.cx <= 0 || size.cy <= 0)
        throw CArchiveException(CArchiveException::Cause::BadFormat);
    if (compression == PngCompression::Best)
        return WriteSmallestMonoPng(ar, size, row);
    const std::unique_ptr<spng_ctx, SpngDeleter> pCtx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!pCtx)
        throw std::bad_alloc();
    StreamState state{&ar, nullptr};
    spng_ctx* ctx = pCtx.get();
    Check(spng_set_png_stream(ctx, WriteToArchive, &state), state);
    Check(spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, kCompressionLevel), state);
    Check(spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_DISABLE_FILTERING), state);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(size.cx);
    ihdr.height = static_cast<std::uint32_t>(size.cy);
    ihdr.bit_depth = 1;
    ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    Check(spng_set_ihdr(ctx, &ihdr), state);
    Check(spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG,
                            SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE),
          state);

    const std::size_t nRow = (static_cast<std::size_t>(size.cx) + 7) / 8;
    const int nSpare = static_cast<int>(nRow * 8 - static_cast<std::size_t>(size.cx));
    const BYTE bLastMask = static_cast<BYTE>(0xFF << nSpare);
    std::vector<BYTE> line(nRow);
    for (int y = 0; y < size.cy; ++y) {
        row(y, line.data());
        // Bits past the width are cleared, so the same picture always gives the same bytes.
        line[nRow - 1] &= bLastMask;
        Check(spng_encode_row(ctx, line.data(), nRow), state);
    }
}

void WriteMonoPng(CArchive& ar, const BYTE* pBits, CSize size, std::size_t nStride,
                  PngCompression compression) {
    const std::size_t nRow = (static_cast<std::size_t>(size.cx > 0 ? size.cx : 0) + 7) / 8;
    WriteMonoPng(ar, size, [&](int y, BYTE* pRow) {
        std::memcpy(pRow, pBits + static_cast<std::size_t>(y) * nStride, nRow);
    }, compression);
}

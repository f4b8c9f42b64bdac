#include "document/import/PngReader.h"

#include <spng.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

// The largest width and height libspng is let to accept, and what it may hold of ancillary
// chunks (text, profiles): a small file cannot make it allocate more.
constexpr std::uint32_t kMaxPngDimension = 1u << 20;
constexpr std::size_t kMaxChunkBytes = std::size_t{16} << 20;
constexpr std::size_t kMaxChunkCacheBytes = std::size_t{64} << 20;

struct CSpngFree {
    void operator()(spng_ctx* p) const { spng_ctx_free(p); }
};
struct CFileClose {
    void operator()(std::FILE* p) const { std::fclose(p); }
};

[[noreturn]] void Fail(const std::string& strName, int nError) {
    throw CPictureReadError("Cannot read the picture " + Quoted(strName) + ": " +
                            spng_strerror(nError) + ".");
}

// Decodes what ctx has been given: header, size check, pixels.
CGreyPicture Decode(spng_ctx* ctx, std::uint64_t nMaxPixels, const std::string& strName) {
    spng_set_image_limits(ctx, kMaxPngDimension, kMaxPngDimension);
    spng_set_chunk_limits(ctx, kMaxChunkBytes, kMaxChunkCacheBytes);
    spng_ihdr ihdr{};
    if (const int r = spng_get_ihdr(ctx, &ihdr))
        Fail(strName, r);
    if (std::uint64_t{ihdr.width} * ihdr.height > nMaxPixels)
        throw CPictureReadError(PictureTooLargeMessage(strName, ihdr.width, ihdr.height));
    const int w = static_cast<int>(ihdr.width);
    const int h = static_cast<int>(ihdr.height);
    // 8-bit grey without a transparent level is decoded as it stands; everything else as RGBA
    // and then seen over white.
    spng_trns trns{};
    const bool bGrey = ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE && ihdr.bit_depth == 8 &&
                       spng_get_trns(ctx, &trns) != 0;
    const int nFormat = bGrey ? SPNG_FMT_G8 : SPNG_FMT_RGBA8;
    std::size_t nBytes = 0;
    if (const int r = spng_decoded_image_size(ctx, nFormat, &nBytes))
        Fail(strName, r);
    if (bGrey) {
        CGreyPicture grey(w, h);
        if (nBytes != grey.pixels.size())
            Fail(strName, SPNG_EINTERNAL);
        if (const int r = spng_decode_image(ctx, grey.pixels.data(), nBytes, nFormat, 0))
            Fail(strName, r);
        return grey;
    }
    std::vector<BYTE> rgba(nBytes);
    if (const int r = spng_decode_image(ctx, rgba.data(), rgba.size(), nFormat, SPNG_DECODE_TRNS))
        Fail(strName, r);
    return GreyFromRgba(rgba.data(), w, h, static_cast<std::size_t>(w) * 4);
}

std::unique_ptr<spng_ctx, CSpngFree> NewContext() {
    std::unique_ptr<spng_ctx, CSpngFree> ctx(spng_ctx_new(0));
    if (!ctx)
        throw std::bad_alloc();
    return ctx;
}

}  // namespace

CGreyPicture ReadPngPicture(std::span<const BYTE> data, std::uint64_t nMaxPixels,
                            const std::string& strName) {
    const auto ctx = NewContext();
    if (const int r = spng_set_png_buffer(ctx.get(), data.data(), data.size()))
        Fail(strName, r);
    return Decode(ctx.get(), nMaxPixels, strName);
}

void CPngPictureReader::ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                                     const std::function<bool(CGreyPicture&&)>& take) {
    const std::unique_ptr<std::FILE, CFileClose> file(std::fopen(strPath.c_str(), "rb"));
    if (!file)
        throw CPictureReadError("Cannot open the picture " + Quoted(strPath) + ".");
    const auto ctx = NewContext();
    if (const int r = spng_set_png_file(ctx.get(), file.get()))
        Fail(strPath, r);
    take(Decode(ctx.get(), nMaxPixels, strPath));
}

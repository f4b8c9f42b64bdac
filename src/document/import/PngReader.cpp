#include "document/import/PngReader.h"

#include <spng.h>

#include <cstring>
#include <string_view>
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
// libspng reads the file through this, so that it is opened as every reader opens files.
int ReadFromFile(spng_ctx*, void* pUser, void* pDest, std::size_t nLength) {
    auto* pFile = static_cast<CFile*>(pUser);
    try {
        auto* p = static_cast<BYTE*>(pDest);
        while (nLength > 0) {
            const std::size_t n = pFile->Read(p, nLength);
            if (n == 0)
                return SPNG_IO_EOF;
            p += n;
            nLength -= n;
        }
    } catch (const CFileException&) {
        return SPNG_IO_ERROR;
    }
    return 0;
}

// libspng's words where they would hide the cause.
std::string Cause(int nError) {
    switch (nError) {
        case SPNG_ECHUNK_POS:
            return "a chunk is out of place (the image data, IDAT, must come before IEND)";
        case SPNG_ECHUNK_CRC:
            return "a chunk's checksum is wrong: the file is damaged";
        case SPNG_EBADSTATE:
            return "the file is damaged";
        default:
            return spng_strerror(nError);
    }
}

[[noreturn]] void Fail(const std::string& strName, int nError) {
    throw CPictureReadError("Cannot read the picture " + Quoted(strName) + ": " + Cause(nError) +
                            ".");
}

// A file that is no PNG is named for what it is, from its first bytes.
void CheckSignature(const BYTE* p, std::size_t n, const std::string& strName) {
    const auto starts = [&](std::string_view sig) {
        return n >= sig.size() && std::memcmp(p, sig.data(), sig.size()) == 0;
    };
    if (starts("\x89PNG\r\n\x1a\n"))
        return;
    const char* pszWhat = starts("GIF8")           ? "a GIF picture"
                          : starts("BM")           ? "a BMP picture"
                          : starts("\xff\xd8\xff") ? "a JPEG picture"
                                                   : "something else";
    throw CPictureReadError("Cannot read the picture " + Quoted(strName) + ": it is " + pszWhat +
                            ", not a PNG.");
}

// The last image data chunk's checksum is read only with the chunks after it; a file cut short
// after its pixels is still taken, as other readers take it.
void CheckImageDataChecksum(spng_ctx* ctx, const std::string& strName) {
    if (spng_decode_chunks(ctx) == SPNG_ECHUNK_CRC)
        Fail(strName, SPNG_ECHUNK_CRC);
}

// Decodes what ctx has been given: header, size check, pixels.
CGreyPicture Decode(spng_ctx* ctx, std::uint64_t nMaxPixels, const std::string& strName) {
    spng_set_image_limits(ctx, kMaxPngDimension, kMaxPngDimension);
    // A damaged image is refused, whatever chunk the damage is in; damaged ancillary chunks
    // are left out.
    spng_set_crc_action(ctx, SPNG_CRC_ERROR, SPNG_CRC_DISCARD);
    spng_set_chunk_limits(ctx, kMaxChunkBytes, kMaxChunkCacheBytes);
    spng_ihdr ihdr{};
    if (const int r = spng_get_ihdr(ctx, &ihdr))
        Fail(strName, r);
    if (std::uint64_t{ihdr.width} * ihdr.height > nMaxPixels)
        throw CPictureTooLargeError(strName, ihdr.width, ihdr.height);
    const int w = static_cast<int>(ihdr.width);
    const int h = static_cast<int>(ihdr.height);
    // 8-bit grey without a transparent level is decoded as it stands; everything else as RGBA
    // and then seen over white.
    spng_trns trns{};
    // Reading tRNS reads every chunk before the image data: a failure there is the file's.
    const int nTrns = spng_get_trns(ctx, &trns);
    if (nTrns != 0 && nTrns != SPNG_ECHUNKAVAIL)
        Fail(strName, nTrns);
    const bool bGrey =
        ihdr.color_type == SPNG_COLOR_TYPE_GRAYSCALE && ihdr.bit_depth == 8 && nTrns != 0;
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
        CheckImageDataChecksum(ctx, strName);
        return grey;
    }
    std::vector<BYTE> rgba(nBytes);
    if (const int r = spng_decode_image(ctx, rgba.data(), rgba.size(), nFormat, SPNG_DECODE_TRNS))
        Fail(strName, r);
    CheckImageDataChecksum(ctx, strName);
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
    CheckSignature(data.data(), data.size(), strName);
    const auto ctx = NewContext();
    if (const int r = spng_set_png_buffer(ctx.get(), data.data(), data.size()))
        Fail(strName, r);
    return Decode(ctx.get(), nMaxPixels, strName);
}

void CPngPictureReader::ReadPictures(const std::string& strPath, std::uint64_t nMaxPixels,
                                     const std::function<bool(CGreyPicture&&)>& take) {
    CFile file = OpenPictureFile(strPath);
    BYTE signature[8] = {};
    std::size_t nSignature = 0;
    try {
        nSignature = file.Read(signature, sizeof signature);
        file.Seek(0);
    } catch (const CFileException& e) {
        throw CPictureReadError(e.what());
    }
    CheckSignature(signature, nSignature, strPath);
    const auto ctx = NewContext();
    if (const int r = spng_set_png_stream(ctx.get(), ReadFromFile, &file))
        Fail(strPath, r);
    take(Decode(ctx.get(), nMaxPixels, strPath));
}

/*
 * Turns uncompressed 24-bit DIB data, from a memory block or a BMP file, into a monochrome
 * picture. Parsing comes first and yields a status and a layout: size, row order, row length and
 * pixel offset. Pixels are converted only when that status is Ok, since the conversion does no
 * bounds checks of its own. Both parsers share the information-header checks and differ in how
 * they find the first row. Reading by path parses just the head of the file against its measured
 * length, then loads the rows alone.
 */
#include "view/exchange/Dib.h"

#include <algorithm>
#include <climits>
#include <fstream>

#include "raster/Dither.h"
#include "raster/MonoConversion.h"

namespace {

// Assembled byte by byte, so neither alignment nor the host's byte order matters. Callers check
// beforehand that four bytes exist from `at`.
std::uint32_t ReadU32(std::span<const BYTE> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
           (static_cast<std::uint32_t>(d[at + 2]) << 16) |
           (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
std::uint16_t ReadU16(std::span<const BYTE> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] | (d[at + 1] << 8));
}
bool IsKnownInfoHeaderSize(std::uint32_t n) {
    // BITMAPINFOHEADER and its V3, V4 and V5 extensions all start with the same 40 bytes.
    return n == 40 || n == 56 || n == 108 || n == 124;
}

// Reads the fields of a BITMAPINFOHEADER that we rely on; info starts at biSize. Leaves the
// pixel offset to the caller.
DibStatus ParseInfoHeader(std::span<const BYTE> info, CDibLayout& layout, std::uint32_t& nHeader,
                          std::uint32_t& nClrUsed) {
    if (info.size() < 4)
        return DibStatus::Truncated;
    nHeader = ReadU32(info, 0);
    if (!IsKnownInfoHeaderSize(nHeader))
        return DibStatus::NotDib24;
    // Past this point at least 40 bytes exist, which covers every field read below; the last one
    // ends at byte 36.
    if (info.size() < nHeader)
        return DibStatus::Truncated;
    const auto biWidth = static_cast<std::int32_t>(ReadU32(info, 4));
    // Signed on purpose: a stored 0xFFFFFFF6 means -10, a top-down picture ten rows high.
    const auto biHeight = static_cast<std::int32_t>(ReadU32(info, 8));
    const std::uint16_t biBitCount = ReadU16(info, 14);
    const std::uint32_t biCompression = ReadU32(info, 16);
    nClrUsed = ReadU32(info, 32);
    if (biBitCount != 24 || biCompression != 0)
        return DibStatus::NotDib24;
    // INT32_MIN is refused because the negation below would not fit an int.
    if (biWidth <= 0 || biHeight == 0 || biHeight == INT32_MIN)
        return DibStatus::BadSize;
    layout.nWidth = biWidth;
    layout.bTopDown = biHeight < 0;
    layout.nHeight = biHeight < 0 ? -biHeight : biHeight;
    layout.nRowBytes = static_cast<std::uint64_t>(Dib24RowBytes(biWidth));
    if (layout.PixelBytes() > kMaxDibPixelBytes)
        return DibStatus::BadSize;
    return DibStatus::Ok;
}

}  // namespace

CDibParse ParseDib24(std::span<const BYTE> dib) {
    CDibParse r;
    std::uint32_t nHeader = 0;
    std::uint32_t nClrUsed = 0;
    r.status = ParseInfoHeader(dib, r.layout, nHeader, nClrUsed);
    if (r.status != DibStatus::Ok)
        return r;
    // Two colour entries after a 40-byte header put the rows at 40 + 4 * 2 = 48. The sum is done
    // in 64 bits because a huge entry count would wrap in 32.
    r.layout.nPixelOffset = std::uint64_t{nHeader} + 4 * std::uint64_t{nClrUsed};
    // The offset is compared first: the sizes are unsigned, so the subtraction would wrap for an
    // offset past the end.
    if (r.layout.nPixelOffset > dib.size() ||
        dib.size() - r.layout.nPixelOffset < r.layout.PixelBytes())
        r.status = DibStatus::Truncated;
    return r;
}

CDibParse ParseBmpFile24(std::span<const BYTE> head, std::uint64_t nFileSize) {
    CDibParse r;
    if (head.size() < 2 || ReadU16(head, 0) != kBmpSignature) {
        r.status = head.size() < 2 ? DibStatus::Truncated : DibStatus::NotBmp;
        return r;
    }
    if (head.size() < kBmpFileHeaderSize) {
        r.status = DibStatus::Truncated;
        return r;
    }
    const std::uint32_t bfOffBits = ReadU32(head, 10);
    std::uint32_t nHeader = 0;
    std::uint32_t nClrUsed = 0;
    r.status = ParseInfoHeader(head.subspan(kBmpFileHeaderSize), r.layout, nHeader, nClrUsed);
    if (r.status != DibStatus::Ok)
        return r;
    // The offset field skips any colour table; one inside the headers cannot be right.
    if (bfOffBits < kBmpFileHeaderSize + nHeader) {
        r.status = DibStatus::NotDib24;
        return r;
    }
    // Counted from the start of the file, not from the information header. The bounds check uses
    // nFileSize because head may stop before the rows.
    r.layout.nPixelOffset = bfOffBits;
    if (r.layout.nPixelOffset > nFileSize ||
        nFileSize - r.layout.nPixelOffset < r.layout.PixelBytes())
        r.status = DibStatus::Truncated;
    return r;
}

// Reads layout.PixelBytes() bytes from pRows, so the layout must come from a parse that ended Ok.
CMonoPicture Dib24RowsToMono(const BYTE* pRows, const CDibLayout& layout) {
    const int w = layout.nWidth;
    const int h = layout.nHeight;
    CGreyPicture grey(w, h);
    for (int i = 0; i < h; ++i) {
        // Each row starts from the stride, not where the last one ended, because DIB rows are
        // padded to four bytes: width 3 has 9 colour bytes in a 12-byte row.
        const BYTE* pIn = pRows + static_cast<std::size_t>(i) * layout.nRowBytes;
        // In a bottom-up picture three rows high, stored row 0 lands in output row 2.
        BYTE* pOut = grey.Row(layout.bTopDown ? i : h - 1 - i);
        for (int j = 0; j < w; ++j, pIn += 3) {
            // Stored blue, green, red.
            pOut[j] = static_cast<BYTE>(dither::GreyLevel(RGB(pIn[2], pIn[1], pIn[0])));
        }
    }
    CMonoPicture pic;
    pic.nWidth = w;
    pic.nHeight = h;
    pic.bits = GreyToMono(grey, DitherMethod::Threshold, kDefaultThresholdLevel);
    return pic;
}

CDibRead ReadDib24(std::span<const BYTE> dib) {
    CDibRead r;
    const CDibParse p = ParseDib24(dib);
    r.status = p.status;
    if (p.status == DibStatus::Ok)
        r.picture = Dib24RowsToMono(dib.data() + p.layout.nPixelOffset, p.layout);
    return r;
}

CDibRead ReadBmpFile24(std::span<const BYTE> file) {
    CDibRead r;
    const CDibParse p = ParseBmpFile24(file, file.size());
    r.status = p.status;
    if (p.status == DibStatus::Ok)
        r.picture = Dib24RowsToMono(file.data() + p.layout.nPixelOffset, p.layout);
    return r;
}

CDibRead ReadBmpFile24(const char* pszPath) {
    CDibRead r;
    // Stands for each return before the parse: a file that cannot be opened, measured or read.
    r.status = DibStatus::NotBmp;
    std::ifstream in(pszPath, std::ios::binary);
    if (!in)
        return r;
    in.seekg(0, std::ios::end);
    const std::streamoff nEnd = in.tellg();
    if (nEnd < 0)
        return r;
    const auto nFileSize = static_cast<std::uint64_t>(nEnd);
    in.seekg(0, std::ios::beg);
    // Room for the largest accepted header, but no more than the file holds, because asking for
    // more would make the read fail. An empty file gives an empty head, which the parser reports
    // as Truncated.
    std::vector<BYTE> head(
        static_cast<std::size_t>(std::min<std::uint64_t>(nFileSize, kBmpFileHeaderSize + 124)));
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (!in)
        return r;
    const CDibParse p = ParseBmpFile24(head, nFileSize);
    r.status = p.status;
    if (p.status != DibStatus::Ok)
        return r;
    std::vector<BYTE> rows(static_cast<std::size_t>(p.layout.PixelBytes()));
    in.seekg(static_cast<std::streamoff>(p.layout.nPixelOffset), std::ios::beg);
    in.read(reinterpret_cast<char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
    if (!in || in.gcount() != static_cast<std::streamsize>(rows.size())) {
        r.status = DibStatus::Truncated;  // the file shrank since we measured it
        return r;
    }
    r.picture = Dib24RowsToMono(rows.data(), p.layout);
    return r;
}

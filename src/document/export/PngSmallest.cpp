/*
 * Encodes by trial: the picture is gathered in memory once, filtered in two ways, and each version
 * is deflated under several zlib settings, 17 trials in all, with the shortest stream kept.
 * FilterRows chooses filters through FilterRow and SignedSum, and Deflate returns one finished
 * zlib stream for each trial. The signature and chunks go to the archive after the search, so a
 * failed deflate leaves nothing written.
 */
#include "document/export/PngSmallest.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <vector>

#include "document/io/Archive.h"

namespace {

// The values are the filter type bytes PNG stores before each row, so their order must not change;
// kFilterCount is just the loop bound.
enum : BYTE { kFilterNone, kFilterSub, kFilterUp, kFilterAverage, kFilterPaeth, kFilterCount };

// Takes whichever of left (a), above (b) and upper left (c) is closest to a + b - c. Ties must go
// to a, then b, as decoders do the same: a = 10, b = 20, c = 15 gives distances 5, 5 and 0, so c.
BYTE Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc)
        return static_cast<BYTE>(a);
    return static_cast<BYTE>(pb <= pc ? b : c);
}

// A one-bit row has one byte a pixel group, so the byte to the left is the filters' "a".
void FilterRow(BYTE nFilter, const BYTE* pRow, const BYTE* pPrev, std::size_t n, BYTE* pOut) {
    pOut[0] = nFilter;
    for (std::size_t i = 0; i < n; ++i) {
        // Neighbours come from the unfiltered rows; those off the left edge count as 0.
        const int a = i > 0 ? pRow[i - 1] : 0;
        const int b = pPrev[i];
        const int c = i > 0 ? pPrev[i - 1] : 0;
        int nPredicted = 0;
        switch (nFilter) {
            case kFilterSub: nPredicted = a; break;
            case kFilterUp: nPredicted = b; break;
            case kFilterAverage: nPredicted = (a + b) / 2; break;
            case kFilterPaeth: nPredicted = Paeth(a, b, c); break;
            default: break;
        }
        // The difference wraps modulo 256 and the decoder's addition wraps back: 5 less a
        // prediction of 10 is stored as 251.
        pOut[i + 1] = static_cast<BYTE>(pRow[i] - nPredicted);
    }
}

// The bytes as signed distances from zero, summed: the smaller, the better deflate tends to do.
std::size_t SignedSum(const BYTE* p, std::size_t n) {
    // 251 counts as 5, as it stands for -5; otherwise small negative differences would look
    // costly.
    std::size_t nSum = 0;
    for (std::size_t i = 0; i < n; ++i)
        nSum += p[i] < 128 ? p[i] : 256u - p[i];
    return nSum;
}

// Every row filtered: by none, or by the filter of smallest sum (the first of equal ones).
std::vector<BYTE> FilterRows(const std::vector<BYTE>& rows, std::size_t nRow, bool bAdaptive) {
    const std::size_t nRows = rows.size() / nRow;
    std::vector<BYTE> out(nRows * (nRow + 1));
    // Stands in for the row above the first one, which PNG takes as zeros.
    const std::vector<BYTE> zeros(nRow, 0);
    std::vector<BYTE> trial(nRow + 1);
    for (std::size_t y = 0; y < nRows; ++y) {
        const BYTE* pRow = rows.data() + y * nRow;
        const BYTE* pPrev = y > 0 ? pRow - nRow : zeros.data();
        BYTE* pOut = out.data() + y * (nRow + 1);
        // The unfiltered row is written in place first and stays unless a trial has a strictly
        // smaller sum.
        FilterRow(kFilterNone, pRow, pPrev, nRow, pOut);
        if (!bAdaptive)
            continue;
        std::size_t nBest = SignedSum(pOut + 1, nRow);
        for (BYTE f = kFilterSub; f < kFilterCount; ++f) {
            FilterRow(f, pRow, pPrev, nRow, trial.data());
            const std::size_t nSum = SignedSum(trial.data() + 1, nRow);
            if (nSum < nBest) {
                nBest = nSum;
                std::memcpy(pOut, trial.data(), nRow + 1);
            }
        }
    }
    return out;
}

struct DeflateSettings {
    int nLevel;
    int nMemLevel;
    int nStrategy;
};

std::vector<BYTE> Deflate(const std::vector<BYTE>& in, const DeflateSettings& s) {
    z_stream z{};
    // 15 gives the largest window and, being positive, the zlib header and trailer that PNG needs.
    if (deflateInit2(&z, s.nLevel, Z_DEFLATED, 15, s.nMemLevel, s.nStrategy) != Z_OK)
        throw std::bad_alloc();
    std::vector<BYTE> out(deflateBound(&z, static_cast<uLong>(in.size())));
    // zlib counts in uInt: a picture past 4 GiB goes in pieces.
    constexpr std::size_t kStep = std::numeric_limits<uInt>::max() / 2;
    std::size_t nIn = 0;
    z.next_out = out.data();
    int r = Z_OK;
    for (;;) {
        if (z.avail_in == 0 && nIn < in.size()) {
            const std::size_t nTake = std::min(in.size() - nIn, kStep);
            z.next_in = const_cast<BYTE*>(in.data() + nIn);
            z.avail_in = static_cast<uInt>(nTake);
            nIn += nTake;
        }
        // Room left in the whole buffer, while avail_out is only the piece lent to zlib. At zero
        // another call could gain nothing, so the loop ends.
        const std::size_t nRoom = out.size() - static_cast<std::size_t>(z.next_out - out.data());
        if (z.avail_out == 0)
            z.avail_out = static_cast<uInt>(std::min(nRoom, kStep));
        // Z_FINISH has to wait until the last piece is handed over, or the stream would be closed
        // short. Z_BUF_ERROR is not fatal and leads to another round.
        r = deflate(&z, nIn == in.size() ? Z_FINISH : Z_NO_FLUSH);
        if (r == Z_STREAM_END || (r != Z_OK && r != Z_BUF_ERROR) || nRoom == 0)
            break;
    }
    const std::size_t nOut = static_cast<std::size_t>(z.next_out - out.data());
    deflateEnd(&z);
    if (r != Z_STREAM_END)
        throw std::runtime_error("PNG encoder: deflate failed");
    out.resize(nOut);
    return out;
}

void PutBigEndian(std::uint32_t n, BYTE* p) {
    p[0] = static_cast<BYTE>(n >> 24);
    p[1] = static_cast<BYTE>(n >> 16);
    p[2] = static_cast<BYTE>(n >> 8);
    p[3] = static_cast<BYTE>(n);
}

// The length field counts the data alone; the CRC covers type and data but not the length.
void WriteChunk(CArchive& ar, const char (&type)[5], const BYTE* pData, std::size_t nLength) {
    BYTE head[8];
    PutBigEndian(static_cast<std::uint32_t>(nLength), head);
    std::memcpy(head + 4, type, 4);
    uLong crc = crc32(0, head + 4, 4);
    // crc32 takes uInt lengths; chunks are at most 2^31 - 1 bytes, which fits.
    if (nLength > 0)
        crc = crc32(crc, pData, static_cast<uInt>(nLength));
    BYTE tail[4];
    PutBigEndian(static_cast<std::uint32_t>(crc), tail);
    ar.Write(head, sizeof head);
    if (nLength > 0)
        ar.Write(pData, nLength);
    ar.Write(tail, sizeof tail);
}

}  // namespace

void WriteSmallestMonoPng(CArchive& ar, CSize size, const MonoRowSource& row) {
    if (size.cx <= 0 || size.cy <= 0)
        throw CArchiveException(CArchiveException::Cause::BadFormat);
    const std::size_t nRow = (static_cast<std::size_t>(size.cx) + 7) / 8;
    // Width 13 takes 2 bytes with 3 spare bits, so the mask is 0xF8. Clearing them keeps whatever
    // the source left there out of the filter sums and the file.
    const int nSpare = static_cast<int>(nRow * 8 - static_cast<std::size_t>(size.cx));
    const BYTE bLastMask = static_cast<BYTE>(0xFF << nSpare);
    std::vector<BYTE> rows(nRow * static_cast<std::size_t>(size.cy));
    for (int y = 0; y < size.cy; ++y) {
        BYTE* pRow = rows.data() + static_cast<std::size_t>(y) * nRow;
        row(y, pRow);
        pRow[nRow - 1] &= bLastMask;
    }

    constexpr int kStrategies[] = {Z_DEFAULT_STRATEGY, Z_FILTERED, Z_HUFFMAN_ONLY, Z_RLE};
    std::vector<BYTE> best;
    // On equal sizes the earlier trial wins.
    const auto keep = [&best](std::vector<BYTE> stream) {
        if (best.empty() || stream.size() < best.size())
            best = std::move(stream);
    };
    for (const bool bAdaptive : {false, true}) {
        const std::vector<BYTE> filtered = FilterRows(rows, nRow, bAdaptive);
        for (const int nStrategy : kStrategies) {
            for (const int nMemLevel : {8, 9})
                keep(Deflate(filtered, {9, nMemLevel, nStrategy}));
        }
        // The fast export's own choice, so that this is never the larger of the two.
        if (!bAdaptive)
            keep(Deflate(filtered, {3, 8, Z_DEFAULT_STRATEGY}));
    }

    static constexpr BYTE kSignature[8] = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
    ar.Write(kSignature, sizeof kSignature);
    std::array<BYTE, 13> ihdr{};
    PutBigEndian(static_cast<std::uint32_t>(size.cx), ihdr.data());
    PutBigEndian(static_cast<std::uint32_t>(size.cy), ihdr.data() + 4);
    ihdr[8] = 1;  // bit depth; colour type 0 (grey), deflate, adaptive filters, no interlace
    WriteChunk(ar, "IHDR", ihdr.data(), ihdr.size());
    constexpr std::size_t kMaxChunk = 0x7FFFFFFF;
    // A stream over the chunk limit continues in further IDAT chunks, which decoders join.
    for (std::size_t nAt = 0; nAt < best.size(); nAt += kMaxChunk)
        WriteChunk(ar, "IDAT", best.data() + nAt, std::min(kMaxChunk, best.size() - nAt));
    WriteChunk(ar, "IEND", nullptr, 0);
}

/*
 * Mirrors a clipped rectangle of a monochrome bitmap in place. MirrorMonoRect clips and picks the
 * axis, then hands over one row or one pair of rows at a time. Both row helpers read spans as
 * 64-bit words whose top bit is the leftmost pixel, and write them back through Put, which leaves
 * neighbouring pixels alone.
 */
#include "raster/MonoMirror.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "raster/MonoBits.h"

namespace {

// Swaps neighbouring bits, then pairs, then nibbles; the byte swap finishes the reversal.
std::uint64_t ReverseBits(std::uint64_t v) {
    v = ((v >> 1) & 0x5555555555555555ull) | ((v & 0x5555555555555555ull) << 1);
    v = ((v >> 2) & 0x3333333333333333ull) | ((v & 0x3333333333333333ull) << 2);
    v = ((v >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((v & 0x0F0F0F0F0F0F0F0Full) << 4);
    return __builtin_bswap64(v);
}

// Writes the top nBits bits of v (1 ≤ nBits ≤ 64) over the pixels x … x + nBits − 1 of a row,
// which must lie inside its rowBytes.
void Put(BYTE* row, int rowBytes, int x, std::uint64_t v, int nBits) {
    const int b = x >> 3;
    const int s = x & 7;
    const std::uint64_t mask = mono::RangeMask(0, nBits);
    v &= mask;
    // Near the row's end fewer than eight bytes remain, so the access is cut to stay inside the
    // row.
    const int nFirst = std::min(rowBytes - b, 8);
    std::uint64_t w = mono::Load(row + b, nFirst);
    w = (w & ~(mask >> s)) | (v >> s);
    mono::Store(row + b, nFirst, w);
    // With s = 3 and 64 bits, three bits are left over and tailMask is 0xE0.
    if (s + nBits > 64) {
        // The last bits fall into the ninth byte.
        const BYTE tailMask = static_cast<BYTE>((mask << (64 - s)) >> 56);
        const BYTE tail = static_cast<BYTE>((v << (64 - s)) >> 56);
        row[b + 8] = static_cast<BYTE>((row[b + 8] & ~tailMask) | tail);
    }
}

void MirrorRowSpan(BYTE* row, int rowBytes, int left, int n, std::vector<std::uint64_t>& words) {
    const int nWords = (n + 63) / 64;
    words.resize(static_cast<std::size_t>(nWords));
    // All words are read before any is written, since the writes overwrite the span being read.
    for (int k = 0; k < nWords; ++k)
        words[static_cast<std::size_t>(k)] = mono::Fetch(row, rowBytes, left + 64 * k);
    // The span reversed as a whole string of nWords × 64 bits starts with the (unused) bits past
    // its end: shift them out while writing back.
    const int nPad = 64 * nWords - n;
    for (int k = 0; k < nWords; ++k) {
        const std::uint64_t hi = ReverseBits(words[static_cast<std::size_t>(nWords - 1 - k)]);
        const std::uint64_t lo =
            k + 1 < nWords ? ReverseBits(words[static_cast<std::size_t>(nWords - 2 - k)]) : 0;
        // For n = 70, nPad is 58: the first word joins six bits of hi with the top 58 of lo. A
        // zero nPad is handled apart because shifting by 64 is undefined.
        const std::uint64_t v = nPad == 0 ? hi : (hi << nPad) | (lo >> (64 - nPad));
        Put(row, rowBytes, left + 64 * k, v, std::min(64, n - 64 * k));
    }
}

void SwapRowSpans(BYTE* a, BYTE* b, int rowBytes, int left, int n) {
    for (int x = left; x < left + n; x += 64) {
        const int nBits = std::min(64, left + n - x);
        const std::uint64_t va = mono::Fetch(a, rowBytes, x);
        const std::uint64_t vb = mono::Fetch(b, rowBytes, x);
        Put(a, rowBytes, x, vb, nBits);
        Put(b, rowBytes, x, va, nBits);
    }
}

}  // namespace

void MirrorMonoRect(BitmapData& bm, const CRect& rc, MirrorAxis axis) {
    if (!bm.IsMono())
        return;
    // The mirror axis is the middle of the clipped rectangle: columns -10 to 20 mirror as 0 to 20.
    const int l = std::max(rc.left, 0);
    const int t = std::max(rc.top, 0);
    const int r = std::min(rc.right, bm.width);
    const int b = std::min(rc.bottom, bm.height);
    if (l >= r || t >= b)
        return;
    if (axis == MirrorAxis::LeftRight) {
        std::vector<std::uint64_t> words;
        for (int y = t; y < b; ++y)
            MirrorRowSpan(bm.MonoRow(y), bm.stride, l, r - l, words);
    } else {
        // The middle row of an odd height stays in place.
        for (int y = t, z = b - 1; y < z; ++y, --z)
            SwapRowSpans(bm.MonoRow(y), bm.MonoRow(z), bm.stride, l, r - l);
    }
}

#pragma once
// Word-at-a-time access to monochrome rows in the frame layout. A row is read and written in
// 64-bit big-endian words, so bit 63 of a word is the leftmost pixel of its first byte; the
// last word of a row may be short (fewer than 8 bytes), and only its bytes are touched.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "raster/Types.h"

namespace mono {

// Up to 8 bytes from p, the first in the top byte; missing bytes read as 0.
inline std::uint64_t Load(const BYTE* p, int nBytes) {
    if (nBytes >= 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        if constexpr (std::endian::native == std::endian::little)
            v = __builtin_bswap64(v);
        return v;
    }
    std::uint64_t v = 0;
    for (int i = 0; i < nBytes; ++i)
        v |= static_cast<std::uint64_t>(p[i]) << (56 - 8 * i);
    return v;
}

inline void Store(BYTE* p, int nBytes, std::uint64_t v) {
    if (nBytes >= 8) {
        if constexpr (std::endian::native == std::endian::little)
            v = __builtin_bswap64(v);
        std::memcpy(p, &v, 8);
        return;
    }
    for (int i = 0; i < nBytes; ++i)
        p[i] = static_cast<BYTE>(v >> (56 - 8 * i));
}

// Bits for the pixels lo … hi − 1 of a word (0 ≤ lo < hi ≤ 64).
constexpr std::uint64_t RangeMask(int lo, int hi) {
    std::uint64_t upper = lo == 0 ? ~0ull : (~0ull >> lo);
    std::uint64_t lower = hi == 64 ? ~0ull : ~(~0ull >> hi);
    return upper & lower;
}

// 64 pixels of a row starting at pixel x (x ≥ 0); pixels past the row's bytes read as 0.
inline std::uint64_t Fetch(const BYTE* row, int rowBytes, int x) {
    int b = x >> 3;
    int s = x & 7;
    int avail = rowBytes - b;
    if (avail <= 0)
        return 0;
    std::uint64_t v = Load(row + b, std::min(avail, 8));
    if (s != 0) {
        std::uint64_t next = avail > 8 ? row[b + 8] : 0;
        v = (v << s) | (next >> (8 - s));
    }
    return v;
}

// A byte repeated over a word: an 8-pixel pattern row aligned to byte boundaries, which are
// multiples of 8 pixels from the row's start and therefore aligned to the origin.
constexpr std::uint64_t Repeat(BYTE b) {
    return 0x0101010101010101ull * b;
}

inline bool GetBit(const BYTE* row, int x) {
    return ((row[x >> 3] >> (7 - (x & 7))) & 1) != 0;
}

inline void SetBit(BYTE* row, int x, bool white) {
    BYTE m = static_cast<BYTE>(0x80 >> (x & 7));
    if (white) {
        row[x >> 3] |= m;
    } else {
        row[x >> 3] &= static_cast<BYTE>(~m);
    }
}

}  // namespace mono

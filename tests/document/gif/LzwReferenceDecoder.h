/*
 * Two functions turn a stream of variable-width codes, packed least significant bit first, back
 * into pixels. Each keeps a prefix and a suffix table in which a code stands for its prefix's
 * string plus one symbol, so a string is rebuilt by walking back to a root and emitting the
 * symbols in reverse. ReferenceDecode sets or clears bits in a caller's buffer, while
 * ReferenceDecodeIndices returns symbols as bytes. All state is local, so calls are independent.
 */
#pragma once
// A plain GIF-style LZW decoder, one table step per pixel, as the reference the fast decoder is
// checked against (tests and the decoder's fuzz harness). Root code size 2, frame pixel layout;
// only decoded pixels' bits are written.

#include <cstddef>
#include <vector>

#include "raster/Types.h"

namespace lzwtest {

// Root code size 2; stops at the end code, at the end of the input, or at invalid data.
inline void ReferenceDecode(const std::vector<BYTE>& codes, int cx, std::vector<BYTE>& out) {
    const std::size_t nStride = 2 * ((static_cast<std::size_t>(cx) + 15) / 16);
    // 0xFFFF marks a root and ends a chain; as nPrev it means no code has come since the start or
    // the last clear.
    std::vector<WORD> prefix(4096, 0xFFFF);
    std::vector<BYTE> suffix(4096);
    for (int i = 0; i < 4; ++i)
        suffix[i] = static_cast<BYTE>(i);
    unsigned nNext = 6, nWidth = 3, nPrev = 0xFFFF;
    std::size_t nBit = 0, nPixel = 0;
    auto put = [&](BYTE s) {
        // With cx 20 a row takes 4 bytes, so pixel 29 is column 9 of row 1: byte 5, mask 0x40.
        // Pixels past the buffer are dropped but still counted. cx must not be 0.
        const std::size_t nByte = nPixel / cx * nStride + nPixel % cx / 8;
        const BYTE mask = static_cast<BYTE>(0x80 >> (nPixel % cx % 8));
        if (nByte < out.size())
            out[nByte] = static_cast<BYTE>(s ? out[nByte] | mask : out[nByte] & ~mask);
        ++nPixel;
    };
    auto first = [&](unsigned c) {
        while (prefix[c] != 0xFFFF)
            c = prefix[c];
        return suffix[c];
    };
    auto expand = [&](unsigned c) {
        std::vector<BYTE> stack;
        for (; c != 0xFFFF; c = prefix[c])
            stack.push_back(suffix[c]);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it)
            put(*it);
    };
    for (;;) {
        if (nBit + nWidth > codes.size() * 8)
            return;
        unsigned c = 0;
        for (unsigned i = 0; i < nWidth; ++i, ++nBit)
            c |= ((codes[nBit / 8] >> (nBit % 8)) & 1u) << i;
        if (c == 5)
            return;
        // The tables need no wiping, because entries from nNext up are rejected until they are
        // written again.
        if (c == 4) {
            nNext = 6;
            nWidth = 3;
            nPrev = 0xFFFF;
            continue;
        }
        if (c == 2 || c == 3 || c > nNext || (c == nNext && nPrev == 0xFFFF))
            return;
        BYTE k;
        if (c < nNext) {
            expand(c);
            k = first(c);
        } else {
            // The code names the entry about to be added, so its string is the previous one plus
            // that string's first symbol. After a clear, codes 1 and 6 give pixel 1, then pixels 1
            // 1.
            k = first(nPrev);
            expand(nPrev);
            put(k);
        }
        if (nPrev != 0xFFFF && nNext < 4096) {
            prefix[nNext] = static_cast<WORD>(nPrev);
            suffix[nNext] = k;
            ++nNext;
        }
        nPrev = c;
        // Code 8 needs four bits, so the width grows as soon as nNext reaches 8, which is after
        // the third code following a clear.
        if (nNext == (1u << nWidth) && nWidth < 12)
            ++nWidth;
    }
}

// Any root code size from 2 to 11: one symbol a pixel, at most nMax of them; roots from nSymbols
// up are invalid except nExtra. Stops where ReferenceDecode does.
inline std::vector<BYTE> ReferenceDecodeIndices(const std::vector<BYTE>& codes, int nCodeSize,
                                                int nSymbols, int nExtra, std::size_t nMax) {
    const unsigned nClear = 1u << nCodeSize, nEnd = nClear + 1;
    std::vector<WORD> prefix(4096, 0xFFFF);
    // Roots go up to 2047 at code size 11, too wide for a BYTE; the cast comes only on output.
    std::vector<WORD> suffix(4096);
    for (unsigned i = 0; i < nClear; ++i)
        suffix[i] = static_cast<WORD>(i);
    unsigned nNext = nEnd + 1, nWidth = static_cast<unsigned>(nCodeSize) + 1, nPrev = 0xFFFF;
    std::size_t nBit = 0;
    std::vector<BYTE> out;
    auto first = [&](unsigned c) {
        while (prefix[c] != 0xFFFF)
            c = prefix[c];
        return suffix[c];
    };
    auto expand = [&](unsigned c) {
        std::vector<BYTE> stack;
        for (; c != 0xFFFF; c = prefix[c])
            stack.push_back(static_cast<BYTE>(suffix[c]));
        // The limit can fall inside a string, so it is tested for each symbol and not just between
        // codes.
        for (auto it = stack.rbegin(); it != stack.rend() && out.size() < nMax; ++it)
            out.push_back(*it);
    };
    while (out.size() < nMax) {
        if (nBit + nWidth > codes.size() * 8)
            break;
        unsigned c = 0;
        for (unsigned i = 0; i < nWidth; ++i, ++nBit)
            c |= ((codes[nBit / 8] >> (nBit % 8)) & 1u) << i;
        if (c == nEnd)
            break;
        if (c == nClear) {
            nNext = nEnd + 1;
            nWidth = static_cast<unsigned>(nCodeSize) + 1;
            nPrev = 0xFFFF;
            continue;
        }
        // A negative nExtra admits no extra root, since c is never negative here.
        if (c < nClear && static_cast<int>(c) >= nSymbols && static_cast<int>(c) != nExtra)
            break;
        if (c > nNext || (c == nNext && nPrev == 0xFFFF) || c == 4096)
            break;
        WORD k;
        if (c < nNext) {
            expand(c);
            k = first(c);
        } else {
            k = first(nPrev);
            expand(nPrev);
            if (out.size() < nMax)
                out.push_back(static_cast<BYTE>(k));
        }
        if (nPrev != 0xFFFF && nNext < 4096) {
            prefix[nNext] = static_cast<WORD>(nPrev);
            suffix[nNext] = k;
            ++nNext;
        }
        nPrev = c;
        if (nNext == (1u << nWidth) && nWidth < 12)
            ++nWidth;
    }
    return out;
}

}  // namespace lzwtest

// The decoder against a plain prefix-chain decoder (one table step per pixel) on valid streams
// with random damage: both must stop at the same place and leave the same bits.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/LzwDecoder.h"
#include "lzw_test_streams.h"

namespace {

// Root code size 2; stops at the end code, at the end of the input, or at invalid data.
void ReferenceDecode(const std::vector<BYTE>& codes, int cx, std::vector<BYTE>& out) {
    const std::size_t nStride = 2 * ((static_cast<std::size_t>(cx) + 15) / 16);
    std::vector<WORD> prefix(4096, 0xFFFF);
    std::vector<BYTE> suffix(4096);
    for (int i = 0; i < 4; ++i)
        suffix[i] = static_cast<BYTE>(i);
    unsigned nNext = 6, nWidth = 3, nPrev = 0xFFFF;
    std::size_t nBit = 0, nPixel = 0;
    auto put = [&](BYTE s) {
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
        if (nNext == (1u << nWidth) && nWidth < 12)
            ++nWidth;
    }
}

}  // namespace

TEST(LzwDecoderReference, DamagedStreamsStopWhereAPlainDecoderStops) {
    std::mt19937 rng(11);
    CLzwDecoder decoder;
    for (int nCase = 0; nCase < 200; ++nCase) {
        // Up to 30000 pixels: large enough for every code width and a full table.
        const int cx = 1 + static_cast<int>(rng() % 300);
        const int cy = 1 + static_cast<int>(rng() % 100);
        std::vector<BYTE> symbols(static_cast<std::size_t>(cx) * cy);
        const unsigned nRun = 1 + rng() % 20;
        for (std::size_t i = 0; i < symbols.size(); ++i)
            symbols[i] = (i / nRun + (rng() % 7 == 0)) & 1;
        auto codes = lzwtest::Encode(
            symbols, 2, nCase % 2 ? lzwtest::FullTable::Clear : lzwtest::FullTable::KeepGoing,
            nCase % 3 != 0);
        // Damage: flip bits, cut the end, or leave it whole.
        const unsigned nDamage = rng() % 4;
        for (unsigned i = 0; i < nDamage && !codes.empty(); ++i)
            codes[rng() % codes.size()] ^= static_cast<BYTE>(1u << (rng() % 8));
        if (rng() % 3 == 0 && !codes.empty())
            codes.resize(rng() % codes.size());
        // Buffers a little short, exact or long.
        const std::size_t nExact = 2 * ((static_cast<std::size_t>(cx) + 15) / 16) * cy;
        const std::size_t nSize = nExact - std::min<std::size_t>(nExact, rng() % 3) + rng() % 2;

        std::vector<BYTE> want(nSize, 0xFF), got(nSize, 0xFF);
        ReferenceDecode(codes, cx, want);
        decoder.Decode(codes.data(), codes.size(), cx, 1, got.data(), got.size());
        ASSERT_EQ(got, want) << "case " << nCase << ", " << cx << " x " << cy;
    }
}

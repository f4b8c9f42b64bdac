// The decoder against a plain prefix-chain decoder (one table step per pixel) on valid streams
// with random damage: both must stop at the same place and leave the same bits.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "document/gif/LzwDecoder.h"
#include "LzwReferenceDecoder.h"
#include "LzwTestStreams.h"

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
        lzwtest::ReferenceDecode(codes, cx, want);
        decoder.Decode(codes.data(), codes.size(), cx, 1, got.data(), got.size());
        ASSERT_EQ(got, want) << "case " << nCase << ", " << cx << " x " << cy;
    }
}

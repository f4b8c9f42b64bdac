/*
 * Expands LZW codes to one byte a pixel in m_scratch, from which Decode packs rows of bits and
 * DecodeIndices returns the bytes themselves. Both check the root code size and set m_nCodeSize
 * before they call DecodeToScratch, which derives the clear and end codes from it, fills the
 * scratch buffer and leaves the reason for stopping in m_result. Table entries point into that
 * buffer, so it must not move or be rewritten while a frame is decoded.
 */
#include "document/LzwDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little,
              "the bit reader loads little-endian words");

namespace {

// Room past the last pixel for the wide copies below.
constexpr std::size_t kSlack = 32;

// Copies n bytes from src to dst where dst − src ≥ n; may write up to 31 bytes past dst + n.
inline void CopyString(BYTE* dst, const BYTE* src, std::size_t n) {
    // Short strings are copied at a rounded-up size: n = 3 still writes 16 bytes. The 13 extra
    // bytes are overwritten by later output or fall into the slack. Everything is loaded before
    // anything is stored, because at the rounded size source and destination may overlap.
    if (n <= 16) {
        std::uint64_t a, b;
        std::memcpy(&a, src, 8);
        std::memcpy(&b, src + 8, 8);
        std::memcpy(dst, &a, 8);
        std::memcpy(dst + 8, &b, 8);
    } else if (n <= 32) {
        BYTE tmp[32];
        std::memcpy(tmp, src, 32);
        std::memcpy(dst, tmp, 32);
    } else {
        std::memcpy(dst, src, n);
    }
}

// Eight pixels of value 0 or 1, leftmost first, as one byte with the leftmost pixel in bit 7.
inline BYTE Pack8(const BYTE* p) {
    // The multiplication moves pixel i to bit 63 − i, and no two partial products share a bit, so
    // nothing carries. With only p[0] set, v is 1 and the top byte is 0x80; with only p[7] set it
    // is 0x01. Values above 1 would break this.
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return static_cast<BYTE>((v * 0x8040201008040201ULL) >> 56);
}

}  // namespace

CLzwDecoder::CLzwDecoder() : m_pString(std::make_unique<std::uint64_t[]>(kMaxCodes)) {}

CLzwDecoder::~CLzwDecoder() = default;

std::size_t CLzwDecoder::DecodeToScratch(const BYTE* pCodes, std::size_t nCodes, int nSymbols,
                                         std::uint64_t nMaxPixels) {
    // Positions are kept in 32 bits; no frame has more pixels.
    nMaxPixels = std::min({nMaxPixels, MaxPixelsForCodeBytes(nCodes), std::uint64_t{UINT32_MAX}});
    // The buffer only grows. The limit above also depends on the input: 10 code bytes allow at
    // most (80 / 12 + 1) × 4096 = 28,672 pixels, whatever size the caller asks for.
    if (m_scratch.size() < nMaxPixels + kSlack)
        m_scratch.resize(nMaxPixels + kSlack);
    BYTE* const pOut = m_scratch.data();
    const std::size_t nMax = static_cast<std::size_t>(nMaxPixels);

    m_wClear = static_cast<WORD>(1u << m_nCodeSize);
    m_wEnd = static_cast<WORD>(m_wClear + 1);
    m_wNextCode = static_cast<WORD>(m_wEnd + 1);
    m_nCodeWidth = m_nCodeSize + 1;
    // Roots between the palette size and the clear code are invalid: with root code size 2 and two
    // symbols, codes 2 and 3 are refused.
    const unsigned nSymbolLimit = static_cast<unsigned>(std::min<int>(nSymbols, m_wClear));
    // Locals, not members: the byte stores below could alias members and force reloads.
    const unsigned nClear = m_wClear;
    const unsigned nEnd = m_wEnd;
    const int nCodeSize = m_nCodeSize;

    std::uint64_t acc = 0;  // input bits not yet consumed, lowest first
    int nBits = 0;
    const BYTE* pIn = pCodes;
    const BYTE* const pInEnd = pCodes + nCodes;

    std::size_t nCur = 0;
    bool bPrev = false;
    std::size_t nPrevPos = 0;
    std::uint32_t nPrevLen = 0;
    unsigned nNext = m_wNextCode;
    int nWidth = m_nCodeWidth;
    std::uint64_t nMask = (1u << nWidth) - 1;
    std::uint64_t* const pString = m_pString.get();

    for (;;) {
        if (nBits < nWidth) {
            // Eight bytes are merged but only those that fit whole are counted: with 5 bits left,
            // 7 bytes are taken and nBits becomes 61. The bits above nBits stay in acc harmlessly,
            // since the next refill ORs the same bits into the same places.
            if (pInEnd - pIn >= 8) {
                std::uint64_t v;
                std::memcpy(&v, pIn, 8);
                acc |= v << nBits;
                const int nTake = (63 - nBits) >> 3;
                pIn += nTake;
                nBits += nTake * 8;
            } else {
                // Near the end, single bytes are read so that nothing past the input is touched.
                while (nBits <= 56 && pIn < pInEnd) {
                    acc |= static_cast<std::uint64_t>(*pIn++) << nBits;
                    nBits += 8;
                }
                if (nBits < nWidth) {
                    m_result = LzwResult::InputEnd;
                    break;
                }
            }
        }
        const unsigned nCode = static_cast<unsigned>(acc & nMask);
        acc >>= nWidth;
        nBits -= nWidth;

        std::uint32_t nLen;
        if (nCode < nNext && nCode > nEnd) {
            const std::uint64_t nString = pString[nCode];
            nLen = static_cast<std::uint32_t>(nString >> 32);
            const BYTE* pSrc = pOut + static_cast<std::uint32_t>(nString);
            // A string that does not fit is cut at the last pixel. One that fits exactly lets the
            // loop go on, so an end code right after the last pixel still gives EndCode.
            if (nCur + nLen > nMax) {
                std::memcpy(pOut + nCur, pSrc, nMax - nCur);
                nCur = nMax;
                m_result = LzwResult::OutputFull;
                break;
            }
            CopyString(pOut + nCur, pSrc, nLen);
        } else if (nCode < nClear) {
            if (nCode >= nSymbolLimit) {
                m_result = LzwResult::InvalidCode;
                break;
            }
            if (nCur >= nMax) {
                m_result = LzwResult::OutputFull;
                break;
            }
            pOut[nCur] = static_cast<BYTE>(nCode);
            nLen = 1;
        } else if (nCode == nClear) {
            // Lowering nNext is enough to empty the table, as entries at or above it are not read
            // until they are written again. The first code after a clear has no predecessor and
            // defines no entry.
            nNext = nEnd + 1;
            nWidth = nCodeSize + 1;
            nMask = (1u << nWidth) - 1;
            bPrev = false;
            continue;
        } else if (nCode == nEnd) {
            m_result = LzwResult::EndCode;
            break;
        } else if (nCode == nNext && bPrev) {
            // The string being defined: the previous string and its own first symbol.
            nLen = nPrevLen + 1;
            if (nCur + nLen > nMax) {
                const std::size_t n = nMax - nCur;
                std::memcpy(pOut + nCur, pOut + nPrevPos, std::min<std::size_t>(n, nPrevLen));
                if (n > nPrevLen)
                    pOut[nCur + nPrevLen] = pOut[nPrevPos];
                nCur = nMax;
                m_result = LzwResult::OutputFull;
                break;
            }
            CopyString(pOut + nCur, pOut + nPrevPos, nPrevLen);
            // Stored after the copy, which may write past its length and over this byte. If the
            // previous string was 0 1, this one is 0 1 0.
            pOut[nCur + nPrevLen] = pOut[nPrevPos];
        } else {
            m_result = LzwResult::InvalidCode;
            break;
        }

        if (bPrev && nNext < static_cast<unsigned>(kMaxCodes)) {
            // The previous string followed by this string's first symbol, which is where the
            // previous string was output.
            pString[nNext] = std::uint64_t{nPrevLen + 1} << 32 | nPrevPos;
            ++nNext;
        }
        bPrev = true;
        nPrevPos = nCur;
        nPrevLen = nLen;
        nCur += nLen;
        // The width grows as soon as the next free code needs another bit: with root code size 2,
        // defining code 7 makes nNext 8 and the width goes from 3 to 4.
        if (nNext == (1u << nWidth) && nWidth < 12) {
            ++nWidth;
            nMask = (1u << nWidth) - 1;
        }
    }
    m_wNextCode = static_cast<WORD>(nNext);
    m_nCodeWidth = nWidth;
    return nCur;
}

std::span<const BYTE> CLzwDecoder::DecodeIndices(const BYTE* pCodes, std::size_t nCodes,
                                                 int nCodeSize, int nSymbols,
                                                 std::uint64_t nMaxPixels) {
    // Root code size 11 already starts at the widest code, 12 bits.
    if (nCodeSize < 2 || nCodeSize > 11) {
        m_result = LzwResult::InvalidCode;
        return {};
    }
    m_nCodeSize = nCodeSize;
    const std::size_t n = DecodeToScratch(pCodes, nCodes, nSymbols, nMaxPixels);
    return {m_scratch.data(), n};
}

LzwResult CLzwDecoder::Decode(const BYTE* pCodes, std::size_t nCodes, int nRowWidth,
                              int nBitsPerPixel, BYTE* pOut, std::size_t nOutSize) {
    // A width of 0 would make the stride 0 and the divisions by it below invalid.
    if (nRowWidth <= 0) {
        m_result = LzwResult::OutputFull;
        return m_result;
    }
    m_nCodeSize = nBitsPerPixel < 2 ? 2 : nBitsPerPixel;
    if (m_nCodeSize > 11) {
        m_result = LzwResult::InvalidCode;
        return m_result;
    }
    const std::size_t nWidth = static_cast<std::size_t>(nRowWidth);
    const std::size_t nStride = 2 * ((nWidth + 15) / 16);
    // Pixels whose byte lies inside the buffer: whole rows, then the start of one more.
    const std::uint64_t nMaxPixels =
        static_cast<std::uint64_t>(nOutSize / nStride) * nWidth +
        std::min<std::uint64_t>(nWidth, static_cast<std::uint64_t>(nOutSize % nStride) * 8);
    // With rows of 20 pixels the stride is 4, so 10 output bytes hold two rows and 16 pixels of a
    // third, 56 in all. Passing 2 symbols keeps every pixel at 0 or 1, as Pack8 needs.
    const std::size_t nPixels = DecodeToScratch(pCodes, nCodes, 2, nMaxPixels);

    const BYTE* pSrc = m_scratch.data();
    for (std::size_t nRowStart = 0; nRowStart < nPixels; nRowStart += nWidth) {
        const std::size_t n = std::min(nWidth, nPixels - nRowStart);
        BYTE* pRow = pOut + nRowStart / nWidth * nStride;
        const BYTE* pPix = pSrc + nRowStart;
        std::size_t x = 0;
        for (; x + 8 <= n; x += 8)
            pRow[x / 8] = Pack8(pPix + x);
        // The last byte of a row is merged under a mask: with 20 pixels, 4 remain, the mask is
        // 0xF0 and the low four bits keep their old value.
        if (x < n) {
            BYTE bits = 0;
            BYTE mask = 0;
            for (std::size_t i = 0; x + i < n; ++i) {
                bits |= static_cast<BYTE>(pPix[x + i] << (7 - i));
                mask |= static_cast<BYTE>(0x80 >> i);
            }
            pRow[x / 8] = static_cast<BYTE>((pRow[x / 8] & ~mask) | bits);
        }
    }
    return m_result;
}

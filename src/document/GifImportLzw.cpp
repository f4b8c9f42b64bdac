#include "document/GifImportLzw.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned kTableSize = 4096;
constexpr unsigned kNone = 0xFFFF;
}  // namespace

CGifLzwDecoder::CGifLzwDecoder()
    : m_pPrefix(std::make_unique<WORD[]>(kTableSize)),
      m_pSuffix(std::make_unique<BYTE[]>(kTableSize)),
      m_pFirst(std::make_unique<BYTE[]>(kTableSize)),
      m_pLength(std::make_unique<WORD[]>(kTableSize)),
      m_pStack(std::make_unique<BYTE[]>(kTableSize)) {}

CGifLzwDecoder::~CGifLzwDecoder() = default;

std::int64_t CGifLzwDecoder::Decode(const BYTE* pData, std::size_t nSize, int nMinCodeSize,
                                    int nWidth, int nHeight, int nPaletteSize, IRowSink& sink,
                                    int nTransparent) {
    if (nMinCodeSize < 2 || nMinCodeSize > 8 || nWidth <= 0 || nHeight <= 0) {
        return 0;
    }
    const std::size_t nRowWidth = static_cast<std::size_t>(nWidth);
    if (m_nRowCapacity < nRowWidth) {
        m_pRow = std::make_unique<BYTE[]>(nRowWidth);
        m_nRowCapacity = nRowWidth;
    }
    const unsigned nClear = 1u << nMinCodeSize;
    const unsigned nEnd = nClear + 1;
    const unsigned nPalette = static_cast<unsigned>(std::clamp(nPaletteSize, 0, 256));
    auto isColour = [&](unsigned nIndex) {
        return nIndex < nPalette || static_cast<int>(nIndex) == nTransparent;
    };
    for (unsigned c = 0; c < nClear; ++c) {
        m_pPrefix[c] = static_cast<WORD>(kNone);
        m_pSuffix[c] = static_cast<BYTE>(c);
        m_pFirst[c] = static_cast<BYTE>(c);
        m_pLength[c] = 1;
    }
    unsigned nCodeWidth = static_cast<unsigned>(nMinCodeSize) + 1;
    unsigned nNext = nEnd + 1;
    unsigned nPrev = kNone;

    BYTE* pRow = m_pRow.get();
    BYTE* pStack = m_pStack.get();
    std::size_t nCol = 0;
    int nRowIndex = 0;
    std::int64_t nDelivered = 0;
    bool bDone = false;

    // Appends nLen indices (in pSrc) to the rows; stops after the last row.
    auto emit = [&](const BYTE* pSrc, std::size_t nLen) {
        while (nLen > 0 && !bDone) {
            const std::size_t nTake = std::min(nLen, nRowWidth - nCol);
            std::memcpy(pRow + nCol, pSrc, nTake);
            nCol += nTake;
            pSrc += nTake;
            nLen -= nTake;
            if (nCol == nRowWidth) {
                sink.OnRow(nRowIndex, pRow, nWidth);
                nDelivered += nWidth;
                nCol = 0;
                if (++nRowIndex == nHeight) {
                    bDone = true;
                }
            }
        }
    };
    // Writes the string of nCode back to front into the stack; returns its start.
    auto expand = [&](unsigned nCode) -> const BYTE* {
        const unsigned nLen = m_pLength[nCode];
        BYTE* p = pStack + kTableSize;
        for (unsigned i = 0; i < nLen; ++i) {
            *--p = m_pSuffix[nCode];
            nCode = m_pPrefix[nCode];
        }
        return p;
    };

    std::uint32_t nAcc = 0;
    unsigned nAccBits = 0;
    std::size_t nPos = 0;
    while (!bDone) {
        while (nAccBits < nCodeWidth && nPos < nSize) {
            nAcc |= static_cast<std::uint32_t>(pData[nPos++]) << nAccBits;
            nAccBits += 8;
        }
        if (nAccBits < nCodeWidth) {
            break;  // data ends without an end code
        }
        const unsigned nCode = nAcc & ((1u << nCodeWidth) - 1);
        nAcc >>= nCodeWidth;
        nAccBits -= nCodeWidth;

        if (nCode == nClear) {
            nCodeWidth = static_cast<unsigned>(nMinCodeSize) + 1;
            nNext = nEnd + 1;
            nPrev = kNone;
            continue;
        }
        if (nCode == nEnd) {
            break;
        }
        if (nPrev == kNone) {
            if (nCode >= nClear || !isColour(nCode)) {
                break;  // the first code after a clear must be a colour of the palette
            }
            BYTE b = static_cast<BYTE>(nCode);
            emit(&b, 1);
            nPrev = nCode;
            continue;
        }
        BYTE nFirst;
        if (nCode < nNext && (nCode < nClear || nCode > nEnd)) {
            if (nCode < nClear && !isColour(nCode)) {
                break;
            }
            const unsigned nLen = m_pLength[nCode];
            nFirst = m_pFirst[nCode];
            if (nLen == 1) {
                emit(&m_pSuffix[nCode], 1);
            } else {
                emit(expand(nCode), nLen);
            }
        } else if (nCode == nNext && nNext < kTableSize) {
            // The string being defined: the previous string and its own first index.
            const unsigned nLen = m_pLength[nPrev];
            nFirst = m_pFirst[nPrev];
            const BYTE* p = expand(nPrev);
            emit(p, nLen);
            emit(&nFirst, 1);
        } else {
            break;  // a code the table does not hold yet
        }
        if (nNext < kTableSize) {
            m_pPrefix[nNext] = static_cast<WORD>(nPrev);
            m_pSuffix[nNext] = nFirst;
            m_pFirst[nNext] = m_pFirst[nPrev];
            m_pLength[nNext] = static_cast<WORD>(m_pLength[nPrev] + 1);
            ++nNext;
            if (nNext == (1u << nCodeWidth) && nCodeWidth < 12) {
                ++nCodeWidth;
            }
        }
        nPrev = nCode;
    }
    if (!bDone && nCol > 0) {
        sink.OnRow(nRowIndex, pRow, static_cast<int>(nCol));
        nDelivered += static_cast<std::int64_t>(nCol);
    }
    return nDelivered;
}

/*
 * Unpacks a variable-width LZW code stream into palette indices and hands them to the sink in
 * rows. Decode takes codes from a bit accumulator, looks up each code's string in m_output by
 * start and length, usually adds one table entry, and passes the string to a lambda that cuts it
 * into rows. The table and m_output are valid only between clear codes. Each call starts afresh
 * and reuses just the buffers, so one decoder can serve many images in turn.
 */
#include "document/GifImportLzw.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr unsigned kTableSize = 4096;
// Lies above 4095, the largest 12-bit code, so it cannot be mistaken for a real previous code.
constexpr unsigned kNone = 0xFFFF;
}  // namespace

CGifLzwDecoder::CGifLzwDecoder()
    : m_pStart(std::make_unique<std::uint32_t[]>(kTableSize)),
      m_pLength(std::make_unique<WORD[]>(kTableSize)) {}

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
    unsigned nCodeWidth = static_cast<unsigned>(nMinCodeSize) + 1;
    // With a minimum code size of 2, clear is 4, end is 5, the first free code is 6 and codes
    // start 3 bits wide. This is also the state after a clear code, so a stream without a leading
    // one still decodes.
    unsigned nNext = nEnd + 1;
    unsigned nPrev = kNone;
    std::size_t nPrevStart = 0;  // where the previous code's string was output
    m_output.clear();

    BYTE* pRow = m_pRow.get();
    std::size_t nCol = 0;
    int nRowIndex = 0;
    std::int64_t nDelivered = 0;
    bool bDone = false;

    // Hands nLen indices on to the rows; stops after the last row.
    auto deliver = [&](const BYTE* pSrc, std::size_t nLen) {
        // A string may span rows: at width 5 with nCol 3, a string of 7 gives 2 indices to this
        // row and 5 to the next. The sink must use pRow before it returns, as the next row
        // overwrites it.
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

    std::uint32_t nAcc = 0;
    unsigned nAccBits = 0;
    std::size_t nPos = 0;
    while (!bDone) {
        // Codes are packed from the lowest bit up. At most 11 bits are waiting when a byte is
        // added, so 19 is the peak.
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
            m_output.clear();
            continue;
        }
        if (nCode == nEnd) {
            break;
        }
        // Testing single indices is enough: longer strings are built only from indices that passed
        // here.
        if (nCode < nClear && !isColour(nCode)) {
            break;  // an index the colour table does not have
        }
        if (nPrev == kNone && nCode >= nClear) {
            break;  // the first code after a clear must be an index
        }
        if (nCode > nNext || (nCode == nNext && nNext >= kTableSize)) {
            break;  // a code the table does not hold yet
        }
        const bool bFull = nNext >= kTableSize;
        if (bFull) {
            // No entry will be added: strings need not be kept any more.
            if (nCode < nClear) {
                const BYTE b = static_cast<BYTE>(nCode);
                deliver(&b, 1);
            } else {
                deliver(m_output.data() + m_pStart[nCode], m_pLength[nCode]);
            }
            // nPrevStart goes stale from here on, which is harmless: it is not read again before a
            // clear code.
            nPrev = nCode;
            continue;
        }
        const std::size_t nStart = m_output.size();
        if (nCode < nClear) {
            m_output.push_back(static_cast<BYTE>(nCode));
        } else if (nCode < nNext) {
            const std::size_t nFrom = m_pStart[nCode];
            // Resizing may move the buffer, so both pointers are taken after it.
            m_output.resize(nStart + m_pLength[nCode]);
            std::memcpy(m_output.data() + nStart, m_output.data() + nFrom, m_pLength[nCode]);
        } else {
            // The string being defined: the previous string and its own first index.
            const std::size_t nLen = m_pLength[nPrev];
            // After clear, codes 1 and 6 at minimum size 2: the previous string "1" starts at 0,
            // so this appends 1, 1 and code 6 becomes the two indices from 0.
            m_output.resize(nStart + nLen + 1);
            std::memcpy(m_output.data() + nStart, m_output.data() + nPrevStart, nLen);
            m_output[nStart + nLen] = m_output[nPrevStart];
        }
        if (nPrev != kNone) {
            // The previous string followed by this one's first index: in the output already.
            m_pStart[nNext] = static_cast<std::uint32_t>(nPrevStart);
            m_pLength[nNext] = static_cast<WORD>(m_pLength[nPrev] + 1);
            ++nNext;
            // The width grows as soon as the next free code needs it: adding entry 7 makes nNext 8
            // and codes 4 bits wide. It stays at 12 once the table fills.
            if (nNext == (1u << nCodeWidth) && nCodeWidth < 12) {
                ++nCodeWidth;
            }
        }
        // Recorded for the next round, which reads the length of nPrev.
        if (nCode < nClear) {
            m_pLength[nCode] = 1;
            m_pStart[nCode] = static_cast<std::uint32_t>(nStart);
        }
        deliver(m_output.data() + nStart, m_output.size() - nStart);
        nPrev = nCode;
        nPrevStart = nStart;
    }
    // The stream ended inside a row: the sink gets the nCol indices there are.
    if (!bDone && nCol > 0) {
        sink.OnRow(nRowIndex, pRow, static_cast<int>(nCol));
        nDelivered += static_cast<std::int64_t>(nCol);
    }
    return nDelivered;
}

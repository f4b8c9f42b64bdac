#pragma once
// Packs LZW codes of varying width least significant bit first, as GIF streams hold them, into a
// caller's buffer. It never writes past the buffer's end but goes on counting, so that a caller
// sees that a buffer was too small.

#include <cstddef>
#include <cstdint>

#include "raster/Types.h"

class CLzwCodeWriter {
  public:
    void Start(BYTE* pOut, std::size_t nOutSize) {
        m_pOut = pOut;
        m_nOutSize = nOutSize;
        m_nOutPos = 0;
        m_nAcc = 0;
        m_nAccBits = 0;
    }

    void Put(unsigned nCode, int nWidth) {
        m_nAcc |= static_cast<std::uint64_t>(nCode) << m_nAccBits;
        m_nAccBits += nWidth;
        if (m_nAccBits >= 32) {
            if (m_nOutPos + 4 <= m_nOutSize) {
                BYTE* p = m_pOut + m_nOutPos;
                p[0] = static_cast<BYTE>(m_nAcc);
                p[1] = static_cast<BYTE>(m_nAcc >> 8);
                p[2] = static_cast<BYTE>(m_nAcc >> 16);
                p[3] = static_cast<BYTE>(m_nAcc >> 24);
            } else {
                for (std::size_t i = 0; i < 4; ++i) {
                    if (m_nOutPos + i < m_nOutSize)
                        m_pOut[m_nOutPos + i] = static_cast<BYTE>(m_nAcc >> (8 * i));
                }
            }
            m_nOutPos += 4;
            m_nAcc >>= 32;
            m_nAccBits -= 32;
        }
    }

    // Stores the bits still held, the last byte filled up with zeros; returns the number of
    // bytes the codes take (above the buffer's size when it was too small).
    std::size_t Finish() {
        for (; m_nAccBits > 0; m_nAccBits -= 8) {
            if (m_nOutPos < m_nOutSize)
                m_pOut[m_nOutPos] = static_cast<BYTE>(m_nAcc);
            ++m_nOutPos;
            m_nAcc >>= 8;
        }
        m_nAccBits = 0;
        return m_nOutPos;
    }

  private:
    BYTE* m_pOut = nullptr;
    std::size_t m_nOutSize = 0;
    std::size_t m_nOutPos = 0;
    std::uint64_t m_nAcc = 0;  // bits not yet stored, lowest first
    int m_nAccBits = 0;
};

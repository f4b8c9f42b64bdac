#include "document/gif/LzwEncoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "raster/CBitmap.h"

namespace {

constexpr unsigned kTableSize = 4096;
constexpr unsigned kRunStride = kTableSize + 1;  // run lengths 1 … 4096
constexpr WORD kNoCode = 0xFFFF;

// 64 pixels starting at byte i, most significant bit first.
inline std::uint64_t LoadBigEndian64(const BYTE* p) {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    if constexpr (std::endian::native == std::endian::little) {
        v = __builtin_bswap64(v);
    }
    return v;
}

// Number of pixels equal to nValue from pixel x on, at most nLimit (which must not reach past the
// row). The row buffer has 8 readable bytes after its last pixel.
inline int RunLength(const BYTE* pRow, int x, unsigned nValue, int nLimit) {
    int n = 0;
    while (n < nLimit) {
        const int xx = x + n;
        const int nShift = xx & 7;
        std::uint64_t w = LoadBigEndian64(pRow + (xx >> 3)) << nShift;
        if (nValue) {
            w = ~w;
        }
        const int nValid = 64 - nShift;
        const int z = std::min(w ? std::countl_zero(w) : 64, nValid);
        n += z;
        if (z < nValid) {
            break;
        }
    }
    return std::min(n, nLimit);
}

}  // namespace

CLzwEncoder::CLzwEncoder()
    : m_pLookup(std::make_unique<WORD[]>(kTableSize * 2)),
      m_pRunInfo(std::make_unique<WORD[]>(kTableSize)),
      m_pRunCode(std::make_unique<WORD[]>(2 * kRunStride)) {}

CLzwEncoder::~CLzwEncoder() = default;

std::size_t CLzwEncoder::MaxEncodedSize(std::int64_t nPixels) {
    // Every code stands for at least one pixel; add the clear codes (one per 4090 codes at most),
    // the first clear, the end code and the bits of the last byte.
    const std::uint64_t n = nPixels > 0 ? static_cast<std::uint64_t>(nPixels) : 0;
    const std::uint64_t nCodes = n + n / 4000 + 4;
    return static_cast<std::size_t>((nCodes * 12 + 7) / 8);
}

void CLzwEncoder::ResetTable() {
    std::fill_n(m_pLookup.get(), kTableSize * 2, kNoCode);
    m_pRunInfo[0] = (1 << 1) | 0;
    m_pRunInfo[1] = (1 << 1) | 1;
    for (unsigned c = 2; c <= m_wEnd; ++c) {
        m_pRunInfo[c] = 0;
    }
    m_pRunCode[0 * kRunStride + 1] = 0;
    m_pRunCode[1 * kRunStride + 1] = 1;
    m_nRunMax[0] = m_nRunMax[1] = 1;
    m_wNextCode = static_cast<WORD>(m_wEnd + 1);
}

void CLzwEncoder::WriteCode(unsigned nCode) {
    m_codes.Put(nCode, m_nCodeWidth);
}

void CLzwEncoder::AddString(unsigned nPrefix, unsigned nPixel) {
    if (m_wNextCode == kTableSize) {
        // Table full: the clear code goes out at the current width (12 bits).
        WriteCode(m_wClear);
        ResetTable();
        m_nCodeWidth = m_nCodeSize + 1;
        return;
    }
    const unsigned nCode = m_wNextCode;
    m_pLookup[nPrefix * 2 + nPixel] = static_cast<WORD>(nCode);
    const unsigned nInfo = m_pRunInfo[nPrefix];
    if (nInfo != 0 && (nInfo & 1) == nPixel) {
        // A run one longer than the longest so far: its prefix was that longest run.
        const unsigned nLen = (nInfo >> 1) + 1;
        m_pRunInfo[nCode] = static_cast<WORD>((nLen << 1) | nPixel);
        m_pRunCode[nPixel * kRunStride + nLen] = static_cast<WORD>(nCode);
        m_nRunMax[nPixel] = static_cast<int>(nLen);
    } else {
        m_pRunInfo[nCode] = 0;
    }
    ++m_wNextCode;
    if (m_wNextCode > (1u << m_nCodeWidth) && m_nCodeWidth < 12) {
        ++m_nCodeWidth;
    }
}

std::size_t CLzwEncoder::Encode(const BYTE* pBits, std::int64_t nPixels, int nRowWidth,
                                int nBitsPerPixel, BYTE* pOut, std::size_t nOutSize) {
    if (nBitsPerPixel != 1) {
        throw std::invalid_argument("CLzwEncoder encodes 1 bit per pixel only");
    }
    m_nCodeSize = 2;
    m_nCodeWidth = m_nCodeSize + 1;
    m_wClear = static_cast<WORD>(1u << m_nCodeSize);
    m_wEnd = static_cast<WORD>(m_wClear + 1);
    m_nRowWidth = nRowWidth;
    m_codes.Start(pOut, nOutSize);
    ResetTable();

    unsigned nPrefix = 0;
    bool bStarted = false;
    if (nPixels > 0 && nRowWidth > 0) {
        const auto nStride = static_cast<std::size_t>(MonoStride(nRowWidth));
        const std::size_t nRowBytes = static_cast<std::size_t>((nRowWidth + 7) / 8);
        if (m_nRowCapacity < nRowBytes + 8) {
            m_pRow = std::make_unique<BYTE[]>(nRowBytes + 8);
            m_nRowCapacity = nRowBytes + 8;
        }
        BYTE* pRow = m_pRow.get();
        const WORD* pLookup = m_pLookup.get();
        const WORD* pRunInfo = m_pRunInfo.get();
        const WORD* pRunCode = m_pRunCode.get();

        std::int64_t nRemaining = nPixels;
        for (std::size_t nRow = 0; nRemaining > 0; ++nRow) {
            const int n = static_cast<int>(std::min<std::int64_t>(nRowWidth, nRemaining));
            const std::size_t nBytes = static_cast<std::size_t>((n + 7) / 8);
            std::memcpy(pRow, pBits + nRow * nStride, nBytes);
            std::memset(pRow + nBytes, 0, 8);
            int x = 0;
            if (!bStarted) {
                nPrefix = pRow[0] >> 7;
                WriteCode(m_wClear);
                bStarted = true;
                x = 1;
            }
            while (x < n) {
                // The next pixels, the current one in the top bit.
                const std::uint64_t nWindow = LoadBigEndian64(pRow + (x >> 3)) << (x & 7);
                const unsigned v = static_cast<unsigned>(nWindow >> 63);
                // Runs are worth a jump only when the next 8 pixels agree; testing that first
                // keeps the branch predictable on noisy pictures.
                const unsigned nNext8 = static_cast<unsigned>(nWindow >> 56);
                if (nNext8 == (v ? 0xFFu : 0x00u)) {
                    const unsigned nInfo = pRunInfo[nPrefix];
                    if (nInfo != 0 && (nInfo & 1) == v) {
                        // The prefix is a run of v: jump as far along the input run as coded
                        // runs go.
                        const int nLen = static_cast<int>(nInfo >> 1);
                        const int nAvail = m_nRunMax[v] - nLen;
                        if (nAvail > 0) {
                            const int r = RunLength(pRow, x, v, std::min(nAvail, n - x));
                            nPrefix = pRunCode[v * kRunStride + static_cast<unsigned>(nLen + r)];
                            x += r;
                            continue;
                        }
                    }
                }
                const unsigned nCode = pLookup[nPrefix * 2 + v];
                if (nCode != kNoCode) {
                    nPrefix = nCode;
                    ++x;
                    continue;
                }
                WriteCode(nPrefix);
                AddString(nPrefix, v);
                nPrefix = v;
                ++x;
            }
            nRemaining -= n;
        }
    } else {
        WriteCode(m_wClear);
    }
    if (bStarted) {
        WriteCode(nPrefix);
        // A decoder adds one more entry on reading that last code and widens its codes when the
        // entry fills the current width: the end code must go out at the width it will read.
        if (m_wNextCode == (1u << m_nCodeWidth) && m_nCodeWidth < 12) {
            ++m_nCodeWidth;
        }
    }
    WriteCode(m_wEnd);
    return m_codes.Finish();
}

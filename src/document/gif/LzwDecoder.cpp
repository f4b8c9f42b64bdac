#include "document/gif/LzwDecoder.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "raster/CBitmap.h"

static_assert(std::endian::native == std::endian::little,
              "the bit reader loads little-endian words");

namespace {

// Room past the window's end for the wide copies below.
constexpr std::size_t kSlack = 32;
// The window's usual size: large enough that making room is rare, small enough for the cache.
constexpr std::size_t kWindow = 256 * 1024;
// The most the window grows to. A table whose strings reach back further than half of it (long
// strings made without a clear code, in pictures of more than a million pixels) lets go of its
// oldest strings, which are then spelled out from their prefixes.
constexpr std::size_t kMaxWindow = 4 * 1024 * 1024;
// A code's length field with this bit: its string is no longer in the window (its position is
// meaningless). Such a length also exceeds every output limit, so that the decoding loop meets
// these codes only on its slow path.
constexpr std::uint32_t kEvicted = 0x80000000u;
// The longest string a code can stand for.
constexpr std::size_t kMaxString = CLzwDecoder::kMaxCodes;

// Copies n bytes from src to dst where dst − src ≥ n; may write up to 31 bytes past dst + n.
inline void CopyString(BYTE* dst, const BYTE* src, std::size_t n) {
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
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return static_cast<BYTE>((v * 0x8040201008040201ULL) >> 56);
}

class CMemoryCodes : public ILzwCodeSource {
  public:
    explicit CMemoryCodes(std::span<const BYTE> codes) : m_codes(codes) {}
    std::span<const BYTE> NextCodes() override { return std::exchange(m_codes, {}); }

  private:
    std::span<const BYTE> m_codes;
};

// Rows of 0 and 1 into the frame pixel layout, dropping whatever does not fit in the buffer.
class CMonoRows : public ILzwRowSink {
  public:
    CMonoRows(BYTE* pOut, std::size_t nStride) : m_pOut(pOut), m_nStride(nStride) {}
    void OnRow(std::int64_t nRow, const BYTE* pSymbols, int nCount) override {
        const std::size_t nOffset = static_cast<std::size_t>(nRow) * m_nStride;
        // The decoder is asked only for pixels whose byte lies inside the buffer.
        PackSymbolRow(pSymbols, nCount, m_pOut + nOffset);
    }

  private:
    BYTE* m_pOut;
    std::size_t m_nStride;
};

class CIndexRows : public ILzwRowSink {
  public:
    explicit CIndexRows(std::vector<BYTE>& out) : m_out(out) {}
    void OnRow(std::int64_t, const BYTE* pSymbols, int nCount) override {
        m_out.insert(m_out.end(), pSymbols, pSymbols + nCount);
    }

  private:
    std::vector<BYTE>& m_out;
};

}  // namespace

void PackSymbolRow(const BYTE* pSymbols, int nCount, BYTE* pRow) {
    const std::size_t n = nCount > 0 ? static_cast<std::size_t>(nCount) : 0;
    std::size_t x = 0;
    for (; x + 8 <= n; x += 8)
        pRow[x / 8] = Pack8(pSymbols + x);
    if (x < n) {
        BYTE bits = 0;
        BYTE mask = 0;
        for (std::size_t i = 0; x + i < n; ++i) {
            bits |= static_cast<BYTE>(pSymbols[x + i] << (7 - i));
            mask |= static_cast<BYTE>(0x80 >> i);
        }
        pRow[x / 8] = static_cast<BYTE>((pRow[x / 8] & ~mask) | bits);
    }
}

CLzwDecoder::CLzwDecoder()
    : m_pString(std::make_unique<std::uint64_t[]>(kMaxCodes)),
      m_pPrefix(std::make_unique<WORD[]>(kMaxCodes)),
      m_pSuffix(std::make_unique<BYTE[]>(kMaxCodes)) {}

CLzwDecoder::~CLzwDecoder() = default;

namespace {

// Window positions: pixels before the window's start were delivered and are needed no more
// (nBase of them); from nRowStart on they wait for their row to complete; from nDictBase (the
// first output after the last clear code) on the table may refer to them, and when the table is
// full only below nFrozenEnd, found when room is made.
struct WindowState {
    std::uint64_t nBase;
    std::size_t nCur, nRowStart, nDictBase, nFrozenEnd, nPrevPos;
    std::int64_t nRow;
};

bool IsEvicted(std::uint64_t nString) {
    return (nString >> 32) & kEvicted;
}

// Moves the window's contents down by nDrop, the output before them delivered and needed no more.
void DropFront(BYTE* pOut, WindowState& w, std::uint64_t* pString, unsigned nFirstEntry,
               unsigned nNext, std::size_t nDrop) {
    if (nDrop == 0)
        return;
    std::memmove(pOut, pOut + nDrop, w.nCur - nDrop);
    for (unsigned c = nFirstEntry; c < nNext; ++c) {
        if (!IsEvicted(pString[c]))
            pString[c] -= nDrop;
    }
    w.nBase += nDrop;
    w.nCur -= nDrop;
    w.nRowStart -= nDrop;
    w.nDictBase = w.nDictBase >= nDrop ? w.nDictBase - nDrop : 0;
    w.nFrozenEnd = w.nFrozenEnd >= nDrop ? w.nFrozenEnd - nDrop : 0;
    w.nPrevPos = w.nPrevPos >= nDrop ? w.nPrevPos - nDrop : 0;
}

// Hands on complete rows and drops what no code can refer to any more; grows the window when
// what must be kept leaves too little room, and once it has its largest size lets go of the
// oldest strings instead (noting each one's last symbol for its spelling out). Kept out of the
// decoding loop, whose state stays in registers.
[[gnu::noinline]] void MakeRoom(std::vector<BYTE>& window, WindowState& w, std::uint64_t* pString,
                                BYTE* pSuffix, unsigned nFirstEntry, unsigned nNext,
                                std::size_t nRowWidth, ILzwRowSink& sink) {
    BYTE* pOut = window.data();
    for (; w.nCur - w.nRowStart >= nRowWidth; w.nRowStart += nRowWidth)
        sink.OnRow(w.nRow++, pOut + w.nRowStart, static_cast<int>(nRowWidth));
    const bool bFull = nNext >= static_cast<unsigned>(CLzwDecoder::kMaxCodes);
    if (bFull) {
        // A full table refers to no output after the end of its longest-reaching string.
        w.nFrozenEnd = w.nDictBase;
        for (unsigned c = nFirstEntry; c < nNext; ++c) {
            if (!IsEvicted(pString[c])) {
                w.nFrozenEnd = std::max<std::size_t>(
                    w.nFrozenEnd, static_cast<std::uint32_t>(pString[c]) + (pString[c] >> 32));
            }
        }
    }
    if (bFull && w.nRowStart >= w.nFrozenEnd) {
        // A full table refers to nothing after nFrozenEnd: the row moves down to it.
        const std::size_t nGap = w.nRowStart - w.nFrozenEnd;
        std::memmove(pOut + w.nFrozenEnd, pOut + w.nRowStart, w.nCur - w.nRowStart);
        w.nBase += nGap;
        w.nRowStart -= nGap;
        w.nCur -= nGap;
        w.nPrevPos = w.nPrevPos >= nGap ? w.nPrevPos - nGap : 0;  // unused while it is full
    }
    DropFront(pOut, w, pString, nFirstEntry, nNext, std::min(w.nRowStart, w.nDictBase));
    const std::size_t nCapacity = window.size() - kSlack;
    if (nCapacity - w.nCur >= nCapacity / 2)
        return;
    if (2 * nCapacity <= kMaxWindow) {
        window.resize(2 * nCapacity + kSlack);
        return;
    }
    // Keeps the last quarter of the window, the row being built and the string coded last (which
    // the next code may extend); the strings that start before go.
    std::size_t nCut = std::min(w.nRowStart, w.nCur - nCapacity / 4);
    if (!bFull)
        nCut = std::min(nCut, w.nPrevPos);
    for (unsigned c = nFirstEntry; c < nNext; ++c) {
        const std::uint64_t s = pString[c];
        const auto nPos = static_cast<std::uint32_t>(s);
        if (!IsEvicted(s) && nPos < nCut) {
            const auto nLen = static_cast<std::uint32_t>(s >> 32);
            pSuffix[c] = pOut[nPos + nLen - 1];
            pString[c] = std::uint64_t{nLen | kEvicted} << 32;
        }
    }
    w.nDictBase = std::max(w.nDictBase, nCut);
    DropFront(pOut, w, pString, nFirstEntry, nNext, nCut);
}

// Spells out into pDst the string of nCode, which left the window: last symbols back along the
// prefixes to a string still in the window or a root. nLen is its length.
void SpellOut(BYTE* pDst, unsigned nCode, std::size_t nLen, const BYTE* pOut,
              const std::uint64_t* pString, const WORD* pPrefix, const BYTE* pSuffix,
              unsigned nClear) {
    BYTE* p = pDst + nLen;
    unsigned c = nCode;
    while (c >= nClear && IsEvicted(pString[c])) {
        *--p = pSuffix[c];
        c = pPrefix[c];
    }
    if (c < nClear) {
        *--p = static_cast<BYTE>(c);
    } else {
        const std::size_t n = static_cast<std::size_t>(p - pDst);
        std::memcpy(pDst, pOut + static_cast<std::uint32_t>(pString[c]), n);
    }
}

}  // namespace

LzwResult CLzwDecoder::DecodeRows(ILzwCodeSource& source, const Layout& layout, ILzwRowSink& sink) {
    m_used = {};
    m_nPixels = 0;
    if (layout.nCodeSize < 2 || layout.nCodeSize > 11) {
        m_result = LzwResult::InvalidCode;
        return m_result;
    }
    if (layout.nRowWidth <= 0) {
        m_result = LzwResult::OutputFull;
        return m_result;
    }
    const std::size_t nRowWidth = static_cast<std::size_t>(layout.nRowWidth);
    const std::uint64_t nMaxPixels = layout.nMaxPixels;
    const std::size_t nWanted = std::max(kWindow, 2 * nRowWidth + 2 * kMaxString);
    if (m_window.size() < nWanted + kSlack)
        m_window.resize(nWanted + kSlack);
    BYTE* pOut = m_window.data();

    // Locals, not members: the byte stores below could alias members and force reloads.
    const int nCodeSize = layout.nCodeSize;
    const unsigned nClear = 1u << nCodeSize;
    const unsigned nEnd = nClear + 1;
    const unsigned nSymbolLimit =
        static_cast<unsigned>(std::clamp(layout.nSymbols, 0, static_cast<int>(nClear)));
    const unsigned nExtra =
        layout.nExtraSymbol >= 0 && layout.nExtraSymbol < static_cast<int>(nClear)
            ? static_cast<unsigned>(layout.nExtraSymbol)
            : nClear;  // never a root: no extra symbol
    std::array<std::uint64_t, 32> used{};

    std::uint64_t acc = 0;  // input bits not yet consumed, lowest first
    int nBits = 0;
    const BYTE* pIn = nullptr;
    const BYTE* pInEnd = nullptr;
    bool bInputDone = false;

    WindowState w{0, 0, 0, 0, 0, 0, 0};
    std::size_t nCur = 0;
    std::size_t nDictBase = 0;
    auto limit = [](std::size_t nCapacity, std::uint64_t nLeft) {
        return static_cast<std::size_t>(std::min<std::uint64_t>(nCapacity, nLeft));
    };
    std::size_t nLimit = limit(m_window.size() - kSlack, nMaxPixels);
    bool bWindowBound = nLimit < nMaxPixels;

    bool bPrev = false;
    std::size_t nPrevPos = 0;
    std::uint32_t nPrevLen = 0;
    unsigned nNext = nEnd + 1;
    int nWidth = nCodeSize + 1;
    std::uint64_t nMask = (1u << nWidth) - 1;
    std::uint64_t* const pString = m_pString.get();
    WORD* const pPrefix = m_pPrefix.get();
    BYTE* const pSuffix = m_pSuffix.get();
    unsigned nPrevCode = 0;
    // When the output reaches the window's end: hands the finished rows on, keeps what the table
    // can still refer to, and takes up the decode with the window's new limits.
    auto MakeRoomInWindow = [&] {
        w.nCur = nCur, w.nDictBase = nDictBase;
        w.nPrevPos = nPrevPos;
        MakeRoom(m_window, w, pString, pSuffix, nEnd + 1, nNext, nRowWidth, sink);
        nCur = w.nCur, nDictBase = w.nDictBase;
        nPrevPos = w.nPrevPos;
        pOut = m_window.data();
        nLimit = limit(m_window.size() - kSlack, nMaxPixels - w.nBase);
        bWindowBound = nLimit < nMaxPixels - w.nBase;
    };

    for (;;) {
        if (nBits < nWidth) {
            if (pInEnd - pIn >= 8) {
                std::uint64_t v;
                std::memcpy(&v, pIn, 8);
                acc |= v << nBits;
                const int nTake = (63 - nBits) >> 3;
                pIn += nTake;
                nBits += nTake * 8;
            } else {
                while (nBits <= 56) {
                    if (pIn == pInEnd) {
                        if (bInputDone)
                            break;
                        const std::span<const BYTE> piece = source.NextCodes();
                        if (piece.empty()) {
                            bInputDone = true;
                            break;
                        }
                        pIn = piece.data();
                        pInEnd = pIn + piece.size();
                        if (nBits < nWidth && pInEnd - pIn >= 8)
                            break;  // the wide load above takes it from here
                        continue;
                    }
                    acc |= static_cast<std::uint64_t>(*pIn++) << nBits;
                    nBits += 8;
                }
                if (nBits < nWidth) {
                    if (pInEnd - pIn >= 8)
                        continue;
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
            nLen = static_cast<std::uint32_t>(pString[nCode] >> 32);
            if (nCur + nLen > nLimit) [[unlikely]] {
                if (nCur + (nLen & ~kEvicted) > nLimit && bWindowBound)
                    MakeRoomInWindow();
                nLen = static_cast<std::uint32_t>(pString[nCode] >> 32);
                const bool bEvicted = nLen & kEvicted;
                nLen &= ~kEvicted;
                const BYTE* pFrom = pOut + static_cast<std::uint32_t>(pString[nCode]);
                if (bEvicted) {
                    SpellOut(m_spelled.data(), nCode, nLen, pOut, pString, pPrefix, pSuffix,
                             nClear);
                    pFrom = m_spelled.data();
                }
                if (nCur + nLen > nLimit) {
                    // The last pixel asked for: the string is cut there.
                    std::memcpy(pOut + nCur, pFrom, nLimit - nCur);
                    nCur = nLimit;
                    m_result = LzwResult::OutputFull;
                    break;
                }
                CopyString(pOut + nCur, pFrom, nLen);
            } else {
                CopyString(pOut + nCur, pOut + static_cast<std::uint32_t>(pString[nCode]), nLen);
            }
        } else if (nCode < nClear) {
            if (nCode >= nSymbolLimit && nCode != nExtra) {
                m_result = LzwResult::InvalidCode;
                break;
            }
            if (nCur >= nLimit) [[unlikely]] {
                if (bWindowBound)
                    MakeRoomInWindow();
                if (nCur >= nLimit) {
                    m_result = LzwResult::OutputFull;
                    break;
                }
            }
            pOut[nCur] = static_cast<BYTE>(nCode);
            used[nCode >> 6] |= std::uint64_t{1} << (nCode & 63);
            nLen = 1;
        } else if (nCode == nClear) {
            nNext = nEnd + 1;
            nWidth = nCodeSize + 1;
            nMask = (1u << nWidth) - 1;
            bPrev = false;
            nDictBase = nCur;
            continue;
        } else if (nCode == nEnd) {
            m_result = LzwResult::EndCode;
            break;
        } else if (nCode == nNext && bPrev) {
            // The string being defined: the previous string and its own first symbol.
            nLen = nPrevLen + 1;
            if (nCur + nLen > nLimit) [[unlikely]] {
                if (bWindowBound)
                    MakeRoomInWindow();
                if (nCur + nLen > nLimit) {
                    const std::size_t n = nLimit - nCur;
                    std::memcpy(pOut + nCur, pOut + nPrevPos, std::min<std::size_t>(n, nPrevLen));
                    if (n > nPrevLen)
                        pOut[nCur + nPrevLen] = pOut[nPrevPos];
                    nCur = nLimit;
                    m_result = LzwResult::OutputFull;
                    break;
                }
            }
            CopyString(pOut + nCur, pOut + nPrevPos, nPrevLen);
            pOut[nCur + nPrevLen] = pOut[nPrevPos];
        } else {
            m_result = LzwResult::InvalidCode;
            break;
        }

        if (bPrev && nNext < static_cast<unsigned>(kMaxCodes)) {
            // The previous string followed by this string's first symbol, which is where the
            // previous string was output.
            pString[nNext] = std::uint64_t{nPrevLen + 1} << 32 | nPrevPos;
            pPrefix[nNext] = static_cast<WORD>(nPrevCode);
            ++nNext;
        }
        bPrev = true;
        nPrevCode = nCode;
        nPrevPos = nCur;
        nPrevLen = nLen;
        nCur += nLen;
        if (nNext == (1u << nWidth) && nWidth < 12) {
            ++nWidth;
            nMask = (1u << nWidth) - 1;
        }
    }
    for (; nCur - w.nRowStart >= nRowWidth; w.nRowStart += nRowWidth)
        sink.OnRow(w.nRow++, pOut + w.nRowStart, static_cast<int>(nRowWidth));
    if (nCur > w.nRowStart)
        sink.OnRow(w.nRow, pOut + w.nRowStart, static_cast<int>(nCur - w.nRowStart));
    m_used = used;
    m_nPixels = w.nBase + nCur;
    return m_result;
}

std::span<const BYTE> CLzwDecoder::DecodeIndices(const BYTE* pCodes, std::size_t nCodes,
                                                 int nCodeSize, int nSymbols,
                                                 std::uint64_t nMaxPixels) {
    m_indices.clear();
    CMemoryCodes codes({pCodes, nCodes});
    CIndexRows rows(m_indices);
    DecodeRows(codes, {nCodeSize, nSymbols, -1, 4096, nMaxPixels}, rows);
    return m_indices;
}

LzwResult CLzwDecoder::Decode(const BYTE* pCodes, std::size_t nCodes, int nRowWidth,
                              int nBitsPerPixel, BYTE* pOut, std::size_t nOutSize) {
    if (nRowWidth <= 0) {
        m_result = LzwResult::OutputFull;
        return m_result;
    }
    const int nCodeSize = nBitsPerPixel < 2 ? 2 : nBitsPerPixel;
    const std::size_t nWidth = static_cast<std::size_t>(nRowWidth);
    const auto nStride = static_cast<std::size_t>(MonoStride(nRowWidth));
    // Pixels whose byte lies inside the buffer: whole rows, then the start of one more.
    const std::uint64_t nMaxPixels =
        static_cast<std::uint64_t>(nOutSize / nStride) * nWidth +
        std::min<std::uint64_t>(nWidth, static_cast<std::uint64_t>(nOutSize % nStride) * 8);
    CMemoryCodes codes({pCodes, nCodes});
    CMonoRows rows(pOut, nStride);
    return DecodeRows(codes, {nCodeSize, 2, -1, nRowWidth, nMaxPixels}, rows);
}

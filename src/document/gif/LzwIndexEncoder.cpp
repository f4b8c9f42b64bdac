#include "document/gif/LzwIndexEncoder.h"

#include <algorithm>
#include <cstdint>

#include "document/gif/GifFrameDiff.h"

namespace {

constexpr unsigned kTableSize = 4096;
constexpr unsigned kClear = 4;
constexpr unsigned kEnd = 5;
constexpr WORD kNoCode = 0xFFFF;
// Table nodes a search for the longest string may visit past its first branch.
constexpr int kSearchBudget = 256;

}  // namespace

CLzwIndexEncoder::CLzwIndexEncoder() : m_pLookup(std::make_unique<WORD[]>(kTableSize * 4)) {}

CLzwIndexEncoder::~CLzwIndexEncoder() = default;

void CLzwIndexEncoder::ResetTable() {
    std::fill_n(m_pLookup.get(), kTableSize * 4, kNoCode);
    m_nNextCode = kEnd + 1;
    m_nCodeWidth = 3;
}

void CLzwIndexEncoder::WriteCode(unsigned nCode) {
    m_codes.Put(nCode, m_nCodeWidth);
}

// Adds the string nPrefix + nIndex, or clears a full table.
void CLzwIndexEncoder::AddString(unsigned nPrefix, unsigned nIndex) {
    if (m_nNextCode == kTableSize) {
        // The clear code goes out at the current width (12 bits).
        WriteCode(kClear);
        ResetTable();
        return;
    }
    m_pLookup[nPrefix * 4 + nIndex] = static_cast<WORD>(m_nNextCode++);
    if (m_nNextCode > (1u << m_nCodeWidth) && m_nCodeWidth < 12) {
        ++m_nCodeWidth;
    }
}

CLzwIndexEncoder::Match CLzwIndexEncoder::LongestMatch(std::size_t nPos, unsigned nFirst) const {
    // Depth first over the strings the pixels from nPos may be read as; an unchanged pixel
    // may be read either way, so the search branches where both strings are in the table.
    struct Step {
        unsigned nCode;
        std::size_t nLength;
    };
    Step stack[64];
    int nStack = 0;
    Match best{nFirst, 1};
    int nBudget = kSearchBudget;
    stack[nStack++] = {nFirst, 1};
    const WORD* pLookup = m_pLookup.get();
    while (nStack > 0) {
        Step s = stack[--nStack];
        for (;;) {
            if (s.nLength > best.nLength) {
                best = {s.nCode, s.nLength};
            }
            const std::size_t i = nPos + s.nLength;
            if (i >= m_nPixels) {
                break;
            }
            const BYTE p = m_pPixels[i];
            const unsigned nOwn = pLookup[s.nCode * 4 + (p & 3u)];
            if (!(p & kGifUnchangedPixel)) {
                if (nOwn == kNoCode) {
                    break;
                }
                s = {nOwn, s.nLength + 1};
                continue;
            }
            const unsigned nTrans = pLookup[s.nCode * 4 + kTransparent];
            if (nOwn != kNoCode && nTrans != kNoCode) {
                if (nBudget > 0 && nStack < 64) {
                    --nBudget;
                    stack[nStack++] = {nOwn, s.nLength + 1};
                }
                s = {nTrans, s.nLength + 1};
            } else if (nOwn != kNoCode || nTrans != kNoCode) {
                s = {nOwn != kNoCode ? nOwn : nTrans, s.nLength + 1};
            } else {
                break;
            }
        }
    }
    return best;
}

unsigned CLzwIndexEncoder::ChooseFirst(std::size_t nPos, GifUnchanged how) const {
    const BYTE p = m_pPixels[nPos];
    if (!(p & kGifUnchangedPixel) || how == GifUnchanged::Transparent) {
        return p & kGifUnchangedPixel ? kTransparent : p & 3u;
    }
    const std::size_t nOwn = LongestMatch(nPos, p & 3u).nLength;
    return LongestMatch(nPos, kTransparent).nLength >= nOwn ? kTransparent : p & 3u;
}

void CLzwIndexEncoder::Encode(const BYTE* pPixels, std::size_t n, GifUnchanged how,
                              std::vector<BYTE>& out) {
    // Every code stands for at least one pixel and takes at most 12 bits; clear codes come at
    // most once per 4090 codes.
    out.resize((n + n / 4000 + 4) * 12 / 8 + 2);
    m_codes.Start(out.data(), out.size());
    m_nPixels = n;
    // Transparent: pixels are read one way only, so the search never branches.
    std::vector<BYTE>& pixels = m_fixed;
    if (how == GifUnchanged::Transparent) {
        pixels.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            pixels[i] = pPixels[i] & kGifUnchangedPixel ? kTransparent : pPixels[i];
        }
        m_pPixels = pixels.data();
    } else if (how == GifUnchanged::Runs) {
        // An unchanged pixel continues the run before it: its own value when that is the
        // run's, else transparent.
        pixels.resize(n);
        BYTE nLast = kTransparent;
        for (std::size_t i = 0; i < n; ++i) {
            const BYTE p = pPixels[i];
            nLast = !(p & kGifUnchangedPixel) || (p & 3u) == nLast ? static_cast<BYTE>(p & 3u)
                                                                   : kTransparent;
            pixels[i] = nLast;
        }
        m_pPixels = pixels.data();
        how = GifUnchanged::Transparent;
    } else if (how == GifUnchanged::Detail || how == GifUnchanged::LongDetail) {
        // A stretch of unchanged pixels (in coding order, across row ends) that holds both
        // values becomes one transparent run; a plain one keeps its value and so joins the
        // changed pixels around it.
        const std::size_t nMinLength = how == GifUnchanged::LongDetail ? 16 : 1;
        pixels.resize(n);
        for (std::size_t i = 0; i < n;) {
            if (!(pPixels[i] & kGifUnchangedPixel)) {
                pixels[i] = pPixels[i];
                ++i;
                continue;
            }
            std::size_t j = i;
            BYTE nSeen = 0;
            for (; j < n && (pPixels[j] & kGifUnchangedPixel); ++j) {
                nSeen |= static_cast<BYTE>(1u << (pPixels[j] & 1u));
            }
            const bool bClear = nSeen == 3 && j - i >= nMinLength;
            for (; i < j; ++i) {
                pixels[i] = bClear ? kTransparent : static_cast<BYTE>(pPixels[i] & 3u);
            }
        }
        m_pPixels = pixels.data();
        how = GifUnchanged::Transparent;
    } else {
        m_pPixels = pPixels;
    }
    ResetTable();
    WriteCode(kClear);
    if (n > 0) {
        Match cur = LongestMatch(0, ChooseFirst(0, how));
        std::size_t nPos = cur.nLength;
        while (nPos < n) {
            // The decoder adds the string coded last plus the first index of the next: that
            // index is fixed before the table grows, then the string is searched with the
            // new entry in the table (or the table cleared).
            const unsigned nFirst = ChooseFirst(nPos, how);
            WriteCode(cur.nCode);
            AddString(cur.nCode, nFirst);
            cur = LongestMatch(nPos, nFirst);
            nPos += cur.nLength;
        }
        WriteCode(cur.nCode);
        // A decoder adds one more entry on reading that last code and widens its codes when the
        // entry fills the current width: the end code must go out at the width it will read.
        if (m_nNextCode == (1u << m_nCodeWidth) && m_nCodeWidth < 12) {
            ++m_nCodeWidth;
        }
    }
    WriteCode(kEnd);
    out.resize(m_codes.Finish());
}

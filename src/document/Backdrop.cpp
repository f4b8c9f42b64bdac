/*
 * Combines frames with the backdrop in a 1-bit layout where a set bit is white: an AND keeps the
 * black of both, and an OR with an inverted mask turns pixels white. The output path composites
 * into a caller's buffer and leaves the animation as it is. Merging and lifting rewrite the frames
 * themselves and then replace or drop the document's backdrop.
 */
#include "document/Backdrop.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

#include "document/KalvettoDoc.h"

void CompositeBackdrop(const BYTE* pFrame, const BYTE* pBackdrop, BYTE* pOut, std::size_t nBytes) {
    // A machine word at a time: this runs for every frame of every export and every playback.
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= nBytes; i += sizeof(std::uint64_t)) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
        // memcpy() allows unaligned pointers. Both words are read before one is stored, which lets
        // pOut be pFrame. With nBytes 20, two words cover 16 bytes and the loop below does the
        // other 4.
        std::memcpy(&a, pFrame + i, sizeof a);
        std::memcpy(&b, pBackdrop + i, sizeof b);
        a &= b;
        std::memcpy(pOut + i, &a, sizeof a);
    }
    for (; i < nBytes; ++i)
        pOut[i] = static_cast<BYTE>(pFrame[i] & pBackdrop[i]);
}

const BYTE* GetOutputFrameBits(const CKalvettoDoc& doc, int nFrame, BackdropUse use,
                               std::vector<BYTE>& scratch) {
    if (nFrame < 0 || nFrame >= doc.GetFrameCount())
        return nullptr;
    const std::size_t nFrameBytes = static_cast<std::size_t>(doc.GetFrameByteSize());
    const CFrame* pBackdrop = use == BackdropUse::Include ? doc.GetBackdrop() : nullptr;
    const BYTE* pBits =
        GetFrameBitsAtSize(*doc.GetFrames()[static_cast<std::size_t>(nFrame)], nFrameBytes, scratch);
    if (pBackdrop == nullptr)
        return pBits;
    // When pBits is scratch, it already has nFrameBytes bytes and holds the padded frame, so it is
    // composited in place.
    if (pBits != scratch.data())
        scratch.resize(nFrameBytes);
    CompositeBackdrop(pBits, pBackdrop->m_bitmap.GetBits(), scratch.data(), nFrameBytes);
    return scratch.data();
}

void MergeBackdropIntoFrames(CKalvettoDoc& doc) {
    const CFrame* pBackdrop = std::as_const(doc).GetBackdrop();
    if (pBackdrop == nullptr)
        return;
    const BYTE* pBack = pBackdrop->m_bitmap.GetBits();
    const std::size_t nBytes = pBackdrop->m_bitmap.GetByteSize();
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        CBitmap& bm = *doc.GetFrameBitmap(i);
        if (bm.GetByteSize() == nBytes)
            CompositeBackdrop(bm.GetBits(), pBack, bm.GetBits(), nBytes);
    }
    // Goes last, because pBack points into the backdrop's own bits.
    doc.SetBackdrop(nullptr);
}

bool LiftBackdropFromFrames(CKalvettoDoc& doc) {
    const std::size_t nBytes = static_cast<std::size_t>(doc.GetFrameByteSize());
    if (doc.GetFrames().empty())
        return false;
    // anyWhite: 0 where every frame is black.
    std::vector<BYTE> anyWhite(nBytes, BYTE{0});
    for (const auto& pFrame : doc.GetFrames()) {
        const CBitmap& bm = pFrame->m_bitmap;
        // Two shapes can share a byte count, so the width is compared too. No frame has been
        // changed yet when this returns.
        if (bm.GetByteSize() != nBytes || bm.GetWidth() != doc.GetFrameSize().cx)
            return false;
        const BYTE* pBits = bm.GetBits();
        for (std::size_t i = 0; i < nBytes; ++i)
            anyWhite[i] = static_cast<BYTE>(anyWhite[i] | pBits[i]);
    }
    // Row padding counts as white, so that it never joins the backdrop.
    const CSize size = doc.GetFrameSize();
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(size.cx));
    const int nUsedBits = size.cx % 8;
    const std::size_t nUsedBytes = static_cast<std::size_t>(size.cx + 7) / 8;
    for (int y = 0; y < size.cy; ++y) {
        BYTE* pRow = anyWhite.data() + static_cast<std::size_t>(y) * nStride;
        // Width 10 uses 2 bits of its second byte, so 0x3F is set there; the loop below fills the
        // whole padding bytes.
        if (nUsedBits != 0)
            pRow[nUsedBytes - 1] = static_cast<BYTE>(pRow[nUsedBytes - 1] | (0xFF >> nUsedBits));
        for (std::size_t i = nUsedBytes; i < nStride; ++i)
            pRow[i] = 0xFF;
    }
    bool bAny = false;
    for (const BYTE b : anyWhite)
        bAny = bAny || b != 0xFF;
    if (!bAny)
        return false;
    // With frame bytes 0x0F and 0x3F, anyWhite is 0x3F and its inverse 0xC0: the frames become
    // 0xCF and 0xFF, a white backdrop becomes 0x3F, and 0xCF AND 0x3F shows 0x0F again.
    for (int f = 0; f < doc.GetFrameCount(); ++f) {
        BYTE* pBits = doc.GetFrameBitmap(f)->GetBits();
        for (std::size_t i = 0; i < nBytes; ++i)
            pBits[i] = static_cast<BYTE>(pBits[i] | static_cast<BYTE>(~anyWhite[i]));
    }
    auto pBackdrop = std::make_unique<CFrame>(size.cx, size.cy);
    if (const CFrame* pOld = std::as_const(doc).GetBackdrop())
        std::memcpy(pBackdrop->m_bitmap.GetBits(), pOld->m_bitmap.GetBits(), nBytes);
    CompositeBackdrop(pBackdrop->m_bitmap.GetBits(), anyWhite.data(), pBackdrop->m_bitmap.GetBits(),
                      nBytes);
    doc.SetBackdrop(std::move(pBackdrop));
    return true;
}

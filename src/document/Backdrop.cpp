#include "document/Backdrop.h"

#include <cstdint>
#include <cstring>

#include "document/KalvettoDoc.h"

void CompositeBackdrop(const BYTE* pFrame, const BYTE* pBackdrop, BYTE* pOut, std::size_t nBytes) {
    // A machine word at a time: this runs for every frame of every export and every playback.
    std::size_t i = 0;
    for (; i + sizeof(std::uint64_t) <= nBytes; i += sizeof(std::uint64_t)) {
        std::uint64_t a = 0;
        std::uint64_t b = 0;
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
    const CBitmap& bm = doc.GetFrames()[static_cast<std::size_t>(nFrame)]->m_bitmap;
    const CFrame* pBackdrop = use == BackdropUse::Include ? doc.GetBackdrop() : nullptr;
    const bool bOwnSize = bm.GetByteSize() == nFrameBytes && bm.GetWidth() == doc.GetFrameSize().cx;
    if (bOwnSize && pBackdrop == nullptr)
        return bm.GetBits();
    // A frame of another size (never made by the editor) is copied into a white frame of the
    // animation's size first.
    const BYTE* pBits = bm.GetBits();
    if (!bOwnSize) {
        scratch.assign(nFrameBytes, BYTE{0xFF});
        bm.GetBitmapBits(static_cast<DWORD>(nFrameBytes), scratch.data());
        pBits = scratch.data();
    } else {
        scratch.resize(nFrameBytes);
    }
    if (pBackdrop != nullptr)
        CompositeBackdrop(pBits, pBackdrop->m_bitmap.GetBits(), scratch.data(), nFrameBytes);
    return scratch.data();
}

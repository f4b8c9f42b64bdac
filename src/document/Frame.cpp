#include "document/Frame.h"

#include <atomic>
#include <cstring>
#include <new>
#include <stdexcept>
#include <vector>

namespace {
std::atomic<std::uint64_t> g_nNextFrameId{1};
}

CFrame::CFrame(int cx, int cy, const BYTE* pBits) : m_nId(g_nNextFrameId.fetch_add(1)) {
    if (cx < 1 || cy < 1 || cx > CBitmap::kMaxDimension || cy > CBitmap::kMaxDimension) {
        throw std::invalid_argument("frame size out of range");
    }
    if (!m_bitmap.CreateBitmap(cx, cy, 1, 1, pBits))
        throw std::bad_alloc();
    if (pBits == nullptr) {
        // White in place: a temporary white copy would double a large frame's peak.
        std::memset(m_bitmap.GetBits(), 0xFF, static_cast<std::size_t>(GetFrameByteSize({cx, cy})));
    }
    if (!m_dc.CreateCompatibleDC(nullptr))
        throw std::bad_alloc();
    m_dc.SelectObject(&m_bitmap);
    m_nFrameTime = 0;
}

const BYTE* GetFrameBitsAtSize(const CFrame& frame, std::size_t nFrameBytes,
                               std::vector<BYTE>& scratch) {
    const CBitmap& bm = frame.m_bitmap;
    if (bm.GetByteSize() == nFrameBytes)
        return bm.GetBits();
    scratch.assign(nFrameBytes, BYTE{0xFF});
    bm.GetBitmapBits(static_cast<DWORD>(nFrameBytes), scratch.data());
    return scratch.data();
}

#include "document/Frame.h"

#include <atomic>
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
    std::vector<BYTE> white;
    if (pBits == nullptr) {
        white.assign(static_cast<std::size_t>(GetFrameByteSize({cx, cy})), 0xFF);
        pBits = white.data();
    }
    if (!m_bitmap.CreateBitmap(cx, cy, 1, 1, pBits))
        throw std::bad_alloc();
    if (!m_dc.CreateCompatibleDC(nullptr))
        throw std::bad_alloc();
    m_dc.SelectObject(&m_bitmap);
    m_nFrameTime = 0;
}

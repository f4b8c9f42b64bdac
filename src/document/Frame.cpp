#include "document/Frame.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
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

std::shared_ptr<const BitmapData> CFrame::ShareBits(std::shared_ptr<const CFrameLease> pLease) const {
    m_pLease = std::move(pLease);
    return m_bitmap.Data();
}

void CFrame::PrepareToWrite() {
    if (!m_pLease)
        return;
    if (!m_pLease->IsReleased()) {
        const std::shared_ptr<const BitmapData> pShared = m_bitmap.Data();
        bool bOwn = false;
        try {
            bOwn = m_bitmap.CreateBitmap(pShared->width, pShared->height, 1, 1,
                                         pShared->mono.data());
        } catch (const std::bad_alloc&) {
            bOwn = false;
        }
        if (bOwn) {
            m_dc.SelectObject(&m_bitmap);
        } else {
            // No memory for bits of its own: the reader finishes within one write of the copy.
            while (!m_pLease->IsReleased())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    m_pLease.reset();
}

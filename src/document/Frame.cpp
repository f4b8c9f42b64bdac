/*
 * Keeps a frame's 1-bit bitmap selected in its own device context and lets a reader share the bits
 * without copying them. ShareBits() records the reader's lease; PrepareToWrite() has to run before
 * the pixels change, and tries to give the frame its own copy while that lease is open. The lease
 * adds up the bytes left to readers and takes them off the memory account on release.
 */
#include "document/Frame.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

#include "document/MemoryBudget.h"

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

// The result points into bits or scratch, so it lasts only while they stay unchanged. A shorter
// bitmap is padded with white and a longer one cut: 100 bytes asked for as 128 end in 28 bytes of
// 0xFF.
const BYTE* GetFrameBitsAtSize(const BitmapData& bits, std::size_t nFrameBytes,
                               std::vector<BYTE>& scratch) {
    if (bits.ByteSize() == nFrameBytes)
        return bits.mono.data();
    scratch.assign(nFrameBytes, BYTE{0xFF});
    std::memcpy(scratch.data(), bits.mono.data(), std::min(nFrameBytes, bits.ByteSize()));
    return scratch.data();
}

const BYTE* GetFrameBitsAtSize(const CFrame& frame, std::size_t nFrameBytes,
                               std::vector<BYTE>& scratch) {
    return GetFrameBitsAtSize(*frame.m_bitmap.Data(), nFrameBytes, scratch);
}

CFrame::~CFrame() {
    // Bits that a reader still holds outlive this frame, so they are counted on the lease.
    if (m_pLease && m_bitmap.Data().use_count() > 1)
        m_pLease->AddCopied(m_bitmap.GetByteSize());
}

void CFrameLease::Release() {
    // Only the first call gets the total; a later one finds kReleased and subtracts nothing.
    const std::uint64_t nCopied = m_nCopied.exchange(kReleased, std::memory_order_acq_rel);
    if (nCopied != kReleased)
        AddMemoryHeldBeside(-static_cast<std::int64_t>(nCopied));
}

void CFrameLease::AddCopied(std::uint64_t nBytes) const {
    std::uint64_t nCopied = m_nCopied.load(std::memory_order_acquire);
    while (nCopied != kReleased) {
        // A failed exchange reloads nCopied and the loop tries again. After the release nothing is
        // added, since nothing would take it off.
        if (m_nCopied.compare_exchange_weak(nCopied, nCopied + nBytes,
                                            std::memory_order_acq_rel)) {
            AddMemoryHeldBeside(static_cast<std::int64_t>(nBytes));
            return;
        }
    }
}

std::shared_ptr<const BitmapData> CFrame::ShareBits(std::shared_ptr<const CFrameLease> pLease) const {
    m_pLease = std::move(pLease);
    return m_bitmap.Data();
}

void CFrame::PrepareToWrite() {
    if (!m_pLease)
        return;
    if (!m_pLease->IsReleased()) {
        // Keeps the old bits alive while CreateBitmap() copies from them.
        const std::shared_ptr<const BitmapData> pShared = m_bitmap.Data();
        bool bOwn = false;
        try {
            bOwn = m_bitmap.CreateBitmap(pShared->width, pShared->height, 1, 1,
                                         pShared->mono.data());
        } catch (const std::bad_alloc&) {
            bOwn = false;
        }
        if (bOwn) {
            // Drawing through the context must reach the new bits, not the reader's.
            m_dc.SelectObject(&m_bitmap);
            m_pLease->AddCopied(pShared->ByteSize());
        } else {
            // No memory for bits of its own: the reader finishes within one write of the copy.
            while (!m_pLease->IsReleased())
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    m_pLease.reset();
}

#pragma once
// One frame of the animation: a monochrome bitmap, a memory surface with it selected (all
// drawing on the frame goes through the surface), and the frame's own time exposure.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/CDC.h"
#include "raster/Types.h"

// Bytes of a frame in the frame pixel layout: stride 2 × ceil(width / 16), times the height,
// at full integer width (a 1024 × 1024 frame has 131072 bytes).
constexpr std::uint64_t GetFrameByteSize(CSize sizeFrame) {
    const std::uint64_t cx = sizeFrame.cx > 0 ? static_cast<std::uint64_t>(sizeFrame.cx) : 0;
    const std::uint64_t cy = sizeFrame.cy > 0 ? static_cast<std::uint64_t>(sizeFrame.cy) : 0;
    return static_cast<std::uint64_t>(MonoStride(static_cast<long long>(cx))) * cy;
}

// A reader on another thread (the recovery copy's writer) holds frames' bits without copying
// them; the lease says when it has finished with them. A frame changed meanwhile takes bits of
// its own, and the old ones it leaves to the reader count in the memory budget
// (GetMemoryHeldBeside) until the lease ends.
class CFrameLease {
  public:
    CFrameLease() = default;
    CFrameLease(const CFrameLease&) = delete;
    CFrameLease& operator=(const CFrameLease&) = delete;
    ~CFrameLease() { Release(); }

    void Release();
    bool IsReleased() const { return m_nCopied.load(std::memory_order_acquire) == kReleased; }
    // A frame took bits of its own and left nBytes to the reader; nothing once released.
    void AddCopied(std::uint64_t nBytes) const;

  private:
    static constexpr std::uint64_t kReleased = UINT64_MAX;
    // The bytes left to the reader so far, or kReleased: one word, so that a copy counted
    // while the reader releases is counted exactly once.
    mutable std::atomic<std::uint64_t> m_nCopied{0};
};

class CFrame {
  public:
    // A white frame of cx × cy pixels, or one holding pBits (frame pixel layout, the frame byte
    // size of cx × cy). Throws std::invalid_argument for a size the raster layer cannot hold and
    // std::bad_alloc when memory runs out.
    CFrame(int cx, int cy, const BYTE* pBits = nullptr);
    CFrame(const CFrame&) = delete;
    CFrame& operator=(const CFrame&) = delete;
    // Members go in reverse order: the surface is released before its bitmap. Bits that a
    // reader still holds are left to it, and counted as a copy's.
    ~CFrame();

    CSize GetSize() const { return {m_bitmap.GetWidth(), m_bitmap.GetHeight()}; }

    // The bits as they are now, shared with a reader until lease is released: copy-on-write,
    // so that a copy of a whole animation costs no second animation and no stall.
    std::shared_ptr<const BitmapData> ShareBits(std::shared_ptr<const CFrameLease> pLease) const;
    // Called before every access that may change the bits: while a reader still holds them,
    // the frame takes bits of its own first (or, when memory for them runs out, waits for the
    // reader to finish).
    void PrepareToWrite();

    CBitmap m_bitmap;
    CDC m_dc;
    int m_nFrameTime = 0;  // 0: the animation's default time applies
    // Unique for the run, never reused: what caches of a frame's picture are keyed by, since an
    // address may come back for another frame.
    const std::uint64_t m_nId;

  private:
    // Sharing is bookkeeping, not a change of the picture: a const frame can be shared.
    mutable std::shared_ptr<const CFrameLease> m_pLease;
};

// The frame's bits at nFrameBytes, the animation's frame byte size: in place, or for a frame of
// another size (never made by the editor) copied into white bits of that size held in scratch.
const BYTE* GetFrameBitsAtSize(const CFrame& frame, std::size_t nFrameBytes,
                               std::vector<BYTE>& scratch);
// The same for bits shared out of a frame.
const BYTE* GetFrameBitsAtSize(const BitmapData& bits, std::size_t nFrameBytes,
                               std::vector<BYTE>& scratch);

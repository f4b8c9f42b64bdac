#pragma once
// A frame's own time exposure (the Duration field) or the animation's default time (Animation
// properties) from one value to another. The frame is named by its identity, so the step finds
// it wherever it has moved.

#include <cstdint>

#include "view/history/HistoryChange.h"

class CTimeChange final : public CHistoryChange {
  public:
    // nFrameId 0: the default time.
    CTimeChange(std::uint64_t nFrameId, int nBefore, int nAfter)
        : m_nFrameId(nFrameId), m_nBefore(nBefore), m_nAfter(nAfter) {}

    bool Apply(CKalvettoDoc& doc, Side side) override;
    int CurrentFrame(const CKalvettoDoc& doc, Side side) const override;
    std::size_t Bytes() const override { return sizeof(*this); }
    bool MovesFrames() const override { return false; }

    std::uint64_t FrameId() const { return m_nFrameId; }
    // Typing on in the field goes on with the same step.
    void SetAfter(int nAfter) { m_nAfter = nAfter; }

  private:
    std::uint64_t m_nFrameId;
    int m_nBefore;
    int m_nAfter;
};

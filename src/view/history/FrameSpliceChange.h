#pragma once
// The frames at one index taken out and others put in their place: an inserted blank frame,
// the one Right appends, a deleted frame (with the blank frame that keeps an animation from
// being empty), a cleared frame, an import. The change keeps the frames of the side that is not
// in the animation, moved, never copied: pixels, times and frame identities come back exactly,
// and an import's step holds nothing but the imported frames.

#include <cstdint>
#include <memory>
#include <vector>

#include "view/history/HistoryChange.h"

class CFrame;

class CFrameSpliceChange final : public CHistoryChange {
  public:
    // The change from the animation as it is: nOut frames at nAt are to leave and framesIn to
    // come in their place. Do() makes it.
    CFrameSpliceChange(int nAt, int nOut, std::vector<std::unique_ptr<CFrame>> framesIn,
                       int nCurBefore, int nCurAfter, std::uint64_t nFrameBytes);
    ~CFrameSpliceChange() override;

    bool Do(CKalvettoDoc& doc) { return Apply(doc, Side::After); }
    bool Apply(CKalvettoDoc& doc, Side side) override;
    int CurrentFrame(const CKalvettoDoc& doc, Side side) const override;
    std::size_t Bytes() const override;
    // The frames the change keeps now: those of the side not in the animation.
    std::size_t HeldFrameCount() const { return m_held.size(); }

  private:
    int m_nAt;
    int m_nOut;  // frames at m_nAt on the before side
    int m_nIn;   // frames at m_nAt on the after side
    int m_nCurBefore;
    int m_nCurAfter;
    std::uint64_t m_nFrameBytes;
    Side m_side = Side::Before;
    std::vector<std::unique_ptr<CFrame>> m_held;
};

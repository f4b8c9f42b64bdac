#pragma once
// Merge backdrop into frames and Lift backdrop from frames as one step: the pictures of every
// frame and of the backdrop (or that there was none) on both sides. The frames are named by
// their identities, so the step finds them wherever they have moved since.

#include <cstdint>
#include <optional>
#include <vector>

#include "raster/Types.h"
#include "view/history/HistoryChange.h"

class CBackdropChange final : public CHistoryChange {
  public:
    // The side the animation is on now.
    struct Pictures {
        std::vector<std::uint64_t> frameIds;
        std::vector<std::vector<BYTE>> frames;
        std::optional<std::vector<BYTE>> backdrop;  // none: no backdrop
    };
    static Pictures Take(const CKalvettoDoc& doc);

    CBackdropChange(Pictures before, Pictures after)
        : m_before(std::move(before)), m_after(std::move(after)) {}

    bool Apply(CKalvettoDoc& doc, Side side) override;
    int CurrentFrame(const CKalvettoDoc& /*doc*/, Side /*side*/) const override { return -1; }
    std::size_t Bytes() const override;
    bool MovesFrames() const override { return false; }

  private:
    Pictures m_before;
    Pictures m_after;
};

#pragma once
// One step of the history that is more than a picture of one frame: it keeps what its two sides
// need and turns the animation from one side to the other. The picture steps of the drawing
// actions live in the history's slots instead. A new kind of step is a new subclass, recorded
// through CKalvettoView::RecordChange.

#include <cstddef>

class CKalvettoDoc;

class CHistoryChange {
  public:
    enum class Side { Before, After };

    CHistoryChange() = default;
    CHistoryChange(const CHistoryChange&) = delete;
    CHistoryChange& operator=(const CHistoryChange&) = delete;
    virtual ~CHistoryChange() = default;

    // Turns the animation to side from the other one. False, changing nothing, when the
    // animation is not on the other side.
    virtual bool Apply(CKalvettoDoc& doc, Side side) = 0;
    // The frame that is current on side, once the animation is there; -1 keeps the current one.
    virtual int CurrentFrame(const CKalvettoDoc& doc, Side side) const = 0;
    // The most the change holds on either side, for the history's byte limit.
    virtual std::size_t Bytes() const = 0;
    // Whether frames came, went or moved: the Timeline's selection starts again.
    virtual bool MovesFrames() const { return true; }
};

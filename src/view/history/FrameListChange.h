#pragma once
// One undoable change of the frame list (move, duplicate, delete of several, reverse, retime),
// by positions: where each frame after the change came from, the times on both sides, and the
// frames of the side that is not in the document (those a deletion took away, or the copies an
// undone duplicate made). Undo and redo move the frames themselves, so pixels, times and frame
// identities come back exactly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "view/history/HistoryChange.h"

class CFrame;

struct CFrameListChange final : CHistoryChange {
    CFrameListChange();
    ~CFrameListChange() override;

    // source[k]: the index before the change of the frame at k after it; -1 for a frame the
    // change made (a copy, the blank frame that keeps an animation from being empty).
    std::vector<int> source;
    std::vector<int> timesBefore;
    std::vector<int> timesAfter;
    int nCurBefore = 0;
    int nCurAfter = 0;
    // After the change: the frames it removed, by ascending index before. Undone: the frames it
    // made, by ascending index after.
    std::vector<std::unique_ptr<CFrame>> pool;
    std::uint64_t nFrameBytes = 0;  // of one frame of the animation

    // Counts the frames of whichever side holds more, so that the byte limit bounds both.
    std::size_t Bytes() const override;
    // False, changing nothing, when the document does not have the other side's frame count.
    bool Apply(CKalvettoDoc& doc, Side side) override;
    int CurrentFrame(const CKalvettoDoc& doc, Side side) const override;
};

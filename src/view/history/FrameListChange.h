#pragma once
// One undoable change of the frame list (move, duplicate, delete of several, reverse, retime),
// by positions: where each frame after the change came from, the times on both sides, and the
// frames of the side that is not in the document (those a deletion took away, or the copies an
// undone duplicate made). Positions, not frame identities, because the history's other kinds
// give a deleted frame back as a new frame. Undo and redo move the frames themselves, so pixels
// and times come back exactly.

#include <cstddef>
#include <memory>
#include <vector>

class CFrame;
class CKalvettoDoc;

struct CFrameListChange {
    CFrameListChange();
    ~CFrameListChange();
    CFrameListChange(const CFrameListChange&) = delete;
    CFrameListChange& operator=(const CFrameListChange&) = delete;

    enum class Side { Before, After };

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

    std::size_t Bytes() const;
    // Turns the document from the other side into side. False, changing nothing, when the
    // document does not have the other side's frame count.
    bool Apply(CKalvettoDoc& doc, Side side);
};

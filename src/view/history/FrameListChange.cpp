/*
 * Switches the document between two frame lists by moving frame pointers between it and the pool.
 * source drives both directions: undo sends each frame to its old index, redo fetches it from
 * there. Each Apply leaves in the pool what the opposite side will need, so the two sides have to
 * alternate.
 */
#include "view/history/FrameListChange.h"

#include <algorithm>

#include "document/KalvettoDoc.h"

// Defined here because destroying the pool needs the complete CFrame, which the header only
// declares.
CFrameListChange::CFrameListChange() = default;
CFrameListChange::~CFrameListChange() = default;

std::size_t CFrameListChange::Bytes() const {
    std::size_t n = sizeof(*this);
    n += (source.size() + timesBefore.size() + timesAfter.size()) * sizeof(int);
    // The frames the change made are held while it is undone, those it removed while it is done.
    const auto nMade = static_cast<std::size_t>(std::count(source.begin(), source.end(), -1));
    const std::size_t nKept = source.size() - nMade;
    // Deleting two of five frames gives source three kept entries and none made, so two were
    // removed. The comparison keeps the unsigned subtraction from wrapping.
    const std::size_t nRemoved = timesBefore.size() > nKept ? timesBefore.size() - nKept : 0;
    const std::size_t nFrames = std::max({nMade, nRemoved, pool.size()});
    return n + nFrames * (static_cast<std::size_t>(nFrameBytes) + sizeof(CFrame));
}

int CFrameListChange::CurrentFrame(const CKalvettoDoc& doc, Side side) const {
    const int nCur = side == Side::Before ? nCurBefore : nCurAfter;
    // The inner max keeps the upper bound at 0 for an empty document, since clamp needs its bounds
    // in order.
    return std::clamp(nCur, 0, std::max(0, doc.GetFrameCount() - 1));
}

bool CFrameListChange::Apply(CKalvettoDoc& doc, Side side) {
    const std::size_t nBefore = timesBefore.size();
    const std::size_t nAfter = timesAfter.size();
    const std::size_t nNow = static_cast<std::size_t>(doc.GetFrameCount());
    if (source.size() != nAfter || nNow != (side == Side::Before ? nAfter : nBefore))
        return false;
    std::vector<std::unique_ptr<CFrame>> now = doc.TakeFrames();
    // The old pool is set aside because the loops below refill pool with the frames now leaving
    // while they draw on the old ones.
    std::vector<std::unique_ptr<CFrame>> pooled = std::move(pool);
    pool.clear();
    std::vector<std::unique_ptr<CFrame>> list;
    std::size_t nPooled = 0;
    if (side == Side::Before) {
        list.resize(nBefore);
        // With frame 1 of four deleted, source is {0, 2, 3}: the three frames return to 0, 2 and
        // 3, and slot 1 stays empty for the pool.
        for (std::size_t k = 0; k < nAfter; ++k) {
            if (source[k] >= 0)
                list[static_cast<std::size_t>(source[k])] = std::move(now[k]);
            else
                pool.push_back(std::move(now[k]));
        }
        // Gaps are filled in ascending order, the order in which redo pooled the removed frames.
        for (auto& p : list)
            if (!p && nPooled < pooled.size())
                p = std::move(pooled[nPooled++]);
    } else {
        list.resize(nAfter);
        for (std::size_t k = 0; k < nAfter; ++k) {
            if (source[k] >= 0)
                list[k] = std::move(now[static_cast<std::size_t>(source[k])]);
            else if (nPooled < pooled.size())
                list[k] = std::move(pooled[nPooled++]);
        }
        // What no source entry claimed is what the change removed.
        for (auto& p : now)
            if (p)
                pool.push_back(std::move(p));
    }
    const std::vector<int>& times = side == Side::Before ? timesBefore : timesAfter;
    for (std::size_t k = 0; k < list.size(); ++k) {
        // A slot the pool could not fill gets a new frame, so the pointer is valid for the time
        // set next.
        if (!list[k])
            list[k] = std::make_unique<CFrame>(doc.GetFrameSize().cx, doc.GetFrameSize().cy);
        list[k]->m_nFrameTime = times[k];
    }
    doc.PutFrames(std::move(list));
    return true;
}

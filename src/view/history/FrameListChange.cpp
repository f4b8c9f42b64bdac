#include "view/history/FrameListChange.h"

#include "document/KalvettoDoc.h"

CFrameListChange::CFrameListChange() = default;
CFrameListChange::~CFrameListChange() = default;

std::size_t CFrameListChange::Bytes() const {
    std::size_t n = sizeof(*this);
    n += (source.size() + timesBefore.size() + timesAfter.size()) * sizeof(int);
    for (const auto& pFrame : pool)
        n += static_cast<std::size_t>(GetFrameByteSize(pFrame->GetSize())) + sizeof(CFrame);
    return n;
}

bool CFrameListChange::Apply(CKalvettoDoc& doc, Side side) {
    const std::size_t nBefore = timesBefore.size();
    const std::size_t nAfter = timesAfter.size();
    const std::size_t nNow = static_cast<std::size_t>(doc.GetFrameCount());
    if (source.size() != nAfter || nNow != (side == Side::Before ? nAfter : nBefore))
        return false;
    std::vector<std::unique_ptr<CFrame>> now = doc.TakeFrames();
    std::vector<std::unique_ptr<CFrame>> pooled = std::move(pool);
    pool.clear();
    std::vector<std::unique_ptr<CFrame>> list;
    std::size_t nPooled = 0;
    if (side == Side::Before) {
        list.resize(nBefore);
        for (std::size_t k = 0; k < nAfter; ++k) {
            if (source[k] >= 0)
                list[static_cast<std::size_t>(source[k])] = std::move(now[k]);
            else
                pool.push_back(std::move(now[k]));
        }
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
        for (auto& p : now)
            if (p)
                pool.push_back(std::move(p));
    }
    const std::vector<int>& times = side == Side::Before ? timesBefore : timesAfter;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (!list[k])
            list[k] = std::make_unique<CFrame>(doc.GetFrameSize().cx, doc.GetFrameSize().cy);
        list[k]->m_nFrameTime = times[k];
    }
    doc.PutFrames(std::move(list));
    return true;
}

/*
 * Holds one flag a frame, a running count of the set flags and the anchor for range clicks;
 * whatever changes the flags also updates the count, so Count() needs no scan. Reset fixes the
 * number of frames and has to come first: before it, every index is out of range and clicks do
 * nothing.
 */
#include "view/timeline/TimelineSelection.h"

#include <algorithm>

void CTimelineSelection::Reset(int nCount, int nCurrent) {
    m_bSelected.assign(static_cast<std::size_t>(std::max(0, nCount)), 0);
    m_nCount = 0;
    m_nAnchor = 0;
    if (nCurrent >= 0 && nCurrent < nCount) {
        m_bSelected[static_cast<std::size_t>(nCurrent)] = 1;
        m_nCount = 1;
        m_nAnchor = nCurrent;
    }
}

bool CTimelineSelection::IsSelected(int nIndex) const {
    return nIndex >= 0 && nIndex < FrameCount() && m_bSelected[static_cast<std::size_t>(nIndex)];
}

void CTimelineSelection::Click(int nIndex, ClickKind kind) {
    if (nIndex < 0 || nIndex >= FrameCount())
        return;
    switch (kind) {
        case ClickKind::Plain:
            Reset(FrameCount(), nIndex);
            break;
        case ClickKind::Range: {
            const int a = std::clamp(m_nAnchor, 0, FrameCount() - 1);
            std::fill(m_bSelected.begin(), m_bSelected.end(), 0);
            // Works in both directions: anchor 5 and a click on 2 select 2 to 5, a count of 4.
            const int lo = std::min(a, nIndex);
            const int hi = std::max(a, nIndex);
            for (int i = lo; i <= hi; ++i)
                m_bSelected[static_cast<std::size_t>(i)] = 1;
            m_nCount = hi - lo + 1;
            break;  // the anchor stays, so that further range clicks pivot on it
        }
        case ClickKind::Toggle: {
            char& b = m_bSelected[static_cast<std::size_t>(nIndex)];
            if (b && m_nCount == 1)
                break;
            b = !b;
            m_nCount += b ? 1 : -1;
            // Taking a frame out leaves the anchor alone, so a later range click may start from a
            // frame that is not selected.
            if (b)
                m_nAnchor = nIndex;
            break;
        }
    }
}

void CTimelineSelection::Select(const std::vector<int>& indices) {
    std::fill(m_bSelected.begin(), m_bSelected.end(), 0);
    m_nCount = 0;
    bool bFirst = true;
    for (int i : indices) {
        // Skipping repeats keeps the count right: {4, 9, 4, 2} among 6 frames selects 4 and 2,
        // count 2, anchor 4.
        if (i < 0 || i >= FrameCount() || m_bSelected[static_cast<std::size_t>(i)])
            continue;
        m_bSelected[static_cast<std::size_t>(i)] = 1;
        ++m_nCount;
        if (bFirst)
            m_nAnchor = i;
        bFirst = false;
    }
}

std::vector<int> CTimelineSelection::Indices() const {
    std::vector<int> out;
    out.reserve(static_cast<std::size_t>(m_nCount));
    for (int i = 0; i < FrameCount(); ++i)
        if (m_bSelected[static_cast<std::size_t>(i)])
            out.push_back(i);
    return out;
}

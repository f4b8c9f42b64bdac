/*
 * Keeps a copy of what the strip last showed; Sync compares it with the document and the view,
 * then sends the port a repaint span, a new extent or new totals text. Pictures take another path:
 * a change only sets stale flags, and the thumbnail getters hash the bits when a cell is drawn and
 * rebuild what differs. Cell reads the copies, so it is right as of the last Sync, while the
 * thumbnail getters read the document itself. They also take their size from the layout, so after
 * SetMetrics a Sync must come before any drawing.
 */
#include "view/timeline/TimelineModel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_set>

#include "document/Backdrop.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"
#include "view/ports/TimelinePort.h"

namespace {

// A fast hash of a frame's bits, four words at a time.
std::uint64_t HashBits(const std::vector<BYTE>& bits) {
    constexpr std::uint64_t kMul = 0x9E3779B97F4A7C15ull;
    std::uint64_t h[4] = {1, 2, 3, 4};
    const std::size_t nWords = bits.size() / 8;
    const BYTE* p = bits.data();
    std::size_t i = 0;
    // Whole groups of four words only: 100 bytes make 12 words, so three rounds take 96 bytes and
    // the last 4 go one by one below.
    for (; i + 4 <= nWords; i += 4) {
        for (int k = 0; k < 4; ++k) {
            std::uint64_t w;
            std::memcpy(&w, p + 8 * (i + static_cast<std::size_t>(k)), 8);
            h[k] = (h[k] ^ w) * kMul;
        }
    }
    // Shifts that differ by lane keep equal values in two lanes from cancelling out.
    std::uint64_t r = h[0] ^ (h[1] << 1) ^ (h[2] << 2) ^ (h[3] << 3);
    for (std::size_t b = 8 * i; b < bits.size(); ++b)
        r = (r ^ p[b]) * kMul;
    return r ^ (r >> 29);
}

}  // namespace

// Times {0, 5, 10} with default 4 and segment 2 to 3 add up to 19 hundredths, shown as 0.19 s, and
// the segment's 5 + 10 as 0.15 s.
std::string TotalsText(const std::vector<int>& times, int nDefault, int nFirst, int nLast) {
    const auto sum = [&](int a, int b) {
        long long n = 0;
        for (int i = std::max(0, a); i <= b && i < static_cast<int>(times.size()); ++i)
            n += times[static_cast<std::size_t>(i)] != 0 ? times[static_cast<std::size_t>(i)]
                                                         : nDefault;
        return n;
    };
    const auto part = [](long long nFrames, long long nHundredths) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%lld %s \xC2\xB7 %lld.%02lld s", nFrames,
                      nFrames == 1 ? "frame" : "frames", nHundredths / 100, nHundredths % 100);
        return std::string(buf);
    };
    const int n = static_cast<int>(times.size());
    std::string s = part(n, sum(0, n - 1));
    // std::clamp needs its low bound no higher than its high one, hence max(1, n) when there are
    // no frames. A segment whose first is past its last adds no text.
    const int a = std::clamp(nFirst, 1, std::max(1, n));
    const int b = std::clamp(nLast, 1, std::max(1, n));
    if (n > 0 && a <= b) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "    Segment %d\xE2\x80\x93%d: ", a, b);
        s += buf + part(b - a + 1, sum(a - 1, b - 1));
    }
    return s;
}

CTimelineModel::CTimelineModel(CKalvettoDoc& doc, CKalvettoView& view, ITimelinePort& port)
    : m_doc(doc), m_view(view), m_port(port) {}

void CTimelineModel::SetMetrics(const CTimelineMetrics& metrics) {
    m_metrics = metrics;
    m_cache.clear();
    m_sizeFrame = CSize(0, 0);  // the next Sync lays the strip out again
}

// An index outside the list gives a default cell, with number 0.
CTimelineCell CTimelineModel::Cell(int nIndex) const {
    CTimelineCell cell;
    if (nIndex < 0 || nIndex >= FrameCount())
        return cell;
    const int t = m_times[static_cast<std::size_t>(nIndex)];
    cell.nNumber = nIndex + 1;
    // Time 0 stands for the default: with a default of 8 it shows as 80 ms, while a frame's own 5
    // shows as 50 ms.
    cell.bDefaultTime = t == 0;
    cell.nTimeMs = 10 * (t != 0 ? t : m_nDefault);
    cell.bCurrent = nIndex == m_nCurrent;
    cell.bSelected = m_bSelected[static_cast<std::size_t>(nIndex)] != 0;
    cell.bInSegment = nIndex + 1 >= m_nSegFrom && nIndex + 1 <= m_nSegTo;
    const OnionMark& onion = m_onion[static_cast<std::size_t>(nIndex)];
    cell.onion = onion.side;
    cell.crOnion = onion.cr;
    return cell;
}

// Each block compares one kind of state, updates the copy and widens the span. The cells are
// repainted only after that, so a port that reads them back at once gets the new state.
void CTimelineModel::Sync() {
    CKalvettoDoc& doc = m_doc;
    const int n = doc.GetFrameCount();
    const CSize size = doc.GetFrameSize();
    int nFirst = n;  // the span of cells to repaint
    int nLast = -1;
    // There is one span, so changes at cells 2 and 40 repaint everything from 2 to 40. The
    // clipping allows for old positions that no longer exist and for the initial current index of
    // −1.
    const auto mark = [&](int a, int b) {
        nFirst = std::min(nFirst, std::max(0, a));
        nLast = std::max(nLast, std::min(n - 1, b));
    };

    // Must be worked out before m_ids is resized, since FrameCount() is its size and would then
    // equal n.
    const bool bExtent = n != FrameCount() || !(size == m_sizeFrame) ||
                         m_view.m_bEditBackdrop != m_bBackdropCell;
    if (!(size == m_sizeFrame))
        m_cache.clear();
    bool bList = bExtent;
    m_ids.resize(static_cast<std::size_t>(n), 0);
    m_times.resize(static_cast<std::size_t>(n), -1);
    for (int i = 0; i < n; ++i) {
        const std::uint64_t id = doc.GetFrameId(i);
        const int t = doc.GetFrameTime(i);
        if (m_ids[static_cast<std::size_t>(i)] != id || m_times[static_cast<std::size_t>(i)] != t) {
            // Only a changed id calls for a cache clean-up; thumbnails do not depend on the time.
            bList = bList || m_ids[static_cast<std::size_t>(i)] != id;
            m_ids[static_cast<std::size_t>(i)] = id;
            m_times[static_cast<std::size_t>(i)] = t;
            mark(i, i);
        }
    }
    if (doc.GetDefaultFrameTime() != m_nDefault) {
        m_nDefault = doc.GetDefaultFrameTime();
        mark(0, n - 1);
    }

    const int nCurrent = std::clamp(m_view.m_nCurFrame, 0, std::max(0, n - 1));
    const bool bCurrent = nCurrent != m_nCurrent;
    if (bCurrent) {
        mark(m_nCurrent, m_nCurrent);
        mark(nCurrent, nCurrent);
        m_nCurrent = nCurrent;
    }
    // The cells whose onion marks change: the bands follow the canvas's plan.
    std::vector<OnionMark> onion(static_cast<std::size_t>(n));
    for (const COnionLayer& layer : m_view.PlanOnion()) {
        const OnionSide side = layer.role == OnionRole::Previous ? OnionSide::Previous
                               : layer.role == OnionRole::Next   ? OnionSide::Next
                                                                 : OnionSide::Fixed;
        onion[static_cast<std::size_t>(layer.nFrame)] = {side, layer.cr};
    }
    for (int i = 0; i < n; ++i) {
        if (static_cast<std::size_t>(i) >= m_onion.size() ||
            !(onion[static_cast<std::size_t>(i)] == m_onion[static_cast<std::size_t>(i)]))
            mark(i, i);
    }
    m_onion = std::move(onion);

    const int nSegFrom = m_view.m_pFrameWnd->GetSegmentFrom();
    const int nSegTo = m_view.m_pFrameWnd->GetSegmentTo();
    if (nSegFrom != m_nSegFrom || nSegTo != m_nSegTo) {
        // A bound that moves from 3 to 6 marks indices 2 to 5: the segment counts from 1, the
        // cells from 0.
        mark(std::min(m_nSegFrom, nSegFrom) - 1, std::max(m_nSegFrom, nSegFrom) - 1);
        mark(std::min(m_nSegTo, nSegTo) - 1, std::max(m_nSegTo, nSegTo) - 1);
        m_nSegFrom = nSegFrom;
        m_nSegTo = nSegTo;
    }

    m_view.KeepFrameSelection();
    m_bSelected.resize(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i) {
        const char b = m_view.m_selFrames.IsSelected(i) ? 1 : 0;
        if (m_bSelected[static_cast<std::size_t>(i)] != b) {
            m_bSelected[static_cast<std::size_t>(i)] = b;
            mark(i, i);
        }
    }

    // Entries are matched by id, not by position, so a frame that only moved in the list keeps its
    // thumbnail.
    if (bList && !m_cache.empty()) {
        const std::unordered_set<std::uint64_t> live(m_ids.begin(), m_ids.end());
        std::erase_if(m_cache, [&](const auto& entry) { return live.count(entry.first) == 0; });
    }
    // With a new extent no repaint span is sent. The layout is set first because the extent passed
    // on comes from it.
    if (bExtent) {
        m_sizeFrame = size;
        m_bBackdropCell = m_view.m_bEditBackdrop;
        m_layout.Set(size, n, m_metrics, m_bBackdropCell);
        m_port.SetStripExtent(m_layout.TotalWidth(), m_layout.CellHeight());
    } else if (nFirst <= nLast) {
        m_port.RepaintCells(nFirst, nLast);
    }
    if (bCurrent || bExtent)
        m_port.ScrollCellIntoView(m_nCurrent);

    std::string strTotals = TotalsText(m_times, m_nDefault, m_nSegFrom, m_nSegTo);
    if (strTotals != m_strTotals) {
        m_strTotals = std::move(strTotals);
        m_port.SetTotalsText(m_strTotals);
    }
}

void CTimelineModel::OnCurrentPictureChanged() {
    // Play shows the frames as they are.
    if (m_view.IsPlayingInCanvas())
        return;
    if (m_view.m_bEditBackdrop) {
        // Every frame shows over the backdrop: each thumbnail is checked again.
        for (auto& entry : m_cache)
            entry.second.bStale = true;
        m_backdropThumb.bStale = true;
        m_bStale = true;
        return;
    }
    const int nCurrent = m_view.m_nCurFrame;
    // A frame without an entry needs no flag, as its first drawing reads the current bits; find()
    // also avoids adding an empty entry.
    auto it = m_cache.find(m_doc.GetFrameId(nCurrent));
    if (it != m_cache.end() && !it->second.bStale) {
        it->second.bStale = true;
        m_bStale = true;
    }
}

// The result refers into the cache and holds until that entry is erased by Sync, SetMetrics or
// TrimCache; other entries being added does not move it.
const CThumbnail& CTimelineModel::Thumbnail(int nIndex) {
    static const CThumbnail kEmpty;
    const std::uint64_t id = m_doc.GetFrameId(nIndex);
    const CBitmap* pBitmap = m_doc.GetFrameBitmap(nIndex);
    if (id == 0 || pBitmap == nullptr || !pBitmap->Data())
        return kEmpty;
    const CFrame* pBackdrop = m_doc.GetBackdrop();
    // The backdrop is looked at again only after a change of the animation.
    if (m_doc.GetChangeCount() != m_nBackdropChange || m_view.m_bEditBackdrop) {
        m_nBackdropChange = m_doc.GetChangeCount();
        // No backdrop counts as hash 0, so taking the backdrop away is noticed as a change too.
        m_nBackdropNow = pBackdrop != nullptr ? HashBits(pBackdrop->m_bitmap.Data()->mono) : 0;
    }
    const std::uint64_t nBackdropHash = m_nBackdropNow;
    if (nBackdropHash != m_nBackdropHash) {
        // Another backdrop: every thumbnail is checked again.
        m_nBackdropHash = nBackdropHash;
        for (auto& e : m_cache)
            e.second.bStale = true;
    }
    CacheEntry& entry = m_cache[id];
    // An empty grey buffer marks an entry just added, since MakeThumbnail fills at least one
    // pixel.
    const bool bNew = entry.thumb.grey.empty();
    if (bNew || entry.bStale) {
        const BitmapData* pShown = pBitmap->Data().get();
        if (pBackdrop != nullptr && pBitmap->GetByteSize() == pBackdrop->m_bitmap.GetByteSize()) {
            // Composed in a copy, so the document's own bits stay as they are.
            m_shown = *pShown;
            CompositeBackdrop(m_shown.mono.data(), pBackdrop->m_bitmap.GetBits(),
                              m_shown.mono.data(), m_shown.mono.size());
            pShown = &m_shown;
        }
        // With the backdrop's hash mixed in, a different backdrop leads to a rebuild even where
        // the composed bits come out equal.
        const std::uint64_t nHash = HashBits(pShown->mono) ^ nBackdropHash;
        if (bNew || nHash != entry.nHash) {
            MakeThumbnail(*pShown, m_layout.DeviceThumbSize(), entry.thumb);
            entry.nHash = nHash;
            ++m_nMade;
        }
        if (entry.bStale) {
            entry.bStale = false;
            // The shared flag may drop only when no entry in the cache is stale any more.
            m_bStale = std::any_of(m_cache.begin(), m_cache.end(),
                                   [](const auto& e) { return e.second.bStale; });
        }
    }
    return entry.thumb;
}

// Compares the hash at each call, whatever the stale flag says.
const CThumbnail& CTimelineModel::BackdropThumbnail() {
    static const CThumbnail kEmpty;
    const CFrame* pBackdrop = m_doc.GetBackdrop();
    if (pBackdrop == nullptr || !pBackdrop->m_bitmap.Data())
        return kEmpty;
    const BitmapData& bits = *pBackdrop->m_bitmap.Data();
    CacheEntry& entry = m_backdropThumb;
    const std::uint64_t nHash = HashBits(bits.mono);
    if (entry.thumb.grey.empty() || nHash != entry.nHash) {
        MakeThumbnail(bits, m_layout.DeviceThumbSize(), entry.thumb);
        entry.nHash = nHash;
        ++m_nMade;
    }
    entry.bStale = false;
    return entry.thumb;
}

// nKeep is a threshold, not a target: with 300 cached, nKeep 200 and cells 10 to 29, at most 20
// are left.
void CTimelineModel::TrimCache(int nFirst, int nLast, std::size_t nKeep) {
    if (m_cache.size() <= nKeep)
        return;
    std::unordered_set<std::uint64_t> keep;
    for (int i = std::max(0, nFirst); i <= nLast && i < FrameCount(); ++i)
        keep.insert(m_ids[static_cast<std::size_t>(i)]);
    std::erase_if(m_cache, [&](const auto& entry) { return keep.count(entry.first) == 0; });
}

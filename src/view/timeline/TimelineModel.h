#pragma once
// The timeline's model: what each cell shows (thumbnail, number, time, marks), the layout, the
// thumbnails cached per frame, and the totals. Sync() compares the animation and the view with
// what the strip last showed and tells the port only what changed; it costs a pass over the
// frame list, never a thumbnail. A thumbnail is made when its cell is drawn and kept, keyed by
// the frame's id, until that frame's picture changes: a present of the canvas only marks the
// current frame's thumbnail for a check of its bits (a navigation presents too, and changes no
// picture).

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/Types.h"
#include "view/OnionSkin.h"
#include "view/timeline/TimelineLayout.h"
#include "view/timeline/TimelineThumbnail.h"

class CKalvettoDoc;
class CKalvettoView;
class ITimelinePort;

enum class OnionSide { None, Previous, Next, Fixed };

struct CTimelineCell {
    int nNumber = 0;  // 1-based, as the status bar counts
    int nTimeMs = 0;  // the time shown: the frame's own, or the default, × 10
    bool bDefaultTime = false;
    bool bCurrent = false;
    bool bSelected = false;
    bool bInSegment = false;
    OnionSide onion = OnionSide::None;
    COLORREF crOnion = 0;  // the colour the frame shows in on the canvas, when onion skin
};

// "N frames · T s" for frame times in hundredths (0: nDefault applies).
std::string TotalsText(const std::vector<int>& times, int nDefault, int nFirst, int nLast);

class CTimelineModel {
  public:
    CTimelineModel(CKalvettoDoc& doc, CKalvettoView& view, ITimelinePort& port);

    void SetMetrics(const CTimelineMetrics& metrics);
    const CTimelineLayout& Layout() const { return m_layout; }
    // Brings the strip up to the animation and the view.
    void Sync();
    // The current frame's picture may have changed (a stroke, a paste, an undo).
    void OnCurrentPictureChanged();
    // Whether a thumbnail waits to be remade.
    bool HasStaleThumbnails() const { return m_bStale; }

    int FrameCount() const { return static_cast<int>(m_ids.size()); }
    CTimelineCell Cell(int nIndex) const;
    // The cell's thumbnail, made now if it has none or a stale one: the frame over the
    // backdrop, as every output shows it.
    const CThumbnail& Thumbnail(int nIndex);
    // The backdrop's own thumbnail, for the cell before the frames while it is edited; empty
    // when there is no backdrop.
    const CThumbnail& BackdropThumbnail();
    // Forgets thumbnails of frames outside first … last once the cache outgrows nKeep.
    void TrimCache(int nFirst, int nLast, std::size_t nKeep);
    std::size_t CachedThumbnails() const { return m_cache.size(); }
    std::uint64_t ThumbnailsMade() const { return m_nMade; }

  private:
    struct CacheEntry {
        CThumbnail thumb;
        std::uint64_t nHash = 0;  // of the frame's bits the thumbnail was made from
        bool bStale = false;      // the picture may have changed: compare the hash first
    };

    CKalvettoDoc& m_doc;
    CKalvettoView& m_view;
    ITimelinePort& m_port;
    CTimelineMetrics m_metrics;
    CTimelineLayout m_layout;
    CSize m_sizeFrame{0, 0};
    std::vector<std::uint64_t> m_ids;
    std::vector<int> m_times;
    int m_nDefault = -1;
    int m_nCurrent = -1;
    int m_nSegFrom = 1;
    int m_nSegTo = 1;
    struct OnionMark {
        OnionSide side = OnionSide::None;
        COLORREF cr = 0;
        bool operator==(const OnionMark&) const = default;
    };
    std::vector<OnionMark> m_onion;  // a frame's onion skin, as the canvas shows it
    std::vector<char> m_bSelected;
    std::string m_strTotals;
    std::unordered_map<std::uint64_t, CacheEntry> m_cache;
    bool m_bStale = false;
    std::uint64_t m_nMade = 0;
    bool m_bBackdropCell = false;     // the layout has the backdrop's cell
    std::uint64_t m_nBackdropHash = 0;  // of the backdrop the thumbnails were made over
    std::uint64_t m_nBackdropNow = 0;   // of the backdrop at the last change looked at
    std::uint64_t m_nBackdropChange = ~std::uint64_t{0};
    BitmapData m_shown;               // a frame over the backdrop, while its thumbnail is made
    CacheEntry m_backdropThumb;
};

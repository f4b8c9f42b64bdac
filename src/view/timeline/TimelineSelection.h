#pragma once
// The frames selected in the timeline: never empty while there are frames. A plain click
// selects one frame and makes it the anchor; a range click selects from the anchor to the
// frame; a toggle click adds or removes one frame (the last one stays).

#include <vector>

enum class ClickKind { Plain, Range, Toggle };

class CTimelineSelection {
  public:
    // Just nCurrent, of nCount frames.
    void Reset(int nCount, int nCurrent);
    void Click(int nIndex, ClickKind kind);
    // Exactly these frames (indices outside 0 … count − 1 are left out); the first is the anchor.
    void Select(const std::vector<int>& indices);

    int FrameCount() const { return static_cast<int>(m_bSelected.size()); }
    bool IsSelected(int nIndex) const;
    int Count() const { return m_nCount; }
    // Ascending.
    std::vector<int> Indices() const;

  private:
    std::vector<char> m_bSelected;
    int m_nCount = 0;
    int m_nAnchor = 0;
};

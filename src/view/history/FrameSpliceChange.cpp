/*
 * Exchanges one run of frames in the document with the run held here. Do and Apply share the same
 * swap, and m_side records which run is in the document, so only a call for the other side does
 * anything. Replacing one frame of five by three leaves seven and holds one; undo takes those
 * three out again and returns to five.
 */
#include "view/history/FrameSpliceChange.h"

#include <algorithm>

#include "document/KalvettoDoc.h"

CFrameSpliceChange::CFrameSpliceChange(int nAt, int nOut,
                                       std::vector<std::unique_ptr<CFrame>> framesIn,
                                       int nCurBefore, int nCurAfter, std::uint64_t nFrameBytes)
    : m_nAt(nAt),
      m_nOut(nOut),
      m_nIn(static_cast<int>(framesIn.size())),
      m_nCurBefore(nCurBefore),
      m_nCurAfter(nCurAfter),
      m_nFrameBytes(nFrameBytes),
      m_held(std::move(framesIn)) {}

CFrameSpliceChange::~CFrameSpliceChange() = default;

bool CFrameSpliceChange::Apply(CKalvettoDoc& doc, Side side) {
    // A second swap toward the same side would put the wrong run back.
    if (side == m_side)
        return false;
    // The run at m_nAt now, and the one the change holds, trade places.
    const int nThere = side == Side::After ? m_nOut : m_nIn;
    const int nCount = doc.GetFrameCount();
    // Checked before the frames are taken, so a refusal leaves the document intact. m_nAt may
    // equal the count when nothing leaves, which appends.
    if (m_nAt < 0 || m_nAt + nThere > nCount)
        return false;
    std::vector<std::unique_ptr<CFrame>> frames = doc.TakeFrames();
    const auto first = frames.begin() + m_nAt;
    // Moving out leaves null pointers in the run, which the erase then removes.
    std::vector<std::unique_ptr<CFrame>> out(std::make_move_iterator(first),
                                             std::make_move_iterator(first + nThere));
    frames.erase(first, first + nThere);
    // The position is computed afresh because the erase invalidated first.
    frames.insert(frames.begin() + m_nAt, std::make_move_iterator(m_held.begin()),
                  std::make_move_iterator(m_held.end()));
    m_held = std::move(out);
    doc.PutFrames(std::move(frames));
    m_side = side;
    return true;
}

int CFrameSpliceChange::CurrentFrame(const CKalvettoDoc& doc, Side side) const {
    const int nCur = side == Side::Before ? m_nCurBefore : m_nCurAfter;
    return std::clamp(nCur, 0, std::max(0, doc.GetFrameCount() - 1));
}

std::size_t CFrameSpliceChange::Bytes() const {
    // The larger run is charged whichever one is held, so the size stays the same across undo and
    // redo.
    const auto nFrames = static_cast<std::size_t>(std::max(m_nOut, m_nIn));
    return sizeof(*this) + nFrames * (static_cast<std::size_t>(m_nFrameBytes) + sizeof(CFrame));
}

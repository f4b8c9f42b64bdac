#include "document/export/ExportFrames.h"

#include <stdexcept>

#include "document/KalvettoDoc.h"

CExportFrames::CExportFrames(const CKalvettoDoc& doc)
    : m_size(doc.GetFrameSize()), m_nStride(2 * ((static_cast<std::size_t>(m_size.cx) + 15) / 16)) {
    if (doc.GetFrames().empty())
        throw std::invalid_argument("The animation has no frames.");
    const std::size_t nFrameBytes = static_cast<std::size_t>(doc.GetFrameByteSize());
    m_frames.reserve(doc.GetFrames().size());
    for (const auto& pFrame : doc.GetFrames()) {
        const CBitmap& bm = pFrame->m_bitmap;
        const BYTE* pBits = bm.GetBits();
        if (bm.GetByteSize() != nFrameBytes || bm.GetWidth() != m_size.cx) {
            m_copies.emplace_back(nFrameBytes, BYTE{0xFF});
            bm.GetBitmapBits(static_cast<DWORD>(nFrameBytes), m_copies.back().data());
            pBits = m_copies.back().data();
        }
        const int nTime =
            pFrame->m_nFrameTime != 0 ? pFrame->m_nFrameTime : doc.GetDefaultFrameTime();
        m_frames.push_back({pBits, nTime});
    }
}

// CKalvettoDoc::ExportGif: the whole animation as one looping GIF, written atomically.

#include <vector>

#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "document/gif/GifExportWriter.h"
#include "document/WorkerThreads.h"
#include "document/KalvettoDoc.h"

void CKalvettoDoc::ExportGif(const std::string& strPath, const GifExportOptions& options) const {
    WriteFileAtomically(strPath, [&](CArchive& ar) { WriteGif(ar, options); });
}

void CKalvettoDoc::WriteGif(CArchive& ar, const GifExportOptions& options) const {
    const std::size_t nFrameBytes = static_cast<std::size_t>(GetFrameByteSize());
    std::vector<GifExportFrame> frames;
    frames.reserve(m_frameList.size());
    // Frames are read in place; one of another size (never made by the editor) is copied into
    // a white frame of the animation's size first.
    std::vector<std::vector<BYTE>> copies;
    for (const auto& pFrame : m_frameList) {
        const CBitmap& bm = pFrame->m_bitmap;
        const BYTE* pBits = bm.GetBits();
        if (bm.GetByteSize() != nFrameBytes || bm.GetWidth() != m_sizeFrame.cx) {
            copies.emplace_back(nFrameBytes, BYTE{0xFF});
            bm.GetBitmapBits(static_cast<DWORD>(nFrameBytes), copies.back().data());
            pBits = copies.back().data();
        }
        const int nTime = pFrame->m_nFrameTime != 0 ? pFrame->m_nFrameTime : m_nDefaultFrameTime;
        frames.push_back({pBits, nTime});
    }
    WriteGifAnimation(ar, m_sizeFrame, frames, GetWorkerThreads(), options);
}

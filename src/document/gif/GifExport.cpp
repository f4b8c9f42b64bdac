// CKalvettoDoc::ExportGif: the whole animation as one looping GIF, written atomically.

#include <vector>

#include "document/Backdrop.h"
#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "document/gif/GifExportWriter.h"
#include "document/WorkerThreads.h"
#include "document/KalvettoDoc.h"

void CKalvettoDoc::ExportGif(const std::string& strPath, const GifExportOptions& options) const {
    WriteFileAtomically(strPath, [&](CArchive& ar) { WriteGif(ar, options); });
}

void CKalvettoDoc::WriteGif(CArchive& ar, const GifExportOptions& options) const {
    std::vector<GifExportFrame> frames;
    frames.reserve(m_frameList.size());
    // One buffer per frame, kept until the writing is done: the frames hold bare pointers, and
    // those may lead into these buffers.
    std::vector<std::vector<BYTE>> copies(m_frameList.size());
    for (int i = 0; i < GetFrameCount(); ++i) {
        const BYTE* pBits =
            GetOutputFrameBits(*this, i, options.backdrop, copies[static_cast<std::size_t>(i)]);
        // A stored time of 0 means the document's default: with a default of 10, the times 0 and 5
        // go out as 10 and 5.
        const int nTime = GetFrameTime(i) != 0 ? GetFrameTime(i) : m_nDefaultFrameTime;
        frames.push_back({pBits, nTime});
    }
    WriteGifAnimation(ar, m_sizeFrame, frames, GetWorkerThreads(), options);
}

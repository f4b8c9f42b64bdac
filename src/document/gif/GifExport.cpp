// CKalvettoDoc::ExportGif: the whole animation as one looping GIF, written atomically.

#include <stdexcept>
#include <string>
#include <vector>

#include "document/Backdrop.h"
#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "document/gif/GifExportWriter.h"
#include "document/WorkerThreads.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "raster/MonoScale.h"

void CKalvettoDoc::ExportGif(const std::string& strPath, const GifExportOptions& options) const {
    WriteFileAtomically(strPath, [&](CArchive& ar) { WriteGif(ar, options); });
}

void CKalvettoDoc::WriteGif(CArchive& ar, const GifExportOptions& options) const {
    std::vector<GifExportFrame> frames;
    frames.reserve(m_frameList.size());
    std::vector<std::vector<BYTE>> copies(m_frameList.size());
    for (int i = 0; i < GetFrameCount(); ++i) {
        const BYTE* pBits =
            GetOutputFrameBits(*this, i, options.backdrop, copies[static_cast<std::size_t>(i)]);
        const int nTime = GetFrameTime(i) != 0 ? GetFrameTime(i) : m_nDefaultFrameTime;
        frames.push_back({pBits, nTime});
    }
    if (options.nScale == 1) {
        WriteGifAnimation(ar, m_sizeFrame, frames, GetWorkerThreads(), options);
        return;
    }
    // Magnified frames are made whole before the export plans its images, so that the optimised
    // export compares them as it compares any frames; the budget says whether they fit.
    if (options.nScale < 1 || options.nScale > GifExportOptions::kMaxScale)
        throw std::invalid_argument("The scale must be a whole number from 1 to " +
                                    std::to_string(GifExportOptions::kMaxScale) + ".");
    const CSize sizeScaled(m_sizeFrame.cx * options.nScale, m_sizeFrame.cy * options.nScale);
    if (sizeScaled.cx > 65535 || sizeScaled.cy > 65535)
        throw std::invalid_argument("Frames scaled to " + std::to_string(sizeScaled.cx) + " x " +
                                    std::to_string(sizeScaled.cy) +
                                    " pixels are larger than a GIF can be.");
    CheckMemoryBudget(frames.size(), sizeScaled);
    std::vector<std::vector<BYTE>> scaled;
    scaled.reserve(frames.size());
    for (GifExportFrame& frame : frames) {
        scaled.push_back(ScaleMonoBits(frame.pBits, m_sizeFrame, options.nScale));
        frame.pBits = scaled.back().data();
    }
    WriteGifAnimation(ar, sizeScaled, frames, GetWorkerThreads(), options);
}

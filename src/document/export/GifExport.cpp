// CKalvettoDoc::ExportGif: the whole animation as one looping GIF, written atomically.

#include "document/export/GifExport.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/WorkerThreads.h"
#include "document/export/ExportFrames.h"
#include "document/gif/GifExportWriter.h"
#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "raster/MonoScale.h"

// Writes and commits in one call. No progress is passed, so the result of WriteGif, which
// PrepareGif reads as a cancel when false, is not looked at.
void CKalvettoDoc::ExportGif(const std::string& strPath, const GifExportOptions& options) const {
    WriteFileAtomically(strPath, [&](CArchive& ar) { WriteGif(ar, options); });
}

bool CKalvettoDoc::WriteGif(CArchive& ar, const GifExportOptions& options,
                            const TaskProgress& progress) const {
    // An animation without frames is still a valid GIF: the header and the trailer.
    if (m_frameList.empty())
        return WriteGifAnimation(ar, m_sizeFrame, {}, 1, options, progress);
    // Made only after the test for an empty list, since the constructor throws when there are no
    // frames. It must live until the writer returns, because the frames handed on point into it or
    // into the document.
    const CExportFrames frames(*this, options.backdrop);
    // At scale 1 the frames go to the writer as they are, without another copy of their pixels.
    if (options.nScale == 1)
        return WriteGifAnimation(ar, frames.GetSize(), frames.GetFrames(), GetWorkerThreads(),
                                 options, progress);
    // Magnified frames are made whole before the export plans its images, so that the optimised
    // export compares them as it compares any frames; the budget says whether they fit.
    if (options.nScale < 1 || options.nScale > GifExportOptions::kMaxScale)
        throw std::invalid_argument("The scale must be a whole number from 1 to " +
                                    std::to_string(GifExportOptions::kMaxScale) + ".");
    const CSize sizeScaled(frames.GetSize().cx * options.nScale,
                           frames.GetSize().cy * options.nScale);
    // GIF stores its width and height in 16 bits each, hence 65535: a frame 40000 wide at scale 2
    // would need 80000 and is refused.
    if (sizeScaled.cx > 65535 || sizeScaled.cy > 65535)
        throw std::invalid_argument("Frames scaled to " + std::to_string(sizeScaled.cx) + " x " +
                                    std::to_string(sizeScaled.cy) +
                                    " pixels are larger than a GIF can be.");
    // Asked before the first frame is scaled, so that an animation too large for the budget is
    // refused before its memory is taken.
    CheckMemoryBudget(frames.GetFrames().size(), sizeScaled);
    std::vector<std::vector<BYTE>> scaled;
    std::vector<FrameBits> gifFrames;
    scaled.reserve(frames.GetFrames().size());
    gifFrames.reserve(frames.GetFrames().size());
    for (const FrameBits& frame : frames.GetFrames()) {
        // scaled owns the magnified pixels and gifFrames only points to them, so both have to last
        // until WriteGifAnimation returns. The frame's time is carried over unchanged.
        scaled.push_back(ScaleMonoBits(frame.pBits, frames.GetSize(), options.nScale));
        gifFrames.push_back({scaled.back().data(), frame.nTime});
    }
    return WriteGifAnimation(ar, sizeScaled, gifFrames, GetWorkerThreads(), options, progress);
}

std::unique_ptr<CAtomicFileSeries> PrepareGif(const CKalvettoDoc& doc, const std::string& strPath,
                                              const GifExportOptions& options,
                                              const ExportProgress& progress) {
    auto pFiles = std::make_unique<CAtomicFileSeries>(std::vector<std::string>{strPath});
    // The GIF is a series of one file, index 0. A false from WriteGif becomes an exception, so
    // that a stopped export leaves by unwinding and a half-written file is never returned to a
    // caller who might commit it.
    pFiles->Write(0, [&](CArchive& ar) {
        if (!doc.WriteGif(ar, options, progress))
            throw CExportCancelled();
    });
    return pFiles;
}

// CKalvettoDoc::ExportGif: the whole animation as one looping GIF, written atomically.

#include "document/export/GifExport.h"

#include <vector>

#include "document/KalvettoDoc.h"
#include "document/WorkerThreads.h"
#include "document/export/ExportFrames.h"
#include "document/gif/GifExportWriter.h"
#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"

void CKalvettoDoc::ExportGif(const std::string& strPath, const GifExportOptions& options) const {
    WriteFileAtomically(strPath, [&](CArchive& ar) { WriteGif(ar, options); });
}

bool CKalvettoDoc::WriteGif(CArchive& ar, const GifExportOptions& options,
                            const TaskProgress& progress) const {
    // An animation without frames is still a valid GIF: the header and the trailer.
    if (m_frameList.empty())
        return WriteGifAnimation(ar, m_sizeFrame, {}, 1, options, progress);
    const CExportFrames frames(*this, options.backdrop);
    std::vector<GifExportFrame> gifFrames;
    gifFrames.reserve(frames.GetFrames().size());
    for (const ExportFrame& frame : frames.GetFrames())
        gifFrames.push_back({frame.pBits, frame.nTime});
    return WriteGifAnimation(ar, frames.GetSize(), gifFrames, GetWorkerThreads(), options,
                             progress);
}

std::unique_ptr<CAtomicFileSeries> PrepareGif(const CKalvettoDoc& doc, const std::string& strPath,
                                              const GifExportOptions& options,
                                              const ExportProgress& progress) {
    auto pFiles = std::make_unique<CAtomicFileSeries>(std::vector<std::string>{strPath});
    pFiles->Write(0, [&](CArchive& ar) {
        if (!doc.WriteGif(ar, options, progress))
            throw CExportCancelled();
    });
    return pFiles;
}

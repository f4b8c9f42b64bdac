// CKalvettoDoc::ExportBmpSeries: one 24-bit BMP a frame, numbered from 0000 in playing order.

#include "document/export/BmpSeries.h"

#include <vector>

#include "document/Backdrop.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"

// Returns the series uncommitted, so the caller decides when the files take their final names. An
// exception on the way means no series is returned to commit.
std::unique_ptr<CAtomicFileSeries> PrepareBmpSeries(const CKalvettoDoc& doc,
                                                    const std::string& strPath,
                                                    const ExportProgress& progress, int nThreads,
                                                    BackdropUse backdrop) {
    const CExportFrames frames(doc, backdrop);
    return PrepareFrameFiles(
        frames, GetSeriesFileNames(strPath, frames.GetFrames().size(), GetBmpSeriesFileName),
        [&](CArchive& ar, const FrameBits& frame) {
            // One buffer for each thread: frames written at the same time never share it, and its
            // storage is reused from one frame to the next.
            thread_local std::vector<BYTE> scratch;
            WriteBmpFrame(ar, frame.pBits, frames.GetSize(), scratch);
        },
        progress, nThreads);
}

void CKalvettoDoc::ExportBmpSeries(const std::string& strPath, BackdropUse backdrop) const {
    // The empty progress means nothing can ask this export to stop.
    PrepareBmpSeries(*this, strPath, {}, GetWorkerThreads(), backdrop)->Commit();
}

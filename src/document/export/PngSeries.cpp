/*
 * Turns the chosen path into numbered file names and has each frame encoded as a 1-bit PNG.
 * Preparing and committing are separate steps, and the export is the one followed at once by the
 * other.
 */
#include "document/export/PngSeries.h"

#include <cstdio>
#include <vector>

#include "document/io/AtomicFileSeries.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/KalvettoDoc.h"
#include "document/export/PngWriter.h"

std::string GetPngSeriesFileName(const std::string& strBaseName, int nFrame) {
    char sz[16];
    // Pads but never truncates: 7 gives 0007 and 12345 gives 12345, so past 9999 names stop
    // sorting by number.
    std::snprintf(sz, sizeof sz, "%04d", nFrame);
    return strBaseName + sz + ".png";
}

std::unique_ptr<CAtomicFileSeries> PreparePngSeries(const CKalvettoDoc& doc,
                                                    const std::string& strPath,
                                                    const ExportProgress& progress, int nThreads,
                                                    BackdropUse backdrop,
                                                    PngCompression compression) {
    const CExportFrames frames(doc, backdrop);
    // The encoder lambda refers to the local frames, so it must not be called after this function
    // returns.
    return PrepareFrameFiles(
        frames, GetSeriesFileNames(strPath, frames.GetFrames().size(), GetPngSeriesFileName),
        [&](CArchive& ar, const FrameBits& frame) {
            WriteMonoPng(ar, frame.pBits, frames.GetSize(), frames.GetStride(), compression);
        },
        progress, nThreads);
}

void ExportPngSeries(const CKalvettoDoc& doc, const std::string& strPath,
                     const ExportProgress& progress, int nThreads, BackdropUse backdrop,
                     PngCompression compression) {
    PreparePngSeries(doc, strPath, progress, nThreads, backdrop, compression)->Commit();
}

/*
 * Exports each frame as a one-bit PNG file numbered from 0000. The names are built first, in frame
 * order, then the export tasks write one file each, and Commit comes only after they have all
 * returned.
 */
#include "document/PngSeries.h"

#include <cstdio>
#include <vector>

#include "document/AtomicFileSeries.h"
#include "document/BmpSeriesWriter.h"
#include "document/KalvettoDoc.h"
#include "document/PngWriter.h"

std::string GetPngSeriesFileName(const std::string& strBaseName, int nFrame) {
    char sz[16];
    // Frame 7 gives 0007 and frame 12345 gives 12345; sixteen bytes hold any 32-bit int.
    std::snprintf(sz, sizeof sz, "%04d", nFrame);
    return strBaseName + sz + ".png";
}

void ExportPngSeries(const CKalvettoDoc& doc, const std::string& strPath,
                     const ExportProgress& progress, int nThreads) {
    const CExportFrames frames(doc);
    const std::string strBase = GetBmpSeriesBaseName(strPath);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < frames.GetFrames().size(); ++i)
        names.push_back(GetPngSeriesFileName(strBase, static_cast<int>(i)));
    CAtomicFileSeries files(std::move(names));
    RunExportTasks(
        files.GetCount(), nThreads,
        [&](std::size_t i) {
            // Index i picks both the name and the frame, so tasks may finish in any order.
            files.Write(i, [&](CArchive& ar) {
                WriteMonoPng(ar, frames.GetFrames()[i].pBits, frames.GetSize(), frames.GetStride());
            });
        },
        progress);
    files.Commit();
}

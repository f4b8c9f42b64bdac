// The BMP series export: one 24-bit BMP a frame, numbered from 0000 in playing order.

#include <vector>

#include "document/KalvettoDoc.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/export/ExportFrames.h"
#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"

void CKalvettoDoc::ExportBmpSeries(const std::string& strPath, BackdropUse backdrop) const {
    const CExportFrames frames(*this, backdrop);
    const std::string strBase = GetBmpSeriesBaseName(strPath);
    std::vector<BYTE> scratch;
    for (std::size_t i = 0; i < frames.GetFrames().size(); ++i) {
        // A failure ends the series: the files of the earlier frames stay, and the caller is
        // told which file could not be written.
        WriteFileAtomically(GetBmpSeriesFileName(strBase, static_cast<int>(i)), [&](CArchive& ar) {
            WriteBmpFrame(ar, frames.GetFrames()[i].pBits, frames.GetSize(), scratch);
        });
    }
}

std::unique_ptr<CAtomicFileSeries> PrepareBmpSeries(const CKalvettoDoc& doc,
                                                    const std::string& strPath,
                                                    const ExportProgress& progress,
                                                    BackdropUse backdrop) {
    const CExportFrames frames(doc, backdrop);
    const std::string strBase = GetBmpSeriesBaseName(strPath);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < frames.GetFrames().size(); ++i)
        names.push_back(GetBmpSeriesFileName(strBase, static_cast<int>(i)));
    auto pFiles = std::make_unique<CAtomicFileSeries>(std::move(names));
    const int nTotal = static_cast<int>(pFiles->GetCount());
    std::vector<BYTE> scratch;
    for (std::size_t i = 0; i < pFiles->GetCount(); ++i) {
        pFiles->Write(i, [&](CArchive& ar) {
            WriteBmpFrame(ar, frames.GetFrames()[i].pBits, frames.GetSize(), scratch);
        });
        if (progress && !progress(static_cast<int>(i + 1), nTotal))
            throw CExportCancelled();
    }
    return pFiles;
}

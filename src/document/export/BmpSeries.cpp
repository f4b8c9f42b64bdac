// CKalvettoDoc::ExportBmpSeries: one 24-bit BMP a frame, numbered from 0000 in playing order.

#include <vector>

#include "document/Backdrop.h"
#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/KalvettoDoc.h"

void CKalvettoDoc::ExportBmpSeries(const std::string& strPath, BackdropUse backdrop) const {
    const std::string strBase = GetBmpSeriesBaseName(strPath);
    std::vector<BYTE> scratch;
    for (int i = 0; i < GetFrameCount(); ++i) {
        // A failure ends the series: the files of the earlier frames stay, and the caller is
        // told which file could not be written.
        WriteFileAtomically(GetBmpSeriesFileName(strBase, i),
                            [&](CArchive& ar) { WriteBmpSeriesFrame(ar, i, scratch, backdrop); });
    }
}

void CKalvettoDoc::WriteBmpSeriesFrame(CArchive& ar, int nFrame, std::vector<BYTE>& scratch,
                                       BackdropUse backdrop) const {
    std::vector<BYTE> mono;
    WriteBmpFrame(ar, GetOutputFrameBits(*this, nFrame, backdrop, mono), m_sizeFrame, scratch);
}

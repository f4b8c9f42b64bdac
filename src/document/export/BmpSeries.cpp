// CKalvettoDoc::ExportBmpSeries: one 24-bit BMP a frame, numbered from 0000 in playing order.

#include <vector>

#include "document/io/Archive.h"
#include "document/io/AtomicFile.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/KalvettoDoc.h"

void CKalvettoDoc::ExportBmpSeries(const std::string& strPath) const {
    const std::string strBase = GetBmpSeriesBaseName(strPath);
    std::vector<BYTE> scratch;
    for (int i = 0; i < GetFrameCount(); ++i) {
        // A failure ends the series: the files of the earlier frames stay, and the caller is
        // told which file could not be written.
        WriteFileAtomically(GetBmpSeriesFileName(strBase, i),
                            [&](CArchive& ar) { WriteBmpSeriesFrame(ar, i, scratch); });
    }
}

void CKalvettoDoc::WriteBmpSeriesFrame(CArchive& ar, int nFrame, std::vector<BYTE>& scratch) const {
    const std::size_t nFrameBytes = static_cast<std::size_t>(GetFrameByteSize());
    const CBitmap& bm = m_frameList[static_cast<std::size_t>(nFrame)]->m_bitmap;
    const BYTE* pBits = bm.GetBits();
    std::vector<BYTE> mono;
    if (bm.GetByteSize() != nFrameBytes || bm.GetWidth() != m_sizeFrame.cx) {
        mono.assign(nFrameBytes, BYTE{0xFF});
        bm.GetBitmapBits(static_cast<DWORD>(nFrameBytes), mono.data());
        pBits = mono.data();
    }
    WriteBmpFrame(ar, pBits, m_sizeFrame, scratch);
}

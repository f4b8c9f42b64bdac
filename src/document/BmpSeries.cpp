// CKalvettoDoc::ExportBmpSeries: one 24-bit BMP a frame, numbered from 0000 in playing order.

#include <vector>

#include "document/Archive.h"
#include "document/AtomicFile.h"
#include "document/BmpSeriesWriter.h"
#include "document/KalvettoDoc.h"

void CKalvettoDoc::ExportBmpSeries(const std::string& strPath) const {
    const std::string strBase = GetBmpSeriesBaseName(strPath);
    const std::size_t nFrameBytes = static_cast<std::size_t>(GetFrameByteSize());
    std::vector<BYTE> mono(nFrameBytes);
    std::vector<BYTE> buf24;
    for (std::size_t i = 0; i < m_frameList.size(); ++i) {
        const CBitmap& bm = m_frameList[i]->m_bitmap;
        const BYTE* pBits = bm.GetBits();
        if (bm.GetByteSize() != nFrameBytes || bm.GetWidth() != m_sizeFrame.cx) {
            std::fill(mono.begin(), mono.end(), BYTE{0xFF});
            bm.GetBitmapBits(static_cast<DWORD>(nFrameBytes), mono.data());
            pBits = mono.data();
        }
        // A failure ends the series: the files of the earlier frames stay, and the caller is
        // told which file could not be written.
        WriteFileAtomically(GetBmpSeriesFileName(strBase, static_cast<int>(i)),
                            [&](CArchive& ar) { WriteBmpFrame(ar, pBits, m_sizeFrame, buf24); });
    }
}

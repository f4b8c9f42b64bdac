/*
 * Turns packed 1-bit frames into C arrays by inverting and bit-reversing each pixel byte.
 * PrepareXbm collects the frames and has a one-file series written through WriteXbm; ExportXbm
 * does the same and commits at once. A cancel is thrown out of WriteXbm, so Commit is then never
 * reached.
 */
#include "document/export/XbmWriter.h"

#include "document/io/Archive.h"
#include "document/export/CSourceText.h"
#include "document/KalvettoDoc.h"

void WriteXbm(CArchive& ar, const CExportFrames& frames, const std::string& strName,
              const ExportProgress& progress) {
    const CSize size = frames.GetSize();
    // Pillow wants the two defines first, one right after the other.
    WriteText(ar, "#define " + strName + "_width " + std::to_string(size.cx) + "\n");
    WriteText(ar, "#define " + strName + "_height " + std::to_string(size.cy) + "\n");
    const auto cells = frames.GetFrames();
    // Bytes that hold pixels, rounded up: a width of 10 gives 2. The source rows still advance by
    // GetStride(), which may be longer.
    const std::size_t nRowBytes = (static_cast<std::size_t>(size.cx) + 7) / 8;
    CHexBytesWriter hex(ar, "   ", 12);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        WriteText(ar, "static unsigned char " + strName + "_" + std::to_string(i) + "_bits[" +
                          (i == 0 ? std::string() : "sizeof " + strName + "_0_bits") +
                          "] = {\n");
        for (int y = 0; y < size.cy; ++y) {
            const BYTE* pRow = cells[i].pBits + static_cast<std::size_t>(y) * frames.GetStride();
            for (std::size_t k = 0; k < nRowBytes; ++k) {
                // Frame bits are 1 for white, leftmost first; XBM sets bits for black,
                // leftmost last.
                BYTE b = static_cast<BYTE>(~pRow[k]);
                // Three swaps reverse the bit order: halves, then pairs, then neighbours. 0x01
                // becomes 0x10, then 0x40, then 0x80.
                b = static_cast<BYTE>((b & 0xF0) >> 4 | (b & 0x0F) << 4);
                b = static_cast<BYTE>((b & 0xCC) >> 2 | (b & 0x33) << 2);
                b = static_cast<BYTE>((b & 0xAA) >> 1 | (b & 0x55) << 1);
                // Clears the bits after the row's last pixel, which the inversion may have set to
                // black. At width 10, byte 1 has 2 valid pixels and the mask is 0x03; full bytes
                // get 0xFF.
                const int nValid = static_cast<int>(
                    std::min<std::size_t>(8, static_cast<std::size_t>(size.cx) - k * 8));
                hex.Add(static_cast<BYTE>(b & ((1u << nValid) - 1)));
            }
        }
        hex.Finish();
        WriteText(ar, "};\n");
        // Asked after each finished array, the last one included, so a false there still cancels
        // the export.
        if (progress && !progress(static_cast<int>(i + 1), static_cast<int>(cells.size())))
            throw CExportCancelled();
    }
}

std::unique_ptr<CAtomicFileSeries> PrepareXbm(const CKalvettoDoc& doc, const std::string& strPath,
                                              const ExportProgress& progress,
                                              BackdropUse backdrop) {
    const CExportFrames frames(doc, backdrop);
    auto pFiles = std::make_unique<CAtomicFileSeries>(std::vector<std::string>{strPath});
    pFiles->Write(0, [&](CArchive& ar) {
        WriteXbm(ar, frames, GetCIdentifier(strPath), progress);
    });
    return pFiles;
}

void ExportXbm(const CKalvettoDoc& doc, const std::string& strPath,
               const ExportProgress& progress, BackdropUse backdrop) {
    PrepareXbm(doc, strPath, progress, backdrop)->Commit();
}

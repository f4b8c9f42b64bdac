/*
 * Writes an animation as a C header: an opening comment, size macros, a table of durations, then
 * the frames, raw or compressed. Each frame is first packed to one bit a pixel, in rows or in
 * pages of eight rows. Compressed frames are all coded before any text is written, while raw
 * frames are packed again one at a time as they are written. The prepare function puts the header
 * into a one-file atomic series, and the export function commits it.
 */
#include "document/export/CArrayWriter.h"

#include <cctype>
#include <span>
#include <vector>

#include "document/io/Archive.h"
#include "document/export/CArrayDecoderSource.h"
#include "document/export/CSourceText.h"
#include "document/KalvettoDoc.h"

namespace {

// Frame bits are 1 for white.
bool IsSet(const BYTE* pBits, std::size_t nStride, int x, int y, CArraySetBits setBits) {
    // The leftmost pixel is the top bit: x = 10 is in byte 1, shifted down by 5.
    const bool bWhite = (pBits[static_cast<std::size_t>(y) * nStride + x / 8] >> (7 - x % 8)) & 1;
    return bWhite == (setBits == CArraySetBits::White);
}

// Appends the rows without the stride's padding. A width of 10 takes 2 bytes a row with 6 spare
// bits, so the last byte's mask is 0xC0; a width that is a multiple of 8 has the mask 0xFF.
void PackRows(const BYTE* pBits, std::size_t nStride, CSize size, CArraySetBits setBits,
              std::vector<BYTE>& out) {
    const std::size_t nRow = (static_cast<std::size_t>(size.cx) + 7) / 8;
    const int nSpare = static_cast<int>(nRow * 8 - static_cast<std::size_t>(size.cx));
    const BYTE bLastMask = static_cast<BYTE>(0xFF << nSpare);
    const BYTE bFlip = setBits == CArraySetBits::Black ? 0xFF : 0x00;
    for (int y = 0; y < size.cy; ++y) {
        const BYTE* pRow = pBits + static_cast<std::size_t>(y) * nStride;
        // The flip comes before the mask, so the spare bits are 0 whichever colour is set.
        for (std::size_t k = 0; k < nRow; ++k)
            out.push_back(static_cast<BYTE>((pRow[k] ^ bFlip) & (k + 1 == nRow ? bLastMask : 0xFF)));
    }
}

// Appends one byte for each column of each page, the top pixel in bit 0. With a height of 12 the
// second page has only rows 8 to 11, and its upper four bits stay 0.
void PackPages(const BYTE* pBits, std::size_t nStride, CSize size, CArraySetBits setBits,
               std::vector<BYTE>& out) {
    for (int y0 = 0; y0 < size.cy; y0 += 8) {
        for (int x = 0; x < size.cx; ++x) {
            BYTE b = 0;
            for (int k = 0; k < 8 && y0 + k < size.cy; ++k) {
                if (IsSet(pBits, nStride, x, y0 + k, setBits))
                    b = static_cast<BYTE>(b | (1u << k));
            }
            out.push_back(b);
        }
    }
}

}  // namespace

// Must agree with what PackRows and PackPages append, since it sizes the generated arrays. A 10 x
// 12 frame takes 2 * 12 = 24 bytes in rows and 10 * 2 = 20 in pages; a negative side counts as 0.
std::size_t GetCArrayFrameBytes(CSize size, CArrayLayout layout) {
    const std::size_t cx = static_cast<std::size_t>(size.cx > 0 ? size.cx : 0);
    const std::size_t cy = static_cast<std::size_t>(size.cy > 0 ? size.cy : 0);
    return layout == CArrayLayout::Rows ? (cx + 7) / 8 * cy : cx * ((cy + 7) / 8);
}

void WriteCArray(CArchive& ar, const CExportFrames& frames, const std::string& strName,
                 const CArrayOptions& options, const ExportProgress& progress) {
    const CSize size = frames.GetSize();
    const auto cells = frames.GetFrames();
    const std::size_t nBytes = GetCArrayFrameBytes(size, options.layout);
    const bool bRows = options.layout == CArrayLayout::Rows;
    // Clears out first, so the same vector can serve frame after frame.
    const auto pack = [&](std::size_t i, std::vector<BYTE>& out) {
        out.clear();
        if (bRows)
            PackRows(cells[i].pBits, frames.GetStride(), size, options.setBits, out);
        else
            PackPages(cells[i].pBits, frames.GetStride(), size, options.setBits, out);
    };
    // Stops by throwing, which also leaves the archive's writer before the series can be
    // committed. It is called once a frame, in the coding loop for compressed output and in the
    // writing loop for raw output.
    const auto stillWanted = [&](std::size_t nDone) {
        if (progress && !progress(static_cast<int>(nDone), static_cast<int>(cells.size())))
            throw CExportCancelled();
    };
    // The frames are coded before anything is written: the header's comment gives their size.
    CCodedFrames coded;
    if (options.compression != CArrayCompression::None) {
        // The zeros stand for the buffer as the generated decoder clears it before frame 0. prev
        // must be as long as a packed frame, because the coder compares the two byte by byte.
        std::vector<BYTE> packed, prev(nBytes, 0);
        for (std::size_t i = 0; i < cells.size(); ++i) {
            pack(i, packed);
            coded.offsets.push_back(coded.data.size());
            AppendFrameCode(packed,
                            options.compression == CArrayCompression::Delta
                                ? std::span<const BYTE>(prev)
                                : std::span<const BYTE>(),
                            coded.data);
            // The frame just coded becomes the one to compare with; the older buffer is emptied by
            // the next pack.
            std::swap(prev, packed);
            stillWanted(i + 1);
        }
        // One closing offset more than the frames, because the decoder finds the end of frame i at
        // offsets[i + 1].
        coded.offsets.push_back(coded.data.size());
    }

    const std::string strGuard = GetCIncludeGuard(strName);
    const std::string strW = std::to_string(size.cx), strH = std::to_string(size.cy);
    WriteText(ar, "/* " + strName + ": " + std::to_string(cells.size()) + " frames of " + strW +
                      " x " + strH + " pixels, 1 bit a pixel, a set bit " +
                      (options.setBits == CArraySetBits::Black ? "black" : "white") + ".\n");
    WriteText(ar, bRows ? " * Rows top to bottom, each padded to a byte; the leftmost pixel is "
                          "the most\n * significant bit.\n"
                        : " * Pages of 8 rows top to bottom, columns left to right; in each "
                          "byte the top\n * pixel is the least significant bit.\n");
    WriteText(ar, " * Frame i is shown for " + strName + "_durations_ms[i] milliseconds.");
    // The comment is still open here; these sentences carry on from the durations line, and the
    // next write closes it.
    if (options.compression != CArrayCompression::None)
        WriteCodedComment(ar, strName, options.compression, coded, cells.size() * nBytes);
    WriteText(ar, " */\n");
    WriteText(ar, "#ifndef " + strGuard + "\n#define " + strGuard + "\n\n#include <stdint.h>\n\n");
    WriteText(ar, "#define " + strName + "_width " + strW + "\n");
    WriteText(ar, "#define " + strName + "_height " + strH + "\n");
    WriteText(ar, "#define " + strName + "_count " + std::to_string(cells.size()) + "\n");
    // The decoder's text uses this macro to clear the buffer for delta frames, so it must come
    // before the decoder.
    if (options.compression != CArrayCompression::None)
        WriteText(ar, "#define " + strName + "_frame_bytes " + std::to_string(nBytes) + "\n");
    WriteText(ar, "\n");

    WriteText(ar, "static const uint32_t " + strName + "_durations_ms[" + strName +
                      "_count] = {\n");
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // Times are held in units of 10 ms: 12 is written as 120. The product is taken in long
        // long so that a large time does not overflow int.
        WriteText(ar, "    " + std::to_string(static_cast<long long>(cells[i].nTime) * 10) +
                          (i + 1 < cells.size() ? ",\n" : "\n"));
    }
    WriteText(ar, "};\n\n");

    if (options.compression != CArrayCompression::None) {
        WriteCodedFrames(ar, strName, options.compression, coded);
        WriteText(ar, "#endif\n");
        // The compressed form has closed the include guard already; what follows is for raw frames
        // only.
        return;
    }
    WriteText(ar, "static const uint8_t " + strName + "_frames[" + strName + "_count][" +
                      std::to_string(nBytes) + "] = {\n");
    CHexBytesWriter hex(ar, "        ", 16);
    std::vector<BYTE> packed;
    packed.reserve(nBytes);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        pack(i, packed);
        WriteText(ar, "    {   /* frame " + std::to_string(i) + " */\n");
        for (BYTE b : packed)
            hex.Add(b);
        // Called for each frame, so that one frame's bytes are finished before its brace closes.
        hex.Finish();
        WriteText(ar, i + 1 < cells.size() ? "    },\n" : "    }\n");
        stillWanted(i + 1);
    }
    WriteText(ar, "};\n\n#endif\n");
}

std::unique_ptr<CAtomicFileSeries> PrepareCArray(const CKalvettoDoc& doc,
                                                 const std::string& strPath,
                                                 const CArrayOptions& options,
                                                 const ExportProgress& progress) {
    const CExportFrames frames(doc, options.backdrop);
    // A series of one file, to get the same temporary name and commit as the numbered exports.
    auto pFiles = std::make_unique<CAtomicFileSeries>(std::vector<std::string>{strPath});
    pFiles->Write(0, [&](CArchive& ar) {
        WriteCArray(ar, frames, GetCIdentifier(strPath), options, progress);
    });
    return pFiles;
}

void ExportCArray(const CKalvettoDoc& doc, const std::string& strPath,
                  const CArrayOptions& options, const ExportProgress& progress) {
    // Commit is reached only when the whole header was written; a cancellation or a failed write
    // throws before it.
    PrepareCArray(doc, strPath, options, progress)->Commit();
}

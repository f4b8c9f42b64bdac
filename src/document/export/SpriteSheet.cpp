/*
 * Lays the frames out in a grid, writes them as one PNG and describes each cell in a JSON file
 * beside it. PrepareSpriteSheet drives this: it checks the names, works out the layout, and
 * derives both the JSON and the picture from that one layout. WriteSpriteSheetPng composes a
 * single pixel row whenever the encoder asks for one. Both files belong to one CAtomicFileSeries,
 * which ExportSpriteSheet commits at once and other callers commit themselves.
 */
#include "document/export/SpriteSheet.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/io/AtomicFileSeries.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/KalvettoDoc.h"
#include "document/export/PngWriter.h"

namespace {

std::string NameOf(const std::string& strPath) {
    const auto nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

// Copies nBits bits from the start of pSrc to bit nDstBit of pDst (most significant bit first);
// the other bits of pDst stay.
void CopyBits(BYTE* pDst, std::size_t nDstBit, const BYTE* pSrc, std::size_t nBits) {
    // With a shift, each source byte straddles two destination bytes. nDstBit = 10 and nBits = 13
    // start at bit 2 of byte 1: source byte 0 puts 6 bits there and 2 in byte 2, and the last 5
    // bits go one at a time.
    const unsigned nShift = static_cast<unsigned>(nDstBit % 8);
    BYTE* d = pDst + nDstBit / 8;
    const std::size_t nFull = nBits / 8;
    if (nShift == 0) {
        std::memcpy(d, pSrc, nFull);
    } else {
        const BYTE bHigh = static_cast<BYTE>(0xFF << (8 - nShift));  // bits of d[k] before
        for (std::size_t k = 0; k < nFull; ++k) {
            d[k] = static_cast<BYTE>((d[k] & bHigh) | (pSrc[k] >> nShift));
            d[k + 1] = static_cast<BYTE>((d[k + 1] & ~bHigh) | (pSrc[k] << (8 - nShift)));
        }
    }
    // The last 0 to 7 bits go singly, so that what follows the run in the final byte, such as
    // white padding, survives.
    for (std::size_t b = nFull * 8; b < nBits; ++b) {
        const std::size_t nTo = nDstBit + b;
        const BYTE bMask = static_cast<BYTE>(0x80 >> (nTo % 8));
        if ((pSrc[b / 8] >> (7 - b % 8)) & 1)
            pDst[nTo / 8] |= bMask;
        else
            pDst[nTo / 8] &= static_cast<BYTE>(~bMask);
    }
}

// The length of the UTF-8 sequence at p (of n bytes left), or 0 when it is not one.
std::size_t Utf8Length(const unsigned char* p, std::size_t n) {
    // n must be at least 1, since p[0] is read first; the loops that call this stop at the end of
    // the text.
    std::size_t nLen;
    // The smallest code point that needs this many bytes, to catch overlong forms: C0 80 decodes
    // to 0, below 0x80, and is refused.
    unsigned nMin;
    if (p[0] < 0x80)
        return 1;
    if ((p[0] & 0xE0) == 0xC0) {
        nLen = 2;
        nMin = 0x80;
    } else if ((p[0] & 0xF0) == 0xE0) {
        nLen = 3;
        nMin = 0x800;
    } else if ((p[0] & 0xF8) == 0xF0) {
        nLen = 4;
        nMin = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text has to be refused before the bytes after p[0] are
    // read.
    if (n < nLen)
        return 0;
    // Strips the length marker from the lead byte: for 3 bytes, 0x7F >> 3 leaves the mask 0x0F.
    unsigned nCode = p[0] & (0x7F >> nLen);
    for (std::size_t k = 1; k < nLen; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
        nCode = nCode << 6 | (p[k] & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not UTF-8.
    if (nCode < nMin || nCode > 0x10FFFF || (nCode >= 0xD800 && nCode <= 0xDFFF))
        return 0;
    return nLen;
}

std::string Rect(int x, int y, int w, int h) {
    return "{ \"x\": " + std::to_string(x) + ", \"y\": " + std::to_string(y) +
           ", \"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h) + " }";
}

std::string Size(int w, int h) {
    return "{ \"w\": " + std::to_string(w) + ", \"h\": " + std::to_string(h) + " }";
}

}  // namespace

// Padding also comes before the first column and row. With padding 2, 3 columns and frames of 10 x
// 8, frame 4 is in column 1, row 1, at (14, 12).
CPoint SpriteSheetLayout::GetCellOrigin(int i) const {
    return CPoint(nPadding + (i % nColumns) * (sizeFrame.cx + nPadding),
                  nPadding + (i / nColumns) * (sizeFrame.cy + nPadding));
}

// nColumns = 0 asks for a near-square grid: the smallest column count whose square holds every
// frame. 10 frames give 4 columns and 3 rows.
SpriteSheetLayout GetSpriteSheetLayout(int nFrames, CSize sizeFrame, int nColumns,
                                       int nPadding) {
    if (nFrames <= 0)
        throw std::invalid_argument("The animation has no frames.");
    if (nColumns < 0)
        throw std::invalid_argument("The number of columns must be 1 or more.");
    if (nPadding < 0 || nPadding > kMaxSheetPadding)
        throw std::invalid_argument("The padding must be from 0 to " +
                                    std::to_string(kMaxSheetPadding) + " pixels.");
    SpriteSheetLayout layout;
    if (nColumns == 0) {
        nColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(nFrames))));
        // The square root of a double may land a hair off a whole number.
        while (static_cast<long long>(nColumns) * nColumns < nFrames)
            ++nColumns;
        while (nColumns > 1 && static_cast<long long>(nColumns - 1) * (nColumns - 1) >= nFrames)
            --nColumns;
    }
    // Columns beyond the number of frames would stay empty: 20 columns for 10 frames become 10 in
    // one row.
    layout.nColumns = std::min(nColumns, nFrames);
    layout.nRows = (nFrames + layout.nColumns - 1) / layout.nColumns;
    layout.nPadding = nPadding;
    layout.sizeFrame = sizeFrame;
    // Multiplied in 64 bits, since the casts to int below are valid only after the INT_MAX check.
    const long long cx = static_cast<long long>(layout.nColumns) * (sizeFrame.cx + nPadding) + nPadding;
    const long long cy = static_cast<long long>(layout.nRows) * (sizeFrame.cy + nPadding) + nPadding;
    if (cx > INT_MAX || cy > INT_MAX)
        throw std::invalid_argument("The sheet would be larger than a PNG picture can be.");
    layout.sizeSheet = CSize(static_cast<int>(cx), static_cast<int>(cy));
    return layout;
}

std::string GetSpriteSheetJsonPath(const std::string& strPngPath) {
    return GetBmpSeriesBaseName(strPngPath) + ".json";
}

void WriteSpriteSheetPng(CArchive& ar, const CExportFrames& frames,
                         const SpriteSheetLayout& layout, const ExportProgress& progress,
                         PngCompression compression) {
    const auto cells = frames.GetFrames();
    const int h = layout.sizeFrame.cy;
    const int nPad = layout.nPadding;
    const std::size_t w = static_cast<std::size_t>(layout.sizeFrame.cx);
    const std::size_t nRowBytes = (static_cast<std::size_t>(layout.sizeSheet.cx) + 7) / 8;
    WriteMonoPng(ar, layout.sizeSheet, [&](int y, BYTE* pRow) {
        // The padding and the cells after the last frame stay white.
        std::memset(pRow, 0xFF, nRowBytes);
        // Has to come before the arithmetic below: in the top padding y - nPad is negative, and so
        // would the frame row be.
        if (y < nPad)
            return;
        // With padding 2 and height 8, y = 13 gives 11 / 10 = cell row 1 and 11 % 10 = frame row
        // 1. Remainders 8 and 9 are the padding below a cell.
        const int nCellRow = (y - nPad) / (h + nPad);
        const int nFrameRow = (y - nPad) % (h + nPad);
        if (nFrameRow >= h)
            return;
        const std::size_t nFirst = static_cast<std::size_t>(nCellRow) * layout.nColumns;
        for (int c = 0; c < layout.nColumns && nFirst + c < cells.size(); ++c) {
            const std::size_t x = static_cast<std::size_t>(nPad) + c * (w + nPad);
            // Just w bits are copied, so the unused bits that end a frame's row never reach the
            // sheet.
            CopyBits(pRow, x,
                     cells[nFirst + c].pBits + static_cast<std::size_t>(nFrameRow) * frames.GetStride(),
                     w);
        }
        // One step a row of frames, told once it is done.
        if (progress && nFrameRow == h - 1 && !progress(nCellRow + 1, layout.nRows))
            throw CExportCancelled();
    }, compression);
}

std::string GetSpriteSheetJson(const CExportFrames& frames, const SpriteSheetLayout& layout,
                               const std::string& strImage) {
    // Frames are named by the picture's stem and a number from 0, such as "walk 0" for walk.png.
    const std::string strStem = GetBmpSeriesBaseName(strImage);
    const int w = layout.sizeFrame.cx, h = layout.sizeFrame.cy;
    std::string s = "{ \"frames\": [\n";
    const auto cells = frames.GetFrames();
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // WriteSpriteSheetPng works out the same positions on its own, so a change to the grid
        // arithmetic has to be made in both places.
        const CPoint origin = layout.GetCellOrigin(static_cast<int>(i));
        const int x = origin.x, y = origin.y;
        s += "   {\n";
        s += "    \"filename\": " + JsonQuoted(strStem + " " + std::to_string(i)) + ",\n";
        s += "    \"frame\": " + Rect(x, y, w, h) + ",\n";
        s += "    \"rotated\": false,\n";
        s += "    \"trimmed\": false,\n";
        s += "    \"spriteSourceSize\": " + Rect(0, 0, w, h) + ",\n";
        s += "    \"sourceSize\": " + Size(w, h) + ",\n";
        // Frame times are hundredths of a second.
        s += "    \"duration\": " + std::to_string(static_cast<long long>(cells[i].nTime) * 10) +
             "\n";
        s += i + 1 < cells.size() ? "   },\n" : "   }\n";
    }
    s += " ],\n";
    s += " \"meta\": {\n";
    s += "  \"app\": \"Kalvetto\",\n";
    s += "  \"version\": " + JsonQuoted(KALVETTO_VERSION) + ",\n";
    s += "  \"image\": " + JsonQuoted(strImage) + ",\n";
    // The texture importers make of it; the PNG itself is 1-bit greyscale.
    s += "  \"format\": \"RGBA8888\",\n";
    s += "  \"size\": " + Size(layout.sizeSheet.cx, layout.sizeSheet.cy) + ",\n";
    s += "  \"scale\": \"1\"\n";
    s += " }\n}\n";
    return s;
}

std::unique_ptr<CAtomicFileSeries> PrepareSpriteSheet(const CKalvettoDoc& doc,
                                                      const std::string& strPath, int nColumns,
                                                      const ExportProgress& progress,
                                                      BackdropUse backdrop, int nPadding,
                                                      PngCompression compression) {
    const std::string strJsonPath = GetSpriteSheetJsonPath(strPath);
    // Happens when the sheet itself is given a .json extension: both files would then claim one
    // name.
    if (strJsonPath == strPath)
        throw std::invalid_argument("The sheet \"" + strPath +
                                    "\" cannot be named like its JSON file.");
    // JSON holds Unicode text only: a name of other bytes could not name the picture there.
    const std::string strImage = NameOf(strPath);
    const auto* pName = reinterpret_cast<const unsigned char*>(strImage.data());
    // A length of 0 throws, so i advances on each completed pass and the loop ends.
    for (std::size_t i = 0, nLen = 0; i < strImage.size(); i += nLen) {
        nLen = Utf8Length(pName + i, strImage.size() - i);
        if (nLen == 0)
            throw std::invalid_argument("The sheet's file name \"" + strImage +
                                        "\" is not UTF-8 text, which its JSON file cannot "
                                        "hold: choose another name.");
    }
    const CExportFrames frames(doc, backdrop);
    const SpriteSheetLayout layout =
        GetSpriteSheetLayout(static_cast<int>(frames.GetFrames().size()), frames.GetSize(),
                             nColumns, nPadding);
    // Layout and text are ready before the file series is created, so a bad column count or
    // padding throws before that.
    const std::string strJson = GetSpriteSheetJson(frames, layout, strImage);
    auto pFiles = std::make_unique<CAtomicFileSeries>(
        std::vector<std::string>{strPath, strJsonPath});
    // Index 0 is the PNG and 1 the JSON, in the order of the path list above.
    pFiles->Write(0, [&](CArchive& ar) { WriteSpriteSheetPng(ar, frames, layout, progress, compression);
    });
    pFiles->Write(1, [&](CArchive& ar) { ar.Write(strJson.data(), strJson.size()); });
    return pFiles;
}

void ExportSpriteSheet(const CKalvettoDoc& doc, const std::string& strPath, int nColumns,
                       const ExportProgress& progress, BackdropUse backdrop, int nPadding,
                       PngCompression compression) {
    PrepareSpriteSheet(doc, strPath, nColumns, progress, backdrop, nPadding, compression)
        ->Commit();
}

std::string JsonQuoted(const std::string& str) {
    static const char kHex[] = "0123456789abcdef";
    std::string s = "\"";
    const auto* p = reinterpret_cast<const unsigned char*>(str.data());
    const std::size_t n = str.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char ch = p[i];
        if (ch == '"' || ch == '\\') {
            s += '\\';
            s += static_cast<char>(ch);
        } else if (ch == '\n') {
            s += "\\n";
        } else if (ch == '\t') {
            s += "\\t";
        } else if (ch < 0x20) {
            s += "\\u00";
            s += kHex[ch >> 4];
            s += kHex[ch & 15];
        } else if (ch >= 0x80) {
            const std::size_t nLen = Utf8Length(p + i, n - i);
            if (nLen == 0) {
                s += "\\ufffd";
                ++i;
                continue;
            }
            // The sequence is copied and skipped whole; continue avoids the single step at the
            // loop's end, which would drop the byte after it.
            s.append(str, i, nLen);
            i += nLen;
            continue;
        } else {
            s += static_cast<char>(ch);
        }
        ++i;
    }
    return s + "\"";
}

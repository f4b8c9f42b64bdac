#pragma once
// The animation as one 1-bit PNG with the frames in a grid, row by row in playing order, and a
// JSON file beside it in the "frames array" layout of sprite-sheet importers: frames[] with
// filename, frame {x, y, w, h}, rotated, trimmed, spriteSourceSize, sourceSize and duration in
// ms; meta with app, version, image, format, size and scale.

#include <memory>
#include <string>

#include "document/io/AtomicFileSeries.h"
#include "document/export/ExportFrames.h"
#include "document/export/PngWriter.h"

class CArchive;
class CKalvettoDoc;

struct SpriteSheetLayout {
    int nColumns = 0;
    int nRows = 0;
    int nPadding = 0;  // white pixels between the cells and around them
    CSize sizeFrame;
    CSize sizeSheet;

    CPoint GetCellOrigin(int i) const;
};

constexpr int kMaxSheetPadding = 1024;

// nColumns 0 asks for ceil(sqrt(frames)); more columns than frames are not used. Throws
// std::invalid_argument for no frames, fewer than 0 columns, a padding outside 0 …
// kMaxSheetPadding, or a sheet larger than PNG holds.
SpriteSheetLayout GetSpriteSheetLayout(int nFrames, CSize sizeFrame, int nColumns,
                                       int nPadding = 0);

// OUT.png gives OUT.json: the path with the extension of its last component replaced.
std::string GetSpriteSheetJsonPath(const std::string& strPngPath);

void WriteSpriteSheetPng(CArchive& ar, const CExportFrames& frames,
                         const SpriteSheetLayout& layout, const ExportProgress& progress = {},
                         PngCompression compression = PngCompression::Fast);
// strImage is the PNG's file name as meta.image names it; frame i is called "<stem> <i>".
std::string GetSpriteSheetJson(const CExportFrames& frames, const SpriteSheetLayout& layout,
                               const std::string& strImage);

// Writes the PNG and the JSON together or neither. Throws CFileException naming the file that
// could not be written, std::invalid_argument as GetSpriteSheetLayout or for a PNG path that
// is the JSON's, CExportCancelled.
void ExportSpriteSheet(const CKalvettoDoc& doc, const std::string& strPath, int nColumns = 0,
                       const ExportProgress& progress = {},
                       BackdropUse backdrop = BackdropUse::Include, int nPadding = 0,
                       PngCompression compression = PngCompression::Fast);
// The same, with the files left under their temporary names until the caller commits them.
std::unique_ptr<CAtomicFileSeries> PrepareSpriteSheet(const CKalvettoDoc& doc,
                                                      const std::string& strPath,
                                                      int nColumns = 0,
                                                      const ExportProgress& progress = {},
                                                      BackdropUse backdrop = BackdropUse::Include,
                                                      int nPadding = 0,
                                                      PngCompression compression =
                                                          PngCompression::Fast);

// A string as a JSON string literal, quotes included. Bytes that are not UTF-8 become U+FFFD.
std::string JsonQuoted(const std::string& str);

#pragma once
// Every export of the animation the same way: one preparation writes all of its files under
// temporary names, telling progress as it encodes and stopping when told to; the caller commits
// them once it has ended, so that a Cancel or a failure leaves the previous files as they were.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "document/export/CArrayWriter.h"
#include "document/export/ExportFrames.h"
#include "document/gif/GifExportOptions.h"
#include "document/io/AtomicFileSeries.h"

class CKalvettoDoc;

enum class ExportFormat { Gif, BmpSeries, PngSeries, SpriteSheet, Xbm, CArray };

struct ExportRequest {
    ExportFormat format = ExportFormat::Gif;
    std::string strPath;       // the file chosen; a series numbers its files after it
    GifExportOptions gif;      // Gif
    int nColumns = 0;          // SpriteSheet: 0 for the squarest grid
    int nPadding = 0;          // SpriteSheet: white pixels between the cells and around them
    CArrayOptions cArray;      // CArray
    BackdropUse backdrop = BackdropUse::Include;  // every format: the frames over the backdrop
    // A series: the higher-numbered files of an older, longer series go with the commit.
    bool bReplaceSeries = false;
};

// The files of an older, longer series that a series export of request.strPath with nFrames
// frames would leave behind, in number order; none for the formats that are no series.
std::vector<std::string> FindOlderExportFiles(const ExportRequest& request, int nFrames);

// Throws CFileException naming the file that could not be written, CExportCancelled, and what
// the format refuses (std::exception).
std::unique_ptr<CAtomicFileSeries> PrepareExport(const CKalvettoDoc& doc,
                                                 const ExportRequest& request,
                                                 const ExportProgress& progress = {});

// What the user reads when an export of strChosen failed with error (from the preparation or
// the commit): the file that could not be written, and why.
std::string GetExportFailureMessage(const std::string& strChosen, const std::exception_ptr& error);

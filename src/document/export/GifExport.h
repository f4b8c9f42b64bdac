#pragma once
// The animated GIF export with the files left under their temporary names until the caller
// commits them (CKalvettoDoc::ExportGif writes and commits at once).

#include <memory>
#include <string>

#include "document/export/ExportFrames.h"
#include "document/gif/GifExportOptions.h"
#include "document/io/AtomicFileSeries.h"

class CKalvettoDoc;

// Throws CFileException naming the file, CExportCancelled.
std::unique_ptr<CAtomicFileSeries> PrepareGif(const CKalvettoDoc& doc, const std::string& strPath,
                                              const GifExportOptions& options,
                                              const ExportProgress& progress = {});

#pragma once
// The animation as numbered 1-bit PNG files, named as the BMP series: <base>0000.png, ... with
// <base> the chosen path less the extension of its last component.

#include <memory>
#include <string>

#include "document/io/AtomicFileSeries.h"
#include "document/export/ExportFrames.h"
#include "document/export/PngWriter.h"

class CKalvettoDoc;

std::string GetPngSeriesFileName(const std::string& strBaseName, int nFrame);

// All or nothing: every file is written before any replaces an earlier one. Throws
// CFileException naming the file that could not be written, CExportCancelled.
void ExportPngSeries(const CKalvettoDoc& doc, const std::string& strPath,
                     const ExportProgress& progress = {}, int nThreads = GetWorkerThreads(),
                     BackdropUse backdrop = BackdropUse::Include,
                     PngCompression compression = PngCompression::Fast);
// The same, with the files left under their temporary names until the caller commits them.
std::unique_ptr<CAtomicFileSeries> PreparePngSeries(const CKalvettoDoc& doc,
                                                    const std::string& strPath,
                                                    const ExportProgress& progress = {},
                                                    int nThreads = GetWorkerThreads(),
                                                    BackdropUse backdrop = BackdropUse::Include,
                                                    PngCompression compression = PngCompression::Fast);

#pragma once
// The animation as numbered 24-bit BMP files (document/export/BmpSeriesWriter.h), all or none.

#include <memory>
#include <string>

#include "document/Backdrop.h"
#include "document/export/ExportFrames.h"
#include "document/io/AtomicFileSeries.h"

class CKalvettoDoc;

// Every file written under its temporary name, to be committed by the caller. Throws
// CFileException naming the file that could not be written, CExportCancelled.
std::unique_ptr<CAtomicFileSeries> PrepareBmpSeries(const CKalvettoDoc& doc,
                                                    const std::string& strPath,
                                                    const ExportProgress& progress = {},
                                                    int nThreads = GetWorkerThreads(),
                                                    BackdropUse backdrop = BackdropUse::Include);

#pragma once
// What the numbered series of kalvetto-cli (export-png, export-bmp) share: --replace-series,
// and saying which files of a longer, older series remain.

#include <functional>
#include <memory>
#include <string>

#include "cli/CliCommon.h"
#include "document/Backdrop.h"
#include "document/export/ExportFrames.h"
#include "document/io/AtomicFileSeries.h"

// What writes a series: PrepareBmpSeries, PreparePngSeries.
using SeriesPrepare = std::function<std::unique_ptr<CAtomicFileSeries>(
    const CKalvettoDoc&, const std::string&, const ExportProgress&, int, BackdropUse)>;

// [--replace-series] [--no-backdrop] IN OUT: the series written for OUT. The files of an
// older, longer series of the same names go with the commit after --replace-series, and are
// otherwise named on stderr.
int RunSeriesCommand(const CliArgs& args, const std::string& strCommand,
                     const std::string& strExt, const SeriesPrepare& prepare);

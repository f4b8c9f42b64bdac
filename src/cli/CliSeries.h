#pragma once
// What the numbered series of kalvetto-cli (export-png, export-bmp) share: --replace-series,
// and saying which files of a longer, older series remain.

#include <memory>
#include <string>

#include "cli/CliCommon.h"
#include "document/io/AtomicFileSeries.h"

// Takes --replace-series out of args; true when it was there.
bool TakeReplaceSeriesOption(CliArgs& args);

// Commits the series written for strPath; the files of an older, longer series of the same
// names go with it when bReplace, and are otherwise named on stderr.
void CommitCliSeries(CAtomicFileSeries& files, const std::string& strPath,
                     const std::string& strExt, bool bReplace);

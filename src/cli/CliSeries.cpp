#include "cli/CliSeries.h"

#include <algorithm>
#include <cstdio>

#include "document/export/BmpSeriesWriter.h"
#include "document/export/OlderSeriesFiles.h"

bool TakeReplaceSeriesOption(CliArgs& args) {
    const auto it = std::find(args.begin(), args.end(), "--replace-series");
    if (it == args.end())
        return false;
    args.erase(it);
    return true;
}

void CommitCliSeries(CAtomicFileSeries& files, const std::string& strPath,
                     const std::string& strExt, bool bReplace) {
    const std::vector<std::string> older = FindOlderSeriesFiles(
        GetBmpSeriesBaseName(strPath), strExt, static_cast<int>(files.GetCount()));
    if (bReplace)
        files.RemoveOnCommit(older);
    files.Commit();
    if (!bReplace && !older.empty())
        std::fprintf(stderr, "kalvetto-cli: %s; --replace-series removes them\n",
                     DescribeOlderSeriesFiles(older).c_str());
}

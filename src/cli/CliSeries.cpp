/*
 * Carries a series export from the command's words to files on disk. Options are stripped first,
 * so that just the two paths may remain; then the document is opened, the given prepare function
 * builds the set of files, and its count is used to find leftovers of a longer series before the
 * commit.
 */
#include "cli/CliSeries.h"

#include <cstdio>

#include "document/export/BmpSeriesWriter.h"
#include "document/export/OlderSeriesFiles.h"
#include "document/KalvettoDoc.h"
#include "document/WorkerThreads.h"

int RunSeriesCommand(const CliArgs& argsGiven, const std::string& strCommand,
                     const std::string& strExt, const SeriesPrepare& prepare) {
    CliArgs args = argsGiven;
    const bool bReplace = std::erase(args, std::string("--replace-series")) > 0;
    const BackdropUse backdrop = TakeBackdropOption(args);
    if (args.size() != 2 || args[0].starts_with("--"))
        throw CCliUsageError(strCommand + " takes IN and OUT" + strExt);
    CKalvettoDoc doc;
    OpenCliInput(doc, args[0]);
    const std::string& strPath = args[1];
    const auto pFiles = prepare(doc, strPath, {}, GetWorkerThreads(), backdrop);
    const std::vector<std::string> older = FindOlderSeriesFiles(
        GetBmpSeriesBaseName(strPath), strExt, static_cast<int>(pFiles->GetCount()));
    // Has to be registered before Commit, which carries out the removal.
    if (bReplace)
        pFiles->RemoveOnCommit(older);
    pFiles->Commit();
    // Reached only when the commit did not throw; the notice leaves the exit code at 0.
    if (!bReplace && !older.empty())
        std::fprintf(stderr, "kalvetto-cli: %s; --replace-series removes them\n",
                     DescribeOlderSeriesFiles(older).c_str());
    return 0;
}

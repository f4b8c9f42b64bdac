// export-png: one 1-bit PNG a frame, named as the BMP series.

#include "cli/CliCommands.h"
#include "cli/CliSeries.h"
#include "document/KalvettoDoc.h"
#include "document/export/PngSeries.h"
#include "document/WorkerThreads.h"

int ExportPngCommand(const CliArgs& argsGiven) {
    CliArgs args = argsGiven;
    const bool bReplace = TakeReplaceSeriesOption(args);
    const BackdropUse backdrop = TakeBackdropOption(args);
    if (args.size() != 2 || args[0].starts_with("--"))
        throw CCliUsageError("export-png takes IN and OUT.png");
    CKalvettoDoc doc;
    OpenCliInput(doc, args[0]);
    CommitCliSeries(*PreparePngSeries(doc, args[1], {}, GetWorkerThreads(), backdrop), args[1],
                    ".png", bReplace);
    return 0;
}

// export-png: one 1-bit PNG a frame, named as the BMP series.

#include "cli/CliCommands.h"
#include "document/KalvettoDoc.h"
#include "document/export/PngSeries.h"

int ExportPngCommand(const CliArgs& argsIn) {
    CliArgs args = argsIn;
    const BackdropUse backdrop = TakeBackdropOption(args);
    if (args.size() != 2)
        throw CCliUsageError("export-png takes IN and OUT.png");
    CKalvettoDoc doc;
    OpenCliInput(doc, args[0]);
    ExportPngSeries(doc, args[1], {}, GetWorkerThreads(), backdrop);
    return 0;
}

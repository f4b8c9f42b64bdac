// export-xbm: X11 bitmap C source, one array a frame.

#include "cli/CliCommands.h"
#include "document/KalvettoDoc.h"
#include "document/export/XbmWriter.h"

int ExportXbmCommand(const CliArgs& argsIn) {
    CliArgs args = argsIn;
    const BackdropUse backdrop = TakeBackdropOption(args);
    if (args.size() != 2)
        throw CCliUsageError("export-xbm takes IN and OUT.xbm");
    CKalvettoDoc doc;
    OpenCliInput(doc, args[0]);
    ExportXbm(doc, args[1], {}, backdrop);
    return 0;
}

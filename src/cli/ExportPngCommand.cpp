// export-png: one 1-bit PNG a frame, named as the BMP series.

#include "cli/CliCommands.h"
#include "document/KalvettoDoc.h"
#include "document/export/PngSeries.h"

int ExportPngCommand(const CliArgs& args) {
    CKalvettoDoc doc;
    OpenCliInput(doc, args[0]);
    ExportPngSeries(doc, args[1]);
    return 0;
}

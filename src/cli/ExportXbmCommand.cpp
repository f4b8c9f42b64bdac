// export-xbm: X11 bitmap C source, one array a frame.

#include "cli/CliCommands.h"
#include "document/KalvettoDoc.h"
#include "document/export/XbmWriter.h"

int ExportXbmCommand(const CliArgs& args) {
    CKalvettoDoc doc;
    OpenCliInput(doc, args[0]);
    ExportXbm(doc, args[1]);
    return 0;
}

// export-png: one 1-bit PNG a frame, named as the BMP series.

#include "cli/CliCommands.h"
#include "cli/CliSeries.h"
#include "document/export/PngSeries.h"

int ExportPngCommand(const CliArgs& args) {
    return RunSeriesCommand(args, "export-png", ".png", PreparePngSeries);
}

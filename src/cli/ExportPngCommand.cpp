// export-png: one 1-bit PNG a frame, named as the BMP series; --compress best for the smallest
// files.

#include "cli/CliCommands.h"
#include "cli/CliSeries.h"
#include "document/export/PngSeries.h"

int ExportPngCommand(const CliArgs& argsIn) {
    CliArgs args = argsIn;
    const PngCompression compression = TakePngCompressionOption(args);
    return RunSeriesCommand(
        args, "export-png", ".png",
        [compression](const CKalvettoDoc& doc, const std::string& strPath,
                      const ExportProgress& progress, int nThreads, BackdropUse backdrop) {
            return PreparePngSeries(doc, strPath, progress, nThreads, backdrop, compression);
        });
}

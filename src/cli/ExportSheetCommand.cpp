// export-sheet [--columns N] [--padding N] [--compress best]: the frames in a grid in one PNG, with white pixels
// between and around the cells, and the JSON that names their places.

#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "document/KalvettoDoc.h"
#include "document/export/SpriteSheet.h"

// Both Take calls remove their words before the loop runs, which leaves it --columns, --padding
// and the file names. Without them "--compress" and "best" would be collected as names and break
// the count of two.
int ExportSheetCommand(const CliArgs& argsIn) {
    CliArgs args = argsIn;
    const BackdropUse backdrop = TakeBackdropOption(args);
    const PngCompression compression = TakePngCompressionOption(args);
    // A typed value must be 1 or more, so 0 reaches ExportSpriteSheet only when --columns was left
    // out.
    int nColumns = 0;
    int nPadding = 0;
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--columns") {
            if (i + 1 == args.size())
                throw CCliUsageError("--columns needs a number");
            nColumns = ParseCliInt(args[++i], "--columns must be a number of 1 or more");
            // i already stands on the value, so args[i] in the message quotes the number and not
            // the option.
            if (nColumns < 1)
                throw CCliUsageError("--columns must be a number of 1 or more, not \"" + args[i] +
                                     "\"");
        } else if (args[i] == "--padding") {
            const std::string strRule = "--padding must be a number of pixels from 0 to " +
                                        std::to_string(kMaxSheetPadding);
            if (i + 1 == args.size())
                throw CCliUsageError("--padding needs a number of pixels");
            nPadding = ParseCliInt(args[++i], strRule.c_str());
            // Unlike --columns, 0 is a valid value here; the upper end, kMaxSheetPadding, is
            // included too.
            if (nPadding < 0 || nPadding > kMaxSheetPadding)
                throw CCliUsageError(strRule + ", not \"" + args[i] + "\"");
        } else {
            files.push_back(args[i]);
        }
    }
    if (files.size() != 2)
        throw CCliUsageError("export-sheet takes IN and OUT.png");
    CKalvettoDoc doc;
    OpenCliInput(doc, files[0]);
    ExportSpriteSheet(doc, files[1], nColumns, {}, backdrop, nPadding, compression);
    return 0;
}

// export-gif [--loop forever|N] [--optimize] [--scale N] IN OUT.gif. Without options the file is the one
// the export has always written: looping for ever, every frame whole.

#include <string>

#include "cli/CliCommands.h"
#include "document/gif/GifExportOptions.h"
#include "document/KalvettoDoc.h"

namespace {

// Returns 0 for endless looping, the same meaning InfoCommand gives to 0 plays. A typed "0" is
// therefore refused by the lower bound and does not turn into "forever".
int ParsePlays(const std::string& str) {
    if (str == "forever") {
        return 0;
    }
    const char* pszRule = "--loop takes \"forever\" or a number of plays from 1 to 65536";
    const int n = ParseCliInt(str, pszRule);
    if (n < 1 || n > GifExportOptions::kMaxPlays) {
        throw CCliUsageError(std::string(pszRule) + ", not \"" + str + "\"");
    }
    return n;
}

int ParseScale(const std::string& str) {
    // The limit in the message comes from the constant the check below uses, so the two cannot
    // drift apart.
    const std::string strRule = "--scale takes a whole number from 1 to " +
                                std::to_string(GifExportOptions::kMaxScale);
    int n = 0;
    try {
        n = ParseCliInt(str, strRule.c_str());
    } catch (const CCliError& e) {
        throw CCliUsageError(e.what());
    }
    if (n < 1 || n > GifExportOptions::kMaxScale)
        throw CCliUsageError(strRule + ", not \"" + str + "\"");
    return n;
}

}  // namespace

// Known options are recognised wherever they stand, and a repeated one overrides the earlier
// value. The two names are gathered apart from them and counted before the input is opened.
int ExportGifCommand(const CliArgs& argsIn) {
    CliArgs args = argsIn;
    GifExportOptions options;
    options.backdrop = TakeBackdropOption(args);
    CliArgs files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--optimize") {
            options.optimize = GifOptimize::Yes;
        } else if (a == "--loop") {
            if (i + 1 == args.size()) {
                throw CCliUsageError("--loop needs \"forever\" or a number of plays");
            }
            // The increment happens before the read, so the value is parsed here and skipped by
            // the loop.
            options.nPlays = ParsePlays(args[++i]);
        } else if (a == "--scale") {
            if (i + 1 == args.size())
                throw CCliUsageError("--scale needs a whole number from 1 to 8");
            options.nScale = ParseScale(args[++i]);
        } else if (a.size() > 1 && a[0] == '-' && files.empty()) {
            // An unknown word with a leading dash is an error only until the first file name:
            // after IN, "-x.gif" is taken as a name. A lone "-" is a name in either place.
            throw CCliUsageError("unknown option \"" + a + "\" for export-gif");
        } else {
            files.push_back(a);
        }
    }
    if (files.size() != 2) {
        throw CCliUsageError("wrong number of arguments for export-gif");
    }
    CKalvettoDoc doc;
    OpenCliInput(doc, files[0]);
    doc.ExportGif(files[1], options);
    return 0;
}

// export-c: a C header of the frames for small displays.

#include <string>
#include <vector>

#include "cli/CliCommands.h"
#include "document/export/CArrayWriter.h"
#include "document/KalvettoDoc.h"

// Strips --no-backdrop from a copy of the words, then sorts the rest into options and file names,
// so options may stand before, between or after the names. A word it does not know counts as a
// name: "--foo IN OUT.h" makes three and fails the count.
int ExportCCommand(const CliArgs& argsIn) {
    CliArgs args = argsIn;
    CArrayOptions options;
    options.backdrop = TakeBackdropOption(args);
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--layout") {
            if (i + 1 == args.size())
                throw CCliUsageError("--layout needs rows or pages");
            // Moving i here consumes the value, which would otherwise be collected as a file name
            // on the next round.
            const std::string& strLayout = args[++i];
            if (strLayout == "rows")
                options.layout = CArrayLayout::Rows;
            else if (strLayout == "pages")
                options.layout = CArrayLayout::Pages;
            else
                throw CCliUsageError("--layout is rows or pages, not \"" + strLayout + "\"");
        } else if (args[i] == "--compress") {
            // The values differ from the "best" of the PNG exports, so TakePngCompressionOption
            // cannot be used here.
            if (i + 1 == args.size())
                throw CCliUsageError("--compress needs rle or delta");
            const std::string& strScheme = args[++i];
            if (strScheme == "rle")
                options.compression = CArrayCompression::Runs;
            else if (strScheme == "delta")
                options.compression = CArrayCompression::Delta;
            else
                throw CCliUsageError("--compress is rle or delta, not \"" + strScheme + "\"");
        } else if (args[i] == "--invert") {
            options.setBits = CArraySetBits::White;
        } else {
            files.push_back(args[i]);
        }
    }
    // Counted before the input is opened, so a wrong command line fails without touching a file.
    if (files.size() != 2)
        throw CCliUsageError("export-c takes IN and OUT.h");
    CKalvettoDoc doc;
    OpenCliInput(doc, files[0]);
    ExportCArray(doc, files[1], options);
    return 0;
}

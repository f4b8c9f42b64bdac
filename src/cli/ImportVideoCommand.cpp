// import-video [options] BASE AT OUT.klv VIDEO: a stretch of a video as 1-bit frames inserted
// before frame AT of BASE, each shown for as long as its picture was; all or nothing.

#include <limits>

#include "cli/CliCommands.h"
#include "cli/CliConversionOptions.h"
#include "document/KalvettoDoc.h"
#include "document/import/VideoImport.h"

namespace {

// These limits repeat the numbers in the checks of ImportVideoCommand, so change both together.
constexpr char kVideoOptions[] =
    "--start S, --end S, --fps 0.01-1000, --step 1-10000, --steady 0-255";
constexpr double kMaxSeconds = 1e7;

}  // namespace

// Reads options up to the first word without "--", checks how they combine, then opens BASE,
// converts the video into a separate document and moves the frames over. The combination checks
// come after the loop, so the order in which options are typed does not matter.
int ImportVideoCommand(const CliArgs& args) {
    CVideoImportSettings settings;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        // Tried first; on false i has not moved, so the code below looks at the same word.
        if (TakeConversionOption(args, i, settings.conversion))
            continue;
        const std::string& strOption = args[i];
        // The name is checked before the value, so a mistyped option gets the list of options even
        // when it is the last word.
        const bool bKnown = strOption == "--start" || strOption == "--end" ||
                            strOption == "--fps" || strOption == "--step" ||
                            strOption == "--steady";
        if (!bKnown)
            throw CCliUsageError("unknown option " + strOption + " (" + kConversionOptions + ", " +
                                 kVideoOptions + ")");
        if (i + 1 >= args.size())
            throw CCliUsageError(strOption + " needs a value");
        const std::string& strValue = args[++i];
        if (strOption == "--start")
            settings.dStart = CliNumberIn(strValue, "--start", 0, kMaxSeconds);
        else if (strOption == "--end")
            settings.dEnd = CliNumberIn(strValue, "--end", 0.01, kMaxSeconds);
        else if (strOption == "--fps")
            settings.dFrameRate = CliNumberIn(strValue, "--fps", 0.01, 1000);
        else if (strOption == "--step")
            settings.nStep = CliIntIn(strValue, "--step", 1, 10000);
        else
            settings.nSteady = CliIntIn(strValue, "--steady", 0, kMaxSteady);
    }
    // A step of 1 counts as no step, so "--fps 10 --step 1" passes while "--fps 10 --step 2" is
    // refused.
    if (settings.dFrameRate > 0 && settings.nStep != 1)
        throw CCliUsageError("--fps and --step cannot go together");
    // A typed --end is at least 0.01, so the comparison applies to each one given. Equal times are
    // refused as well: "--start 5 --end 5" leaves no stretch to import.
    if (settings.dEnd > 0 && settings.dEnd <= settings.dStart)
        throw CCliUsageError("--end must come after --start");
    if (args.size() - i != 4)
        throw CCliUsageError("import-video needs BASE AT OUT.klv VIDEO");
    const std::string& strBase = args[i];
    const int nAt = ParseCliInt(args[i + 1], "AT must be a frame index");
    const std::string& strOut = args[i + 2];
    const std::string& strVideo = args[i + 3];

    CKalvettoDoc doc;
    OpenCliInput(doc, strBase);
    // Takes the frames first, so that doc stays as it was opened if the import does not succeed.
    CKalvettoDoc imported;
    imported.SetFrameSize(doc.GetFrameSize());
    // The pixel limit is worked out from BASE's frame count and size, so BASE has to be opened
    // before the reader is made.
    CVideoReader reader(strVideo, GetVideoPixelLimit(doc.GetFrameCount(), doc.GetFrameSize()));
    const CImageImportResult result =
        ImportVideo(imported, doc.GetFrameCount(), reader, settings, [](int, int) { return true; });
    if (result.outcome != CImageImportResult::Outcome::Imported)
        throw CCliError(result.strMessage);
    int nPos = nAt >= 0 && nAt < doc.GetFrameCount() ? nAt : 0;
    // The position rises with each frame, because a fixed one would put the frames in reverse
    // order.
    for (auto& pFrame : imported.TakeFrames())
        doc.InsertImportedFrame(nPos++, std::move(pFrame));
    SaveDocumentFile(doc, strOut);
    return 0;
}

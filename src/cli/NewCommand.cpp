// new [--frames N] [--time T] WIDTHxHEIGHT OUT.klv: a blank animation to import into.

#include "cli/CliCommands.h"
#include "cli/CliConversionOptions.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"

namespace {

// The sizes the New dialog offers.
constexpr int kMinSide = 8;
// Both limits are included, and the message in ParseSize is built from the same constants as its
// check.
constexpr int kMaxSide = 1024;

// Splits at the first lowercase "x": "128x64" gives 128 and 64, while "128X64" is refused. A
// second "x" lands in the height, so "8x8x8" fails when "8x8" is read as a number.
CSize ParseSize(const std::string& str) {
    const std::string strRule = "the size is WIDTHxHEIGHT, each from " + std::to_string(kMinSide) +
                                " to " + std::to_string(kMaxSide) + " pixels";
    const std::size_t nX = str.find('x');
    if (nX == std::string::npos)
        throw CCliUsageError(strRule + ", not \"" + str + "\"");
    int w = 0, h = 0;
    try {
        w = ParseCliInt(str.substr(0, nX), strRule.c_str());
        h = ParseCliInt(str.substr(nX + 1), strRule.c_str());
    } catch (const CCliError&) {
        // ParseCliInt would quote just the half it was given; this message quotes the whole word.
        throw CCliUsageError(strRule + ", not \"" + str + "\"");
    }
    if (w < kMinSide || w > kMaxSide || h < kMinSide || h > kMaxSide)
        throw CCliUsageError(strRule + ", not \"" + str + "\"");
    return CSize(w, h);
}

}  // namespace

int NewCommand(const CliArgs& args) {
    int nFrames = 1;
    // Cannot be typed, since --time starts at 1, so a value above 0 below means that the option
    // was given. Otherwise the document keeps its own default time.
    int nTime = -1;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        const std::string& strOption = args[i];
        // Tested before the value is looked for, so an unknown option in last place is still named
        // as unknown.
        if (strOption != "--frames" && strOption != "--time")
            throw CCliUsageError("unknown option " + strOption + " (--frames 1-" +
                                 std::to_string(kMaxFrameCount) + ", --time 1-65535)");
        if (i + 1 >= args.size())
            throw CCliUsageError(strOption + " needs a value");
        if (strOption == "--frames")
            nFrames = CliIntIn(args[++i], "--frames", 1, kMaxFrameCount);
        else
            nTime = CliIntIn(args[++i], "--time", 1, 65535);
    }
    if (args.size() - i != 2)
        throw CCliUsageError("new needs WIDTHxHEIGHT and OUT.klv");
    const CSize size = ParseSize(args[i]);
    // Asked for all the frames together and before the first is added, so a request that is too
    // large fails early.
    CheckMemoryBudget(static_cast<std::uint64_t>(nFrames), size);
    CKalvettoDoc doc;
    doc.SetFrameSize(size);
    if (nTime > 0)
        doc.SetDefaultFrameTime(nTime);
    // nFrames is 1 unless --frames gives another number of at least 1, so AddFrame runs at least
    // once before the save.
    for (int n = 0; n < nFrames; ++n)
        doc.AddFrame();
    SaveDocumentFile(doc, args[i + 1]);
    return 0;
}

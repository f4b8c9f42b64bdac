// import-images [options] BASE AT OUT.klv FILE...: PNG pictures converted to 1-bit frames and
// inserted before frame AT of BASE, all or nothing.

#include <string>

#include "cli/CliCommands.h"
#include "cli/CliConversionOptions.h"
#include "document/export/ExportFrames.h"
#include "document/import/ImageSequence.h"
#include "document/WorkerThreads.h"
#include "document/KalvettoDoc.h"
#include "document/import/PngReader.h"

// Options end at the first word without "--", and i stays there: BASE is at i, AT at i + 1,
// OUT.klv at i + 2 and the pictures from i + 3 on.
int ImportImagesCommand(const CliArgs& args) {
    CImageImportSettings settings;
    bool bSeries = false;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        const std::string& strOption = args[i];
        // Takes no value, so it is handled before the check that a word follows.
        if (strOption == "--series") {
            bSeries = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw CCliUsageError(strOption + " needs a value");
        // On success i stands on the value, and the loop's own increment moves to the next word.
        // On false i is unchanged, so --time can be tried.
        if (TakeConversionOption(args, i, settings.conversion))
            continue;
        if (strOption != "--time")
            throw CCliUsageError("unknown option " + strOption + " (" + kConversionOptions +
                                 ", --time 0-65535, --series)");
        settings.nFrameTime = CliIntIn(args[++i], "--time", 0, 65535);
    }
    // The loop never takes i past the end, so the unsigned difference cannot wrap.
    if (args.size() - i < 4)
        throw CCliUsageError("import-images needs BASE AT OUT.klv FILE...");
    const std::string& strBase = args[i];
    const std::string& strOut = args[i + 2];
    std::vector<std::string> files(args.begin() + static_cast<std::ptrdiff_t>(i + 3), args.end());
    if (bSeries) {
        if (files.size() != 1)
            throw CCliUsageError("--series takes the first file of the series alone");
        files = NumberedSeries(files.front());
    }

    CKalvettoDoc doc;
    OpenCliInput(doc, strBase);
    // The range of AT depends on the frame count, so it can be checked only once BASE is open.
    const int nAt = ParseFrameIndex(args[i + 1], doc.GetFrameCount());
    // The pictures are gathered in a second document of BASE's frame size. If the import fails,
    // doc has gained no frame and nothing is saved.
    CKalvettoDoc imported;
    imported.SetFrameSize(doc.GetFrameSize());
    CPngPictureReader reader;
    const CImageImportResult result = ImportImageSequence(
        imported, doc.GetFrameCount(), files, settings, reader, [](int, int) { return true; },
        GetWorkerThreads());
    if (result.outcome != CImageImportResult::Outcome::Imported)
        throw CCliError(result.strMessage);
    // Counts up with each insert to keep the pictures in order: with AT 2, three pictures go in at
    // 2, 3 and 4.
    int nPos = nAt;
    for (auto& pFrame : imported.TakeFrames())
        doc.InsertImportedFrame(nPos++, std::move(pFrame));
    SaveDocumentFile(doc, strOut);
    return 0;
}

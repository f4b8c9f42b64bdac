// import-images [options] BASE AT OUT.klv FILE...: PNG pictures converted to 1-bit frames and
// inserted before frame AT of BASE, all or nothing.

#include <cstdlib>
#include <string_view>
#include <utility>

#include "cli/CliCommands.h"
#include "document/export/ExportFrames.h"
#include "document/import/ImageSequence.h"
#include "document/WorkerThreads.h"
#include "document/KalvettoDoc.h"
#include "document/import/PngReader.h"

namespace {

constexpr std::pair<std::string_view, Placement> kPlacements[] = {
    {"fit", Placement::Fit}, {"fill", Placement::Fill}, {"stretch", Placement::Stretch}};
constexpr std::pair<std::string_view, DitherMethod> kMethods[] = {
    {"threshold", DitherMethod::Threshold},
    {"ordered", DitherMethod::Ordered},
    {"floyd-steinberg", DitherMethod::FloydSteinberg},
    {"atkinson", DitherMethod::Atkinson}};

constexpr char kOptions[] =
    "--placement fit|fill|stretch, --method threshold|ordered|floyd-steinberg|atkinson, "
    "--level 0-255, --gamma 0.1-10, --contrast -100-100, --time 0-65535, --series";

template <typename T, std::size_t N>
T Named(const std::pair<std::string_view, T> (&table)[N], const std::string& strWord,
        const char* pszOption) {
    for (const auto& [name, value] : table) {
        if (name == strWord)
            return value;
    }
    throw CCliUsageError(std::string(pszOption) + " does not take \"" + strWord + "\"");
}

int IntIn(const std::string& strWord, const char* pszOption, int nMin, int nMax) {
    const std::string strRule = std::string(pszOption) + " takes a whole number from " +
                                std::to_string(nMin) + " to " + std::to_string(nMax);
    const int n = ParseCliInt(strWord, strRule.c_str());
    if (n < nMin || n > nMax)
        throw CCliUsageError(strRule + ", not " + strWord);
    return n;
}

double GammaOf(const std::string& strWord) {
    char* pEnd = nullptr;
    const double d = std::strtod(strWord.c_str(), &pEnd);
    if (strWord.empty() || *pEnd != '\0' || !(d >= kMinGamma && d <= kMaxGamma))
        throw CCliUsageError("--gamma takes a number from 0.1 to 10, not \"" + strWord + "\"");
    return d;
}

}  // namespace

int ImportImagesCommand(const CliArgs& args) {
    CImageImportSettings settings;
    bool bSeries = false;
    std::size_t i = 0;
    for (; i < args.size() && args[i].starts_with("--"); ++i) {
        const std::string& strOption = args[i];
        if (strOption == "--series") {
            bSeries = true;
            continue;
        }
        if (i + 1 >= args.size())
            throw CCliUsageError(strOption + " needs a value");
        const std::string& strValue = args[++i];
        if (strOption == "--placement") {
            settings.conversion.placement = Named(kPlacements, strValue, "--placement");
        } else if (strOption == "--method") {
            settings.conversion.method = Named(kMethods, strValue, "--method");
        } else if (strOption == "--level") {
            settings.conversion.nLevel = IntIn(strValue, "--level", 0, 255);
        } else if (strOption == "--gamma") {
            settings.conversion.tones.dGamma = GammaOf(strValue);
        } else if (strOption == "--contrast") {
            settings.conversion.tones.nContrast =
                IntIn(strValue, "--contrast", -kMaxContrast, kMaxContrast);
        } else if (strOption == "--time") {
            settings.nFrameTime = IntIn(strValue, "--time", 0, 65535);
        } else {
            throw CCliUsageError("unknown option " + strOption + " (" + kOptions + ")");
        }
    }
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
    const int nAt = ParseFrameIndex(args[i + 1], doc.GetFrameCount());
    CKalvettoDoc imported;
    imported.SetFrameSize(doc.GetFrameSize());
    CPngPictureReader reader;
    const CImageImportResult result = ImportImageSequence(
        imported, doc.GetFrameCount(), files, settings, reader, [](int, int) { return true; },
        GetWorkerThreads());
    if (result.outcome != CImageImportResult::Outcome::Imported)
        throw CCliError(result.strMessage);
    int nPos = nAt;
    for (auto& pFrame : imported.TakeFrames())
        doc.InsertImportedFrame(nPos++, std::move(pFrame));
    SaveDocumentFile(doc, strOut);
    return 0;
}

/*
 * Turns option words into the fields of a CPictureConversion. TakeConversionOption deals with one
 * option and its value a call, looking words up in the tables and passing numbers through the
 * range checks, which other commands also call for their own options. A bad value throws before
 * its field is assigned.
 */
#include "cli/CliConversionOptions.h"

#include <cmath>
#include <cstdlib>
#include <string_view>
#include <utility>

namespace {

constexpr std::pair<std::string_view, Placement> kPlacements[] = {
    {"fit", Placement::Fit}, {"fill", Placement::Fill}, {"stretch", Placement::Stretch}};
constexpr std::pair<std::string_view, DitherMethod> kMethods[] = {
    {"threshold", DitherMethod::Threshold},
    {"ordered", DitherMethod::Ordered},
    {"floyd-steinberg", DitherMethod::FloydSteinberg},
    {"atkinson", DitherMethod::Atkinson}};

// The length is deduced from the array, so a table can grow without a count to update. Names must
// match exactly, case included: "Fit" is refused.
template <typename T, std::size_t N>
T Named(const std::pair<std::string_view, T> (&table)[N], const std::string& strWord,
        const char* pszOption) {
    for (const auto& [name, value] : table) {
        if (name == strWord)
            return value;
    }
    throw CCliUsageError(std::string(pszOption) + " does not take \"" + strWord + "\"");
}

}  // namespace

// Written by hand, so a new table entry or a changed limit has to be repeated here.
const char kConversionOptions[] =
    "--placement fit|fill|stretch, --method threshold|ordered|floyd-steinberg|atkinson, "
    "--level 0-255, --gamma 0.1-10, --contrast -100-100";

int CliIntIn(const std::string& strWord, const char* pszOption, int nMin, int nMax) {
    const std::string strRule = std::string(pszOption) + " takes a whole number from " +
                                std::to_string(nMin) + " to " + std::to_string(nMax);
    int n = 0;
    try {
        n = ParseCliInt(strWord, strRule.c_str());
    } catch (const CCliError& e) {
        throw CCliUsageError(e.what());
    }
    // Both ends are allowed: for --level, 0 and 255 pass and 256 throws.
    if (n < nMin || n > nMax)
        throw CCliUsageError(strRule + ", not " + strWord);
    return n;
}

double CliNumberIn(const std::string& strWord, const char* pszOption, double dMin, double dMax) {
    char* pEnd = nullptr;
    const double d = std::strtod(strWord.c_str(), &pEnd);
    // strtod stops at the first character it cannot use, so "1.5x" fails on *pEnd. An empty word
    // would pass that test and read as 0, hence its own check, and "inf" and "nan" are words
    // strtod accepts, hence isfinite.
    if (strWord.empty() || *pEnd != '\0' || !std::isfinite(d) || !(d >= dMin && d <= dMax)) {
        char szRange[64];
        std::snprintf(szRange, sizeof szRange, "%g to %g", dMin, dMax);
        throw CCliUsageError(std::string(pszOption) + " takes a number from " + szRange +
                             ", not \"" + strWord + "\"");
    }
    return d;
}

bool TakeConversionOption(const CliArgs& args, std::size_t& i, CPictureConversion& conversion) {
    // Bound to the element and not to the index, so it still names the option after i has moved on
    // to the value.
    const std::string& strOption = args[i];
    // Returning before i is touched lets the caller try its own options on the same word.
    if (strOption != "--placement" && strOption != "--method" && strOption != "--level" &&
        strOption != "--gamma" && strOption != "--contrast")
        return false;
    if (i + 1 >= args.size())
        throw CCliUsageError(strOption + " needs a value");
    const std::string& strValue = args[++i];
    if (strOption == "--placement")
        conversion.placement = Named(kPlacements, strValue, "--placement");
    else if (strOption == "--method")
        conversion.method = Named(kMethods, strValue, "--method");
    else if (strOption == "--level")
        conversion.nLevel = CliIntIn(strValue, "--level", 0, 255);
    else if (strOption == "--gamma")
        conversion.tones.dGamma = CliNumberIn(strValue, "--gamma", kMinGamma, kMaxGamma);
    else
        conversion.tones.nContrast = CliIntIn(strValue, "--contrast", -kMaxContrast, kMaxContrast);
    return true;
}

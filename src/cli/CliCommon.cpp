/*
 * Helpers the commands build on: one opens a document and puts the path in front of a reader's
 * error, two strip shared options from the word list, and two turn a word into a checked number.
 * The strippers change the list they are given, so commands hand them a copy and then parse what
 * is left.
 */
#include "cli/CliCommon.h"

#include <charconv>
#include <exception>

#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"

DocumentFormat OpenCliInput(CKalvettoDoc& doc, const std::string& strPath) {
    try {
        return OpenDocumentFile(doc, strPath);
    } catch (const CFileException&) {
        // Caught ahead of the general handler so that a file error keeps its type and text and
        // gets no second path.
        throw;
    } catch (const std::exception& e) {
        throw CCliError(strPath + ": " + e.what());
    }
}

BackdropUse TakeBackdropOption(CliArgs& args) {
    const auto nErased = std::erase(args, std::string("--no-backdrop"));
    return nErased > 0 ? BackdropUse::LeaveOut : BackdropUse::Include;
}

PngCompression TakePngCompressionOption(CliArgs& args) {
    PngCompression compression = PngCompression::Fast;
    for (auto it = args.begin(); it != args.end();) {
        if (*it != "--compress") {
            ++it;
            continue;
        }
        if (it + 1 == args.end())
            throw CCliUsageError("--compress needs best");
        if (it[1] != "best")
            throw CCliUsageError("--compress takes best alone, not \"" + it[1] + "\"");
        compression = PngCompression::Best;
        // The iterator now stands on the word after the pair, so the loop must not advance it
        // here. Repeated pairs all go.
        it = args.erase(it, it + 2);
    }
    return compression;
}

int ParseCliInt(const std::string& str, const char* pszRule) {
    int n = 0;
    const auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), n);
    // from_chars stops at the first character it cannot use, so "12x" is caught by the end test;
    // an empty word, a leading "+" or an overflow is caught as well.
    if (ec != std::errc() || p != str.data() + str.size()) {
        throw CCliUsageError(std::string(pszRule) + ", not \"" + str + "\"");
    }
    return n;
}

int ParseFrameIndex(const std::string& str, int nFrames) {
    // An empty base still accepts 0. With 5 frames AT runs from 0 to 4, so nothing can be placed
    // behind the last frame.
    const int nLast = nFrames > 0 ? nFrames - 1 : 0;
    const std::string strRule = "AT must be a frame index from 0 to " + std::to_string(nLast);
    const int n = ParseCliInt(str, strRule.c_str());
    if (n < 0 || n > nLast)
        throw CCliUsageError(strRule + ", not \"" + str + "\"");
    return n;
}

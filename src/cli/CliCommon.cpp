#include "cli/CliCommon.h"

#include <charconv>
#include <exception>

#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"

DocumentFormat OpenCliInput(CKalvettoDoc& doc, const std::string& strPath) {
    try {
        return OpenDocumentFile(doc, strPath);
    } catch (const CFileException&) {
        throw;
    } catch (const std::exception& e) {
        throw CCliError(strPath + ": " + e.what());
    }
}

BackdropUse TakeBackdropOption(CliArgs& args) {
    const auto nErased = std::erase(args, std::string("--no-backdrop"));
    return nErased > 0 ? BackdropUse::LeaveOut : BackdropUse::Include;
}

int ParseCliInt(const std::string& str, const char* pszRule) {
    int n = 0;
    const auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), n);
    if (ec != std::errc() || p != str.data() + str.size()) {
        throw CCliError(std::string(pszRule) + ", not \"" + str + "\"");
    }
    return n;
}

/*
 * Turns a list of written paths and a frame count into one line of status text.
 * DescribeWrittenFiles looks up the sizes on disk and adds them, FormatFileSize picks the unit for
 * the sum, and Tenths rounds in integers. No state is kept, so the paths must already be the final
 * names when it is called.
 */
#include "view/exchange/WrittenFiles.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr std::uintmax_t kKiB = 1024;

// n / unit with one decimal, rounded to nearest, without the locale's separator.
std::string Tenths(std::uintmax_t nBytes, std::uintmax_t nUnit) {
    // Half a unit added before the division rounds to nearest: 1536 bytes in KB give (15360 + 512)
    // / 1024 = 15, shown as 1.5.
    const std::uintmax_t nTenths = (nBytes * 10 + nUnit / 2) / nUnit;
    return std::to_string(nTenths / 10) + "." + std::to_string(nTenths % 10);
}

std::string NameOf(const std::string& strPath) {
    return fs::path(strPath).filename().string();
}

}  // namespace

std::string FormatFileSize(std::uintmax_t nBytes) {
    if (nBytes == 1)
        return "1 byte";
    if (nBytes < kKiB)
        return std::to_string(nBytes) + " bytes";
    // Below what would round up to 1024.0 KB.
    if (nBytes * 10 + kKiB / 2 < kKiB * kKiB * 10)
        return Tenths(nBytes, kKiB) + " KB";
    // 1048524 bytes still read 1023.9 KB; one byte more lands here as 1.0 MB.
    return Tenths(nBytes, kKiB * kKiB) + " MB";
}

std::string DescribeWrittenFiles(const std::string& strVerb, const std::vector<std::string>& paths,
                                 int nFrames) {
    std::uintmax_t nBytes = 0;
    for (const std::string& strPath : paths) {
        std::error_code ec;
        // With ec a missing file does not throw, but the value returned is then no size and must
        // not be added.
        const std::uintmax_t n = fs::file_size(strPath, ec);
        if (!ec)
            nBytes += n;
    }
    std::string strFiles;
    if (paths.size() == 1)
        strFiles = NameOf(paths.front());
    else if (paths.size() == 2)
        strFiles = NameOf(paths.front()) + " and " + NameOf(paths.back());
    else if (!paths.empty())
        strFiles = std::to_string(paths.size()) + " files, " + NameOf(paths.front()) + " to " +
                   NameOf(paths.back());
    return strVerb + " " + strFiles + ": " + std::to_string(nFrames) +
           (nFrames == 1 ? " frame, " : " frames, ") + FormatFileSize(nBytes);
}

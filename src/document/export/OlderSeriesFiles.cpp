/*
 * Finds the files that a shorter new series would leave over from a longer one, and words a notice
 * about them. The folder is read entry by entry, each name is matched against stem, digits and
 * extension, and the hits are sorted by number. The notice relies on that order, as it names just
 * the first and the last path.
 */
#include "document/export/OlderSeriesFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include "document/io/AtomicFile.h"

namespace {

std::string NameOf(const std::string& strPath) {
    const std::size_t nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

// The number in a name the series would write, or -1: four digits, or more without a
// leading zero (as "%04d" writes them).
long SeriesNumber(const std::string& strName, const std::string& strStem, const std::string& strExt) {
    // The length test comes first, so that stem and extension cannot overlap and the subtraction
    // below leaves at least four characters.
    if (strName.size() < strStem.size() + 4 + strExt.size() || !strName.starts_with(strStem) ||
        !strName.ends_with(strExt))
        return -1;
    const std::string strDigits =
        strName.substr(strStem.size(), strName.size() - strStem.size() - strExt.size());
    // Nine digits at most keep the value within a 32-bit long. With the stem "cat", "cat0012.bmp"
    // gives 12 and "cat12345.bmp" 12345, while "cat00012.bmp" is refused.
    if (strDigits.size() > 9 || (strDigits.size() > 4 && strDigits[0] == '0') ||
        !std::all_of(strDigits.begin(), strDigits.end(),
                     [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
        return -1;
    return std::stol(strDigits);
}

}  // namespace

std::vector<std::string> FindOlderSeriesFiles(const std::string& strBaseName,
                                              const std::string& strExt, int nCount) {
    const std::string strFolder = FolderOfPath(strBaseName);
    const std::string strStem = NameOf(strBaseName);
    std::vector<std::pair<long, std::string>> found;
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(strFolder.c_str()), ::closedir);
    // A folder that cannot be opened counts as one without older files, not as an error.
    if (!dir)
        return {};
    while (const dirent* pEntry = ::readdir(dir.get())) {
        const long n = SeriesNumber(pEntry->d_name, strStem, strExt);
        struct stat st {};
        // The path keeps the caller's form: a base name without a slash gives bare file names.
        const std::string strPath =
            strBaseName.find('/') == std::string::npos ? pEntry->d_name
                                                       : strFolder + "/" + pEntry->d_name;
        // Numbers count from 0, so 12 frames fill 0000 to 0011 and 0012 is the first left over;
        // the -1 of a foreign name drops out here too. lstat does not follow links, so a symbolic
        // link is not listed.
        if (n >= nCount && ::lstat(strPath.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            found.emplace_back(n, strPath);
    }
    // readdir promises no order. Sorting by number puts 9999 before 10000, which sorting by name
    // would not.
    std::sort(found.begin(), found.end());
    std::vector<std::string> paths;
    for (auto& [n, strPath] : found)
        paths.push_back(std::move(strPath));
    return paths;
}

// paths must be in number order. The count is that of the paths, so gaps in the numbering do not
// matter: 0012 and 0015 alone are "2 older files".
std::string DescribeOlderSeriesFiles(const std::vector<std::string>& paths) {
    if (paths.empty())
        return {};
    if (paths.size() == 1)
        return "1 older file " + NameOf(paths.front()) + " remains";
    return std::to_string(paths.size()) + " older files " + NameOf(paths.front()) + " \u2026 " +
           NameOf(paths.back()) + " remain";
}

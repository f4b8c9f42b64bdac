#include "document/io/StaleTemporaries.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>

namespace {

constexpr std::size_t kUniqueChars = 6;  // the XXXXXX of mkstemp

bool AllDigits(const std::string& str) {
    if (str.empty() || str.size() > 10)
        return false;
    for (const char ch : str) {
        if (!std::isdigit(static_cast<unsigned char>(ch)))
            return false;
    }
    return true;
}

}  // namespace

std::string TemporaryNameTemplate(const std::string& strTargetName, long nPid) {
    return "." + strTargetName + "." + std::to_string(nPid) + ".XXXXXX";
}

bool ParseTemporaryName(const std::string& strFileName, std::string& strTargetName, long& nPid) {
    // "." name "." digits "." six letters or digits
    if (strFileName.size() < 1 + 1 + 1 + 1 + 1 + kUniqueChars || strFileName[0] != '.')
        return false;
    const std::size_t nUniqueDot = strFileName.size() - kUniqueChars - 1;
    if (strFileName[nUniqueDot] != '.')
        return false;
    for (std::size_t i = nUniqueDot + 1; i < strFileName.size(); ++i) {
        if (!std::isalnum(static_cast<unsigned char>(strFileName[i])))
            return false;
    }
    const std::size_t nPidDot = strFileName.rfind('.', nUniqueDot - 1);
    if (nPidDot == std::string::npos || nPidDot < 2)
        return false;
    const std::string strPid = strFileName.substr(nPidDot + 1, nUniqueDot - nPidDot - 1);
    if (!AllDigits(strPid))
        return false;
    strTargetName = strFileName.substr(1, nPidDot - 1);
    nPid = std::stol(strPid);
    return true;
}

bool IsProcessAlive(long nPid) {
    if (nPid <= 0 || nPid > 0x7FFFFFFF)
        return true;
    return ::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

int SweepStaleTemporaries(const std::string& strFolder, const std::string& strTargetName) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(strFolder.c_str()), ::closedir);
    if (!dir)
        return 0;
    int nRemoved = 0;
    while (const dirent* pEntry = ::readdir(dir.get())) {
        std::string strName;
        long nPid = 0;
        if (!ParseTemporaryName(pEntry->d_name, strName, nPid))
            continue;
        if (!strTargetName.empty() && strName != strTargetName)
            continue;
        if (IsProcessAlive(nPid))
            continue;
        if (::unlinkat(::dirfd(dir.get()), pEntry->d_name, 0) == 0)
            ++nRemoved;
    }
    return nRemoved;
}

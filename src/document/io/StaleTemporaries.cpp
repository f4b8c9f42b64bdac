/*
 * Builds the names of temporary files, recognises such names again and deletes the files whose
 * writer is gone. A target name is hashed to a fixed-length tag, so a sweep hashes its own targets
 * and compares tags without needing the names back. Both public sweeps share one directory loop
 * and differ only in the tag test they pass in. The loop checks name, tag and writer first and
 * looks at the file itself last, just before unlinking.
 */
#include "document/io/StaleTemporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <memory>

namespace {

constexpr char kMarker[] = ".kalvetto-tmp-";
constexpr std::size_t kMarkerChars = sizeof kMarker - 1;
constexpr std::size_t kTagChars = 16;
constexpr std::size_t kUniqueChars = 6;  // the XXXXXX of mkstemp
constexpr std::size_t kMaxPidChars = 10;

bool AllOf(const std::string& str, int (*pred)(int)) {
    // The cast matters: the ctype functions are undefined for negative values other than EOF,
    // which a plain char can hold for bytes above 127.
    return std::all_of(str.begin(), str.end(),
                       [pred](char ch) { return pred(static_cast<unsigned char>(ch)) != 0; });
}

int IsLowerHex(int ch) {
    return std::isdigit(ch) || (ch >= 'a' && ch <= 'f');
}

// Names must not tie a temporary to a target by chance: FNV-1a over the name's bytes.
std::uint64_t Fnv1a(const std::string& str) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const char ch : str) {
        h ^= static_cast<unsigned char>(ch);
        h *= 0x100000001b3ull;
    }
    return h;
}

template <class Pick>
int Sweep(const std::string& strFolder, const Pick& pick) {
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(strFolder.c_str()), ::closedir);
    if (!dir)
        return 0;
    const uid_t uidSelf = ::geteuid();
    int nRemoved = 0;
    while (const dirent* pEntry = ::readdir(dir.get())) {
        std::string strTag;
        long nPid = 0;
        if (!ParseTemporaryName(pEntry->d_name, strTag, nPid) || !pick(strTag) ||
            IsProcessAlive(nPid))
            continue;
        struct stat st {};
        // Not following links makes a symbolic link fail the regular-file test, whatever it points
        // to.
        if (::fstatat(::dirfd(dir.get()), pEntry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode) || st.st_uid != uidSelf)
            continue;
        if (::unlinkat(::dirfd(dir.get()), pEntry->d_name, 0) == 0)
            ++nRemoved;
    }
    return nRemoved;
}

}  // namespace

std::string TemporaryTag(const std::string& strTargetName) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::uint64_t h = Fnv1a(strTargetName);
    std::string str(kTagChars, '0');
    // Fills from the last digit back, four bits each; 16 digits use up all 64 bits and leading
    // zeros stay, so the tag's length never varies.
    for (std::size_t i = kTagChars; i-- > 0; h >>= 4)
        str[i] = kHex[h & 0xF];
    return str;
}

std::string TemporaryNameTemplate(const std::string& strTargetName, long nPid) {
    return kMarker + TemporaryTag(strTargetName) + "-" + std::to_string(nPid) + "-XXXXXX";
}

bool ParseTemporaryName(const std::string& strFileName, std::string& strTag, long& nPid) {
    // marker, tag, "-", digits, "-", six letters or digits
    const std::size_t nMin = kMarkerChars + kTagChars + 1 + 1 + 1 + kUniqueChars;
    // With the 14-character marker, names run from 39 to 48 characters, which leaves room for one
    // to ten pid digits.
    if (strFileName.size() < nMin || strFileName.size() > nMin - 1 + kMaxPidChars ||
        strFileName.compare(0, kMarkerChars, kMarker) != 0)
        return false;
    const std::string strTagPart = strFileName.substr(kMarkerChars, kTagChars);
    const std::size_t nPidStart = kMarkerChars + kTagChars + 1;
    // Counted from the end, as the pid's length varies: with pid 4321 the name has 42 characters,
    // this dash is at 35 and the pid fills 31 to 34.
    const std::size_t nUniqueDash = strFileName.size() - kUniqueChars - 1;
    const std::string strPid = strFileName.substr(nPidStart, nUniqueDash - nPidStart);
    const std::string strUnique = strFileName.substr(nUniqueDash + 1);
    if (!AllOf(strTagPart, IsLowerHex) || strFileName[nPidStart - 1] != '-' ||
        strFileName[nUniqueDash] != '-' || !AllOf(strPid, [](int ch) { return std::isdigit(ch); }) ||
        !AllOf(strUnique, [](int ch) { return std::isalnum(ch); }))
        return false;
    strTag = strTagPart;
    nPid = std::stol(strPid);
    return true;
}

bool IsProcessAlive(long nPid) {
    // To kill, 0 and negative numbers mean process groups, and a larger number could change in the
    // cast to pid_t; such pids are reported alive so that their files stay.
    if (nPid <= 0 || nPid > 0x7FFFFFFF)
        return true;
    // Signal 0 delivers nothing and only checks; EPERM means the process exists but may not be
    // signalled.
    return ::kill(static_cast<pid_t>(nPid), 0) == 0 || errno == EPERM;
}

int SweepStaleTemporaries(const std::string& strFolder,
                          const std::vector<std::string>& targetNames) {
    std::vector<std::string> tags;
    for (const std::string& strName : targetNames)
        tags.push_back(TemporaryTag(strName));
    std::sort(tags.begin(), tags.end());
    if (tags.empty())
        return 0;
    return Sweep(strFolder, [&](const std::string& strTag) {
        return std::binary_search(tags.begin(), tags.end(), strTag);
    });
}

int SweepStaleTemporariesOfAnyTarget(const std::string& strFolder) {
    return Sweep(strFolder, [](const std::string&) { return true; });
}

/*
 * Turns the planned renames and removals of a series into bytes, writes them to a new synced file,
 * and reads such bytes and such file names back. The writer builds the whole record in memory
 * first, framed by a header and an end line; the parser accepts nothing without both and then
 * walks the records between them. File names are parsed apart from contents, so a caller can learn
 * the writer's pid without opening the journal.
 */
#include "document/io/SeriesJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "document/io/ArchiveFile.h"

namespace {

constexpr char kMarker[] = ".kalvetto-journal-";
constexpr std::size_t kMarkerChars = sizeof kMarker - 1;
constexpr std::size_t kUniqueChars = 6;
// Names are NUL-separated, as no file name holds a NUL; the end says the journal is whole.
constexpr char kHeader[] = "kalvetto series journal 1\n";
constexpr char kEnd[] = "end\n";

// Keeps a parsed entry inside the journal's folder: a slash or ".." would make a rename or removal
// act elsewhere.
bool IsPlainName(const std::string& str) {
    return !str.empty() && str.size() <= 255 && str != "." && str != ".." &&
           str.find('/') == std::string::npos;
}

}  // namespace

std::string WriteSeriesJournal(const std::string& strFolder,
                               const std::vector<SeriesJournalEntry>& entries,
                               const std::string& strFailPath) {
    std::string strBytes = kHeader;
    for (const SeriesJournalEntry& e : entries) {
        // Renaming a to b is stored as R, a, NUL, b, NUL; removing b as D, b, NUL.
        strBytes += e.strTempName.empty() ? 'D' : 'R';
        if (!e.strTempName.empty())
            strBytes.append(e.strTempName).push_back('\0');
        strBytes.append(e.strFinalName).push_back('\0');
    }
    strBytes += kEnd;
    std::string strPath =
        strFolder + "/" + kMarker + std::to_string(static_cast<long>(::getpid())) + "-XXXXXX";
    const int fd = ::mkostemp(strPath.data(), O_CLOEXEC);
    if (fd < 0)
        throw CFileException("Cannot save \"" + strFailPath + "\": " + std::strerror(errno),
                             strFailPath, errno);
    CFile file(fd, strFailPath);
    try {
        file.Write(strBytes.data(), strBytes.size());
        file.Sync();
        file.Close();
    } catch (...) {
        ::unlink(strPath.c_str());
        throw;
    }
    return strPath;
}

bool ParseSeriesJournal(const std::string& strBytes, std::vector<SeriesJournalEntry>& entries) {
    const std::size_t nHeader = sizeof kHeader - 1, nEnd = sizeof kEnd - 1;
    if (strBytes.size() < nHeader + nEnd || strBytes.compare(0, nHeader, kHeader) != 0 ||
        strBytes.compare(strBytes.size() - nEnd, nEnd, kEnd) != 0)
        return false;
    // When a later record fails, entries still holds the ones before it, so the list may be used
    // only after a true result.
    entries.clear();
    std::size_t nPos = nHeader;
    const std::size_t nStop = strBytes.size() - nEnd;
    // Reads one name and moves nPos past its NUL. A journal cut inside a name, right after the
    // newline of "weekend\n", still ends like a whole one, but that name has no NUL and fails
    // here.
    const auto name = [&](std::string& str) {
        const std::size_t nNul = strBytes.find('\0', nPos);
        if (nNul == std::string::npos || nNul >= nStop)
            return false;
        str = strBytes.substr(nPos, nNul - nPos);
        nPos = nNul + 1;
        return IsPlainName(str);
    };
    while (nPos < nStop) {
        const char kind = strBytes[nPos++];
        SeriesJournalEntry e;
        if ((kind != 'R' && kind != 'D') || (kind == 'R' && !name(e.strTempName)) ||
            !name(e.strFinalName))
            return false;
        entries.push_back(std::move(e));
    }
    return true;
}

bool ParseJournalName(const std::string& strFileName, long& nPid) {
    if (strFileName.size() < kMarkerChars + 1 + 1 + kUniqueChars ||
        strFileName.size() > kMarkerChars + 10 + 1 + kUniqueChars ||
        strFileName.compare(0, kMarkerChars, kMarker) != 0)
        return false;
    // For .kalvetto-journal-42-aB3xYz, 27 characters long, the dash is at 27 - 6 - 1 = 20 and the
    // pid is the two characters from 18.
    const std::size_t nDash = strFileName.size() - kUniqueChars - 1;
    if (strFileName[nDash] != '-')
        return false;
    for (std::size_t i = kMarkerChars; i < strFileName.size(); ++i) {
        const auto ch = static_cast<unsigned char>(strFileName[i]);
        if (i < nDash ? !std::isdigit(ch) : i > nDash && !std::isalnum(ch))
            return false;
    }
    nPid = std::stol(strFileName.substr(kMarkerChars, nDash - kMarkerChars));
    return true;
}

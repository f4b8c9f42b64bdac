#include "document/AtomicFileSeries.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "document/ArchiveFile.h"
#include "document/StaleTemporaries.h"

namespace {

[[noreturn]] void Fail(const std::string& strPath, int nErrno) {
    throw CFileException("Cannot save \"" + strPath + "\": " + std::strerror(nErrno), strPath,
                         nErrno);
}

std::string FolderOf(const std::string& strPath) {
    const auto nSlash = strPath.find_last_of('/');
    if (nSlash == std::string::npos)
        return ".";
    if (nSlash == 0)
        return "/";
    return strPath.substr(0, nSlash);
}

std::string NameOf(const std::string& strPath) {
    const auto nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

unsigned NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

CAtomicFileSeries::CAtomicFileSeries(std::vector<std::string> targets) {
    const unsigned nNewMode = NewFileMode();
    m_files.reserve(targets.size());
    for (std::string& strTarget : targets) {
        File file{strTarget, strTarget, {}, nNewMode};
        struct stat st {};
        if (::lstat(file.strTarget.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // A dangling link is replaced as it is.
            const std::unique_ptr<char, decltype(&std::free)> pReal(
                ::realpath(file.strTarget.c_str(), nullptr), &std::free);
            if (pReal)
                file.strWritePath = pReal.get();
        }
        if (::stat(file.strWritePath.c_str(), &st) == 0) {
            if (S_ISDIR(st.st_mode))
                Fail(file.strTarget, EISDIR);
            // A rename over a pipe or a device would put a file in its place.
            if (!S_ISREG(st.st_mode))
                Fail(file.strTarget, EINVAL);
            // rename() would replace a read-only file without asking: refuse as the file asks.
            if (::access(file.strWritePath.c_str(), W_OK) != 0)
                Fail(file.strTarget, errno);
            file.nMode = st.st_mode & 07777;
        }
        m_files.push_back(std::move(file));
    }
}

CAtomicFileSeries::~CAtomicFileSeries() {
    if (m_bCommitted)
        return;
    for (const File& file : m_files) {
        if (!file.strTemp.empty())
            ::unlink(file.strTemp.c_str());
    }
}

void CAtomicFileSeries::Write(std::size_t i, const std::function<void(CArchive&)>& write) {
    File& file = m_files.at(i);
    // Named with our pid, as every atomic write's temporary file, so that a sweep can tell.
    std::string strTemplate =
        FolderOf(file.strWritePath) + "/" +
        TemporaryNameTemplate(NameOf(file.strWritePath), static_cast<long>(::getpid()));
    const int fd = ::mkostemp(strTemplate.data(), O_CLOEXEC);
    if (fd < 0)
        Fail(file.strTarget, errno);
    ::fchmod(fd, static_cast<mode_t>(file.nMode));
    if (!file.strTemp.empty())
        ::unlink(file.strTemp.c_str());
    file.strTemp = strTemplate;
    CFile out(fd, file.strTarget);
    {
        CArchive ar(out, CArchive::Mode::Store);
        write(ar);
        ar.Flush();
    }
    out.Sync();
    out.Close();
}

void CAtomicFileSeries::Commit() {
    // Every file must be complete before the first one replaces anything.
    for (const File& file : m_files) {
        if (file.strTemp.empty())
            Fail(file.strTarget, ENOENT);
    }
    std::set<std::string> folders;
    for (File& file : m_files) {
        if (::rename(file.strTemp.c_str(), file.strWritePath.c_str()) != 0)
            Fail(file.strTarget, errno);
        file.strTemp.clear();
        folders.insert(FolderOf(file.strWritePath));
    }
    m_bCommitted = true;
    // Make the renames durable; a folder that cannot be synced is not a failed save.
    for (const std::string& strFolder : folders) {
        const int fdDir = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fdDir >= 0) {
            ::fsync(fdDir);
            ::close(fdDir);
        }
        // What killed exports left behind goes now.
        SweepStaleTemporaries(strFolder);
    }
}

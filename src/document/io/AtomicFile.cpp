#include "document/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "document/io/StaleTemporaries.h"

namespace {

// As the kernel's own limit on links followed in one path.
constexpr int kMaxLinkHops = 40;

[[noreturn]] void Fail(const char* pszWhat, const std::string& strPath, int nErrno) {
    throw CFileException(std::string(pszWhat) + " \"" + strPath + "\": " + std::strerror(nErrno),
                         strPath, nErrno);
}

[[noreturn]] void FailNotRegular(const std::string& strPath) {
    throw CFileException("Cannot save \"" + strPath + "\": it is not a regular file", strPath,
                         EINVAL);
}

std::string NameOf(const std::string& strPath) {
    const auto nSlash = strPath.find_last_of('/');
    return nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
}

// umask can only be read by setting it, which is not safe while other threads create files:
// it is read once, at the first save (series check their targets before their workers start).
mode_t NewFileMode() {
    static const mode_t kMask = [] {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return mask;
    }();
    return 0666 & ~kMask;
}

// The file a save replaces: the path with its chain of symbolic links followed, so that the
// rename lands beside the real file and the links stay links. A dangling link names the file
// to create.
std::string FollowLinks(const std::string& strTarget) {
    std::string strPath = strTarget;
    for (int nHop = 0; nHop < kMaxLinkHops; ++nHop) {
        struct stat st {};
        if (::lstat(strPath.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
            return strPath;
        std::vector<char> link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(strPath.c_str(), link.data(), link.size());
        if (n < 0)
            Fail("Cannot save", strTarget, errno);
        if (static_cast<std::size_t>(n) >= link.size())
            Fail("Cannot save", strTarget, ENAMETOOLONG);  // the link changed under us
        const std::string strLink(link.data(), static_cast<std::size_t>(n));
        strPath = strLink.starts_with('/') ? strLink : FolderOfPath(strPath) + "/" + strLink;
    }
    Fail("Cannot save", strTarget, ELOOP);
}

}  // namespace

std::string FolderOfPath(const std::string& strPath) {
    const auto nSlash = strPath.find_last_of('/');
    if (nSlash == std::string::npos)
        return ".";
    if (nSlash == 0)
        return "/";
    return strPath.substr(0, nSlash);
}

CSaveTarget CheckSaveTarget(const std::string& strTarget) {
    CSaveTarget target{FollowLinks(strTarget), NewFileMode()};
    struct stat st {};
    if (::stat(target.strWritePath.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            Fail("Cannot save", strTarget, EISDIR);
        // A rename over a pipe or a device would put a file in its place.
        if (!S_ISREG(st.st_mode))
            FailNotRegular(strTarget);
        // rename() would replace a read-only file without asking: refuse as the file asks.
        if (::access(target.strWritePath.c_str(), W_OK) != 0)
            Fail("Cannot save", strTarget, errno);
        target.nMode = st.st_mode & 07777;
    }
    return target;
}

void FinishRenames(const std::string& strFolder, const std::vector<std::string>& names) {
    // Make the renames durable; a folder that cannot be synced is not a failed save.
    const int fdDir = ::open(strFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0) {
        ::fsync(fdDir);
        ::close(fdDir);
    }
    // What killed writers left behind goes now.
    SweepStaleTemporaries(strFolder, names);
}

CAtomicFile::CAtomicFile(std::string strTargetPath) : m_strTarget(std::move(strTargetPath)) {
    const CSaveTarget target = CheckSaveTarget(m_strTarget);
    m_strWritePath = target.strWritePath;
    const auto mode = static_cast<mode_t>(target.nMode);
    const std::string strTemplate =
        FolderOfPath(m_strWritePath) + "/" +
        TemporaryNameTemplate(NameOf(m_strWritePath), static_cast<long>(::getpid()));
    std::vector<char> name(strTemplate.begin(), strTemplate.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        Fail("Cannot save", m_strTarget, errno);
    m_strTemp = name.data();
    m_file = CFile(fd, m_strTarget);
    ::fchmod(fd, mode);
}

CAtomicFile::~CAtomicFile() {
    if (!m_bCommitted && !m_strTemp.empty()) {
        m_file.Close();
        ::unlink(m_strTemp.c_str());
    }
}

void CAtomicFile::Finish() {
    if (m_bFinished)
        return;
    m_file.Sync();
    m_file.Close();
    m_bFinished = true;
}

void CAtomicFile::RenameIntoPlace() {
    Finish();
    if (::rename(m_strTemp.c_str(), m_strWritePath.c_str()) != 0)
        Fail("Cannot save", m_strTarget, errno);
    m_bCommitted = true;
}

void CAtomicFile::Commit() {
    RenameIntoPlace();
    FinishRenames(FolderOfPath(m_strWritePath), {NameOf(m_strWritePath)});
}

void WriteFileAtomically(const std::string& strTargetPath,
                         const std::function<void(CArchive&)>& write) {
    CAtomicFile file(strTargetPath);
    {
        CArchive ar(file.GetFile(), CArchive::Mode::Store);
        write(ar);
        ar.Flush();
    }
    file.Commit();
}

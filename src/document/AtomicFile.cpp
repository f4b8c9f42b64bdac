/*
 * Writes a file by way of a hidden temporary neighbour: the constructor settles the permissions
 * and opens it, the caller fills it, and Commit() syncs, closes and renames it. The destructor
 * removes it unless the rename went through. WriteFileAtomically() runs the whole sequence around
 * one archive callback.
 */
#include "document/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* pszWhat, const std::string& strPath, int nErrno) {
    throw CFileException(std::string(pszWhat) + " \"" + strPath + "\": " + std::strerror(nErrno),
                         strPath, nErrno);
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

// The mask can only be read by setting one, so it is put back at once. mkstemp() creates files as
// 0600, so the usual mode is worked out here: with mask 022 it is 0644.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

CAtomicFile::CAtomicFile(std::string strTargetPath) : m_strTarget(std::move(strTargetPath)) {
    mode_t mode = NewFileMode();
    struct stat st {};
    if (::stat(m_strTarget.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            Fail("Cannot save", m_strTarget, EISDIR);
        // rename() would replace a read-only file without asking: refuse as the file asks.
        if (::access(m_strTarget.c_str(), W_OK) != 0)
            Fail("Cannot save", m_strTarget, errno);
        // The rename brings the temporary file's permissions along, so it takes over those of the
        // file it replaces.
        mode = st.st_mode & 07777;
    }
    const std::string strFolder = FolderOf(m_strTarget);
    // The same folder, because rename() cannot cross file systems: "/x/a.klv" gives
    // "/x/.a.klv.XXXXXX". mkstemp() overwrites the X's in place, hence the writable,
    // null-terminated buffer.
    std::string strTemplate = strFolder + "/." + NameOf(m_strTarget) + ".XXXXXX";
    std::vector<char> name(strTemplate.begin(), strTemplate.end());
    name.push_back('\0');
    const int fd = ::mkstemp(name.data());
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
    m_file.Sync();
    m_file.Close();
}

void CAtomicFile::Commit() {
    if (m_file.IsOpen())
        Finish();
    if (::rename(m_strTemp.c_str(), m_strTarget.c_str()) != 0)
        Fail("Cannot save", m_strTarget, errno);
    // Set only after the rename succeeded: when it fails, the destructor still removes the
    // temporary file.
    m_bCommitted = true;
    // Make the rename itself durable; a folder that cannot be synced is not a failed save.
    const int fdDir = ::open(FolderOf(m_strTarget).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdDir >= 0) {
        ::fsync(fdDir);
        ::close(fdDir);
    }
}

void WriteFileAtomically(const std::string& strTargetPath,
                         const std::function<void(CArchive&)>& write) {
    CAtomicFile file(strTargetPath);
    {
        CArchive ar(file.GetFile(), CArchive::Mode::Store);
        write(ar);
        ar.Flush();
    }
    // The archive is flushed and gone by now, before the file under it is closed.
    file.Commit();
}

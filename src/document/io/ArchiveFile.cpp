/*
 * Turns failed opens, reads, writes, syncs and seeks on POSIX descriptors into exceptions that
 * carry the path and the errno value. Opening by path checks the file's type by name and again on
 * the descriptor; later calls work on that descriptor alone. Moves hand it over and leave -1
 * behind, the value that tells Close() there is nothing to release.
 */
#include "document/io/ArchiveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace {

// What a file that is not a regular file is, for the message.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return "a device";
    if (S_ISSOCK(mode))
        return "a socket";
    return nullptr;
}

[[noreturn]] void FailNotRegularFile(const std::string& strPath, mode_t mode) {
    // A folder gives EISDIR, the code open() itself uses for writing to one; other kinds have no
    // errno of their own and share EINVAL.
    const int nErrno = S_ISDIR(mode) ? EISDIR : EINVAL;
    const char* pszKind = KindOf(mode);
    throw CFileException("Cannot open \"" + strPath + "\": it is " +
                             (pszKind ? std::string(pszKind) + ", not a regular file"
                                      : std::string("not a regular file")),
                         strPath, nErrno);
}

}  // namespace

void CheckRegularFile(const std::string& strPath) {
    struct stat st {};
    if (::stat(strPath.c_str(), &st) != 0)
        throw CFileException("Cannot open \"" + strPath + "\": " + std::strerror(errno), strPath,
                             errno);
    if (!S_ISREG(st.st_mode))
        FailNotRegularFile(strPath, st.st_mode);
}

CFile::CFile(const std::string& strPath, OpenMode) : m_strPath(strPath) {
    // Only regular files are read: a pipe would block the open until a writer came, and a
    // device never ends. Looked at before the open so that no device sees one, and again on the
    // descriptor (opened without blocking) in case the name changed in between.
    CheckRegularFile(strPath);
    struct stat st {};
    m_fd = ::open(strPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (m_fd < 0)
        Fail("Cannot open", errno);
    if (::fstat(m_fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // The destructor does not run when a constructor throws, so the descriptor must be closed
        // here or it would leak.
        Close();
        FailNotRegular(st.st_mode);
    }
    ::fcntl(m_fd, F_SETFL, ::fcntl(m_fd, F_GETFL) & ~O_NONBLOCK);
}

CFile::CFile(CFile&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_strPath(std::move(other.m_strPath)) {}

CFile& CFile::operator=(CFile&& other) noexcept {
    // Without this test a move onto itself would close the descriptor and then keep its stale
    // number.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
        m_strPath = std::move(other.m_strPath);
    }
    return *this;
}

CFile::~CFile() {
    Close();
}

std::string CFile::GetFileName() const {
    // "/a/b.x" gives "b.x", a bare "b.x" is returned whole, and a path ending in a slash gives an
    // empty name.
    const auto nSlash = m_strPath.find_last_of('/');
    return nSlash == std::string::npos ? m_strPath : m_strPath.substr(nSlash + 1);
}

std::uint64_t CFile::GetLength() const {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        Fail("Cannot read", errno);
    return static_cast<std::uint64_t>(st.st_size);
}

std::size_t CFile::Read(void* pBuf, std::size_t nCount) {
    // Only an interrupted call is repeated. A short count goes back to the caller as it is, so
    // fewer bytes than asked does not mean the end; 0 does.
    for (;;) {
        const ssize_t n = ::read(m_fd, pBuf, nCount);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            Fail("Cannot read", errno);
    }
}

void CFile::Write(const void* pBuf, std::size_t nCount) {
    const auto* p = static_cast<const unsigned char*>(pBuf);
    while (nCount > 0) {
        const ssize_t n = ::write(m_fd, p, nCount);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("Cannot write", errno);
        }
        // Counted as a full disk, since repeating a write that takes nothing could loop for ever.
        if (n == 0)
            Fail("Cannot write", ENOSPC);
        // If 6 of 10 bytes were taken, the next round writes the remaining 4 from p + 6.
        p += n;
        nCount -= static_cast<std::size_t>(n);
    }
}

void CFile::Sync() {
    if (::fsync(m_fd) != 0)
        Fail("Cannot write", errno);
}

void CFile::Seek(std::uint64_t nOffset) {
    if (::lseek(m_fd, static_cast<off_t>(nOffset), SEEK_SET) < 0)
        Fail("Cannot read", errno);
}

void CFile::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        // Makes a second Close() harmless, as when the destructor follows an explicit one; the
        // number may by then belong to another file.
        m_fd = -1;
    }
}

void CFile::FailNotRegular(unsigned nMode) const {
    FailNotRegularFile(m_strPath, static_cast<mode_t>(nMode));
}

void CFile::Fail(const char* pszWhat, int nErrno) const {
    throw CFileException(std::string(pszWhat) + " \"" + m_strPath + "\": " + std::strerror(nErrno),
                         m_strPath, nErrno);
}

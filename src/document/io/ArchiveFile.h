#pragma once
// An open file for the archive: a descriptor owned for its lifetime, and the path it was opened
// with, so that every failure message can name the file.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// A failure of the file system (open, read, write, sync, rename). what() names the file.
class CFileException : public std::runtime_error {
  public:
    CFileException(const std::string& strMessage, std::string strPath, int nErrno)
        : std::runtime_error(strMessage), m_strPath(std::move(strPath)), m_nErrno(nErrno) {}
    const std::string& GetPath() const { return m_strPath; }
    int GetErrno() const { return m_nErrno; }

  private:
    std::string m_strPath;
    int m_nErrno;
};

// Throws CFileException, as opening it would, unless strPath names a regular file: a named
// pipe would block whoever opens it until a writer came, and a device never ends. For readers
// that open files by other means (libraries, the shell's image readers).
void CheckRegularFile(const std::string& strPath);

class CFile {
  public:
    enum class OpenMode { Read };

    CFile() = default;
    // Opens an existing regular file; throws CFileException at once for anything else (a
    // folder, a named pipe, a device).
    CFile(const std::string& strPath, OpenMode mode);
    // Takes ownership of an open descriptor.
    CFile(int fd, std::string strPath) : m_fd(fd), m_strPath(std::move(strPath)) {}
    CFile(CFile&& other) noexcept;
    CFile& operator=(CFile&& other) noexcept;
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;
    ~CFile();

    bool IsOpen() const { return m_fd >= 0; }
    int GetDescriptor() const { return m_fd; }
    // The last path component, with its extension.
    std::string GetFileName() const;
    std::uint64_t GetLength() const;

    // Reads up to nCount bytes; returns how many were read (0 at the end).
    std::size_t Read(void* pBuf, std::size_t nCount);
    // Writes all bytes or throws (a full disk or a file size limit included).
    void Write(const void* pBuf, std::size_t nCount);
    // Flushes the file's data to the disk.
    void Sync();
    // Moves the read or write position to nOffset bytes from the start.
    void Seek(std::uint64_t nOffset);
    void Close();

  private:
    [[noreturn]] void Fail(const char* pszWhat, int nErrno) const;
    [[noreturn]] void FailNotRegular(unsigned nMode) const;

    int m_fd = -1;
    std::string m_strPath;
};

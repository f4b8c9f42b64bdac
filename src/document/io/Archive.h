#pragma once
// The archive: little-endian bytes, words, double words, blocks and length-prefixed strings,
// loaded from or stored to memory or a file. Reading past the end throws
// CArchiveException(Cause::EndOfFile) before anything is read, so readers can check sizes
// against GetBytesLeft() before they allocate.

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "document/io/ArchiveFile.h"
#include "raster/Types.h"

class CArchiveException : public std::runtime_error {
  public:
    enum class Cause { EndOfFile, BadFormat };
    explicit CArchiveException(Cause cause)
        : std::runtime_error("Unexpected file format."), m_cause(cause) {}
    Cause GetCause() const { return m_cause; }

  private:
    Cause m_cause;
};

class CArchive {
  public:
    enum class Mode { Load, Store };

    // Loads from bytes that outlive the archive. The file name plays the part of the name of
    // the file the bytes came from.
    explicit CArchive(std::span<const BYTE> data, std::string strFileName = {});
    // Stores by appending to sink. (A non-const vector picks this one: load from a vector
    // through std::span.)
    explicit CArchive(std::vector<BYTE>& sink);
    // Loads from or stores to an open file.
    CArchive(CFile& file, Mode mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;
    // A storing archive over a file must be flushed with Flush() first: its destructor cannot
    // report a failure.
    ~CArchive() = default;

    bool IsStoring() const { return m_mode == Mode::Store; }
    // Name of the underlying file (last path component), empty for plain memory.
    const std::string& GetFileName() const { return m_strFileName; }

    // Loading.
    std::uint64_t GetBytesLeft() const {
        return static_cast<std::uint64_t>(m_pEnd - m_pCur) + m_nFileLeft;
    }
    BYTE ReadByte();
    WORD ReadWord();
    DWORD ReadDWord();
    void Read(void* pBuf, std::size_t nCount);
    void Skip(std::uint64_t nCount);
    // Reads a length-prefixed string: a length byte below 0xFF; or 0xFF and a word below 0xFFFE;
    // or 0xFF, 0xFFFF and a double word. 0xFF, 0xFFFE before the length marks UTF-16 characters,
    // which come back as 8-bit characters (Latin-1; others become '?').
    std::string ReadString();
    // Returns the next bytes without consuming them (fewer at the end of the data).
    std::span<const BYTE> Peek(std::size_t nCount);
    // Where the next byte is read from, counted from the start of the data, and a return to
    // such a place, for readers that look over the data before they build anything.
    std::uint64_t GetPosition() const;
    void Seek(std::uint64_t nPosition);

    // Storing.
    void WriteByte(BYTE b);
    void WriteWord(WORD w);
    void WriteDWord(DWORD dw);
    void Write(const void* pBuf, std::size_t nCount);
    // Writes the shortest 8-bit form of the string's length, then its characters.
    void WriteString(std::string_view str);
    // Passes buffered bytes on to the file; throws CFileException on failure.
    void Flush();

  private:
    void Need(std::uint64_t nCount) const;
    bool Refill();
    std::uint64_t ReadStringLength(bool& bUnicode);

    Mode m_mode;
    std::string m_strFileName;
    CFile* m_pFile = nullptr;
    std::vector<BYTE>* m_pSink = nullptr;
    std::vector<BYTE> m_buffer;  // file buffer
    const BYTE* m_pBegin = nullptr;  // of loaded memory
    const BYTE* m_pCur = nullptr;
    const BYTE* m_pEnd = nullptr;
    std::uint64_t m_nFileLeft = 0;  // bytes of the file not yet in the buffer
    std::uint64_t m_nFileLength = 0;
};

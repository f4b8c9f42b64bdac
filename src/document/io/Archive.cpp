/*
 * Moves little-endian values, blocks and strings between callers and either memory or a file. When
 * loading, m_pCur to m_pEnd is the window of unread bytes, over the caller's memory or over
 * m_buffer, and m_nFileLeft counts what the file still holds beyond it. Refill moves that window
 * along the file. When storing, bytes are appended to the sink or gathered in m_buffer until Flush
 * passes them to the file, so a file archive needs a Flush after its last write.
 */
#include "document/io/Archive.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr std::size_t kBufferSize = 64 * 1024;
}

CArchive::CArchive(std::span<const BYTE> data, std::string strFileName)
    : m_mode(Mode::Load),
      m_strFileName(std::move(strFileName)),
      m_pBegin(data.data()),
      m_pCur(data.data()),
      m_pEnd(data.data() + data.size()) {}

CArchive::CArchive(std::vector<BYTE>& sink) : m_mode(Mode::Store), m_pSink(&sink) {}

CArchive::CArchive(CFile& file, Mode mode)
    : m_mode(mode), m_strFileName(file.GetFileName()), m_pFile(&file) {
    // Loading counts the whole length as unread, so the file is expected to stand at its start.
    // The window begins empty and the first read fills it.
    if (mode == Mode::Load) {
        m_nFileLength = file.GetLength();
        m_nFileLeft = m_nFileLength;
    } else {
        m_buffer.reserve(kBufferSize);
    }
}

// Compares with window and file together, before anything is consumed, so a failed check leaves
// the position as it was.
void CArchive::Need(std::uint64_t nCount) const {
    if (nCount > GetBytesLeft())
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
}

// Moves the unread bytes to the front of the buffer and tops it up from the file. With 10 bytes
// unread, up to 65526 more are read behind them. False means nothing was added.
bool CArchive::Refill() {
    if (m_pFile == nullptr || m_nFileLeft == 0)
        return false;
    const std::size_t nKeep = static_cast<std::size_t>(m_pEnd - m_pCur);
    if (m_buffer.size() < kBufferSize) {
        std::vector<BYTE> grown(kBufferSize);
        std::copy(m_pCur, m_pEnd, grown.begin());
        m_buffer.swap(grown);
    } else {
        // Old and new place can overlap, which memmove allows and memcpy does not.
        std::memmove(m_buffer.data(), m_pCur, nKeep);
    }
    m_pCur = m_buffer.data();
    m_pEnd = m_pCur + nKeep;
    const std::size_t nWant =
        static_cast<std::size_t>(std::min<std::uint64_t>(m_nFileLeft, kBufferSize - nKeep));
    // The buffer is already full of unread bytes. This is what ends the loop in Peek when it is
    // asked for more than the buffer holds.
    if (nWant == 0)
        return false;
    const std::size_t nGot = m_pFile->Read(m_buffer.data() + nKeep, nWant);
    if (nGot == 0) {
        // The file shrank under us: what is left is what we have.
        m_nFileLeft = 0;
        return false;
    }
    m_nFileLeft -= nGot;
    m_pEnd += nGot;
    return true;
}

// Takes what the window has, then reads the rest from the file: with 100 bytes buffered and 1000
// wanted, 900 come directly. That works because the file stands just behind the buffered bytes.
// For memory, Need has made sure nothing remains for the loop, so m_pFile is not touched.
void CArchive::Read(void* pBuf, std::size_t nCount) {
    Need(nCount);
    auto* pOut = static_cast<BYTE*>(pBuf);
    const std::size_t nBuffered = std::min(nCount, static_cast<std::size_t>(m_pEnd - m_pCur));
    if (nBuffered > 0)
        std::memcpy(pOut, m_pCur, nBuffered);
    m_pCur += nBuffered;
    pOut += nBuffered;
    nCount -= nBuffered;
    // Large blocks go straight from the file to their destination.
    while (nCount > 0) {
        const std::size_t nGot = m_pFile->Read(pOut, nCount);
        if (nGot == 0) {
            m_nFileLeft = 0;
            throw CArchiveException(CArchiveException::Cause::EndOfFile);
        }
        m_nFileLeft -= std::min<std::uint64_t>(nGot, m_nFileLeft);
        pOut += nGot;
        nCount -= nGot;
    }
}

void CArchive::Skip(std::uint64_t nCount) {
    Need(nCount);
    while (nCount > 0) {
        if (m_pCur == m_pEnd && !Refill())
            throw CArchiveException(CArchiveException::Cause::EndOfFile);
        const auto n = std::min<std::uint64_t>(nCount, static_cast<std::uint64_t>(m_pEnd - m_pCur));
        m_pCur += n;
        nCount -= n;
    }
}

// The view points into the window, and a later Refill overwrites it, so use it before reading on.
// From a file it gives at most kBufferSize bytes.
std::span<const BYTE> CArchive::Peek(std::size_t nCount) {
    while (static_cast<std::size_t>(m_pEnd - m_pCur) < nCount && Refill()) {
    }
    return {m_pCur, std::min(nCount, static_cast<std::size_t>(m_pEnd - m_pCur))};
}

std::uint64_t CArchive::GetPosition() const {
    const auto nBuffered = static_cast<std::uint64_t>(m_pEnd - m_pCur);
    if (m_pFile == nullptr)
        return static_cast<std::uint64_t>(m_pCur - m_pBegin);
    // The file has been read further than the caller has: with a length of 1000, 300 bytes not
    // fetched and 50 buffered, the position is 650.
    return m_nFileLength - m_nFileLeft - nBuffered;
}

void CArchive::Seek(std::uint64_t nPosition) {
    if (m_pFile == nullptr) {
        if (nPosition > static_cast<std::uint64_t>(m_pEnd - m_pBegin))
            throw CArchiveException(CArchiveException::Cause::EndOfFile);
        m_pCur = m_pBegin + nPosition;
        return;
    }
    if (nPosition > m_nFileLength)
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
    m_pFile->Seek(nPosition);
    // Equal pointers make the window empty, so bytes from the old place are not handed out and the
    // next read starts at nPosition.
    m_pCur = m_pEnd = m_buffer.data();
    m_nFileLeft = m_nFileLength - nPosition;
}

BYTE CArchive::ReadByte() {
    if (m_pCur == m_pEnd && !Refill())
        throw CArchiveException(CArchiveException::Cause::EndOfFile);
    return *m_pCur++;
}

WORD CArchive::ReadWord() {
    BYTE b[2];
    Read(b, 2);
    return static_cast<WORD>(b[0] | (b[1] << 8));
}

DWORD CArchive::ReadDWord() {
    BYTE b[4];
    Read(b, 4);
    // Each byte is widened first, since shifting a promoted int by 24 could reach its sign bit.
    return static_cast<DWORD>(b[0]) | (static_cast<DWORD>(b[1]) << 8) |
           (static_cast<DWORD>(b[2]) << 16) | (static_cast<DWORD>(b[3]) << 24);
}

// Bytes FF 2C 01 give 300. FF FE FF 05 sets bUnicode and then gives 5, a count of characters, not
// bytes.
std::uint64_t CArchive::ReadStringLength(bool& bUnicode) {
    for (;;) {
        const BYTE bLen = ReadByte();
        if (bLen < 0xFF)
            return bLen;
        const WORD wLen = ReadWord();
        if (wLen < 0xFFFE)
            return wLen;
        if (wLen == 0xFFFF)
            return ReadDWord();
        // The UTF-16 marker; the real length follows in the same encoding. It comes once.
        if (bUnicode)
            throw CArchiveException(CArchiveException::Cause::BadFormat);
        bUnicode = true;
    }
}

std::string CArchive::ReadString() {
    bool bUnicode = false;
    const std::uint64_t nLen = ReadStringLength(bUnicode);
    const std::uint64_t nBytes = bUnicode ? nLen * 2 : nLen;
    // The length comes from the data and can be close to 2^32, so it is checked against the bytes
    // left before the string is allocated.
    Need(nBytes);
    std::string str(static_cast<std::size_t>(nLen), '\0');
    if (!bUnicode) {
        Read(str.data(), str.size());
        return str;
    }
    for (auto& ch : str) {
        const WORD wch = ReadWord();
        // 0xE9 is kept as one byte, 0x20AC becomes '?'.
        ch = static_cast<char>(wch < 0x100 ? wch : '?');
    }
    return str;
}

void CArchive::Write(const void* pBuf, std::size_t nCount) {
    const auto* p = static_cast<const BYTE*>(pBuf);
    if (m_pSink != nullptr) {
        m_pSink->insert(m_pSink->end(), p, p + nCount);
        return;
    }
    // With 65000 bytes buffered, 1000 more would pass 65536, so the buffer is written first. A
    // block of kBufferSize or more then goes straight to the file; flushing before it keeps the
    // order.
    if (m_buffer.size() + nCount > kBufferSize) {
        Flush();
        if (nCount >= kBufferSize) {
            m_pFile->Write(p, nCount);
            return;
        }
    }
    m_buffer.insert(m_buffer.end(), p, p + nCount);
}

void CArchive::WriteByte(BYTE b) {
    Write(&b, 1);
}

void CArchive::WriteWord(WORD w) {
    const BYTE b[2] = {static_cast<BYTE>(w), static_cast<BYTE>(w >> 8)};
    Write(b, 2);
}

void CArchive::WriteDWord(DWORD dw) {
    const BYTE b[4] = {static_cast<BYTE>(dw), static_cast<BYTE>(dw >> 8),
                       static_cast<BYTE>(dw >> 16), static_cast<BYTE>(dw >> 24)};
    Write(b, 4);
}

// The limits mirror ReadStringLength: 254 takes one byte, 300 takes FF 2C 01. 65534 and 65535 need
// the double word, because as words they are the UTF-16 marker and the sign for a longer length.
void CArchive::WriteString(std::string_view str) {
    const std::uint64_t nLen = str.size();
    if (nLen < 0xFF) {
        WriteByte(static_cast<BYTE>(nLen));
    } else if (nLen < 0xFFFE) {
        WriteByte(0xFF);
        WriteWord(static_cast<WORD>(nLen));
    } else {
        WriteByte(0xFF);
        WriteWord(0xFFFF);
        WriteDWord(static_cast<DWORD>(nLen));
    }
    Write(str.data(), str.size());
}

// Does nothing for memory, when loading or with an empty buffer. The buffer is cleared after the
// write, so its bytes are still there if the write throws.
void CArchive::Flush() {
    if (m_pFile == nullptr || m_mode != Mode::Store || m_buffer.empty())
        return;
    m_pFile->Write(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

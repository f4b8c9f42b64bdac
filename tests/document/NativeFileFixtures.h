/*
 * Appends bytes, little-endian numbers and whole blocks to one growing vector, with each call
 * returning the builder so that a file reads as a chain in file order. Header and Record are made
 * from the smaller calls, and Build hands out a copy, so a builder can go on growing afterwards.
 * Nothing checks the values, which lets a test declare a count or a length that the following
 * bytes do not honour.
 */
#pragma once
// Native files built byte by byte for the reader tests.

#include <string>
#include <vector>

#include "raster/Types.h"

namespace klvtest {

class FileBuilder {
  public:
    FileBuilder& Byte(BYTE b) {
        m_bytes.push_back(b);
        return *this;
    }
    FileBuilder& Word(WORD w) { return Byte(static_cast<BYTE>(w)).Byte(static_cast<BYTE>(w >> 8)); }
    FileBuilder& DWord(DWORD dw) {
        return Word(static_cast<WORD>(dw)).Word(static_cast<WORD>(dw >> 16));
    }
    FileBuilder& Bytes(const std::vector<BYTE>& bytes) {
        m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
        return *this;
    }
    FileBuilder& Fill(std::size_t n, BYTE b) { return Bytes(std::vector<BYTE>(n, b)); }
    // The 11-character magic with its length byte.
    FileBuilder& Magic(const std::string& str) {
        Byte(static_cast<BYTE>(str.size()));
        for (char ch : str)
            Byte(static_cast<BYTE>(ch));
        return *this;
    }
    FileBuilder& Header(const std::string& strMagic, WORD wCount, WORD cx, WORD cy, WORD wTime) {
        return Magic(strMagic).Word(wCount).Word(cx).Word(cy).Word(wTime);
    }
    // time, N, then the block.
    FileBuilder& Record(WORD wTime, const std::vector<BYTE>& block) {
        // N is taken from the block, so it agrees with what follows. A record whose N must
        // disagree is spelled out with Word, DWord and Fill instead.
        return Word(wTime).DWord(static_cast<DWORD>(block.size())).Bytes(block);
    }
    std::vector<BYTE> Build() const { return m_bytes; }
    std::size_t Size() const { return m_bytes.size(); }

  private:
    std::vector<BYTE> m_bytes;
};

}  // namespace klvtest

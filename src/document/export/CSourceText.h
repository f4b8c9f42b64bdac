#pragma once
// What the C-source exports (XBM, C arrays) share: names that are valid C identifiers, and
// arrays of hexadecimal bytes written to an archive as they are made.

#include <string>

#include "raster/Types.h"

class CArchive;

// The file name of strPath less its extension, as a C identifier: every run of characters that
// are not ASCII letters or digits becomes one '_'; a name that would start with a digit gets
// "img_" in front, one that would start with '_' "img"; an empty one is "img". Every name the
// exports make from it adds a suffix of their own, so that none is a name of the C library.
std::string GetCIdentifier(const std::string& strPath);

// The include guard of a header for strIdentifier: "KALVETTO_" + upper case + "_H", never one
// of the system's own guards.
std::string GetCIncludeGuard(const std::string& strIdentifier);

// Writes "0x%02x" bytes separated by ", ", nPerLine a line, each line indented by strIndent.
class CHexBytesWriter {
  public:
    CHexBytesWriter(CArchive& ar, std::string strIndent, int nPerLine)
        : m_ar(ar), m_strIndent(std::move(strIndent)), m_nPerLine(nPerLine) {}
    CHexBytesWriter(const CHexBytesWriter&) = delete;
    CHexBytesWriter& operator=(const CHexBytesWriter&) = delete;

    void Add(BYTE b);
    // Ends the last line (without a comma after the last byte) and starts afresh.
    void Finish();

  private:
    CArchive& m_ar;
    std::string m_strIndent;
    int m_nPerLine;
    int m_nOnLine = 0;
    bool m_bPending = false;  // a byte was written and wants its separator
};

void WriteText(CArchive& ar, const std::string& str);

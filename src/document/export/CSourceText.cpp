/*
 * Builds C names from file paths and streams byte arrays as hexadecimal text, each byte going
 * straight to the archive, so that a whole array is never held here.
 */
#include "document/export/CSourceText.h"

#include <cctype>

#include "document/io/Archive.h"

std::string GetCIdentifier(const std::string& strPath) {
    const auto nSlash = strPath.find_last_of('/');
    std::string strName = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    const auto nDot = strName.find_last_of('.');
    if (nDot != std::string::npos && nDot > 0)
        strName.erase(nDot);
    std::string strId;
    for (const char ch : strName) {
        // The tests take single bytes and ASCII only, whatever the locale, so the two UTF-8 bytes
        // of an é become one '_': "Zoé1.gif" gives "Zo_1".
        const bool bOk = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                         (ch >= '0' && ch <= '9');
        // A run of other characters is one '_': a double underscore is reserved in C++.
        if (bOk)
            strId += ch;
        else if (strId.empty() || strId.back() != '_')
            strId += '_';
    }
    // Tested before the leading underscore, or "_" would end up as "img_".
    if (strId.empty() || strId == "_")
        return "img";
    // A leading underscore is the C library's (and with a capital, reserved everywhere).
    if (strId[0] == '_')
        return "img" + strId;
    if (strId[0] >= '0' && strId[0] <= '9')
        return "img_" + strId;
    return strId;
}

std::string GetCIncludeGuard(const std::string& strIdentifier) {
    std::string str = "KALVETTO_";
    for (const char ch : strIdentifier)
        str += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return str + "_H";
}

void CHexBytesWriter::Add(BYTE b) {
    static const char kHex[] = "0123456789abcdef";
    // The separator goes in front of a byte, since only the next byte shows that the last one was
    // not the end: with two a line, 1, 2, 3 give "0x01, 0x02," and then "0x03" on a new line.
    if (m_bPending)
        m_ar.Write(m_nOnLine == 0 ? ",\n" : ", ", 2);
    if (m_nOnLine == 0)
        m_ar.Write(m_strIndent.data(), m_strIndent.size());
    const char sz[4] = {'0', 'x', kHex[b >> 4], kHex[b & 15]};
    m_ar.Write(sz, 4);
    m_bPending = true;
    if (++m_nOnLine == m_nPerLine)
        m_nOnLine = 0;
}

void CHexBytesWriter::Finish() {
    if (m_bPending)
        m_ar.Write("\n", 1);
    m_bPending = false;
    m_nOnLine = 0;
}

void WriteText(CArchive& ar, const std::string& str) {
    ar.Write(str.data(), str.size());
}

#include "document/export/CSourceText.h"

#include "document/io/Archive.h"

std::string GetCIdentifier(const std::string& strPath) {
    const auto nSlash = strPath.find_last_of('/');
    std::string strName = nSlash == std::string::npos ? strPath : strPath.substr(nSlash + 1);
    const auto nDot = strName.find_last_of('.');
    if (nDot != std::string::npos && nDot > 0)
        strName.erase(nDot);
    for (char& ch : strName) {
        const bool bOk = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') ||
                         (ch >= '0' && ch <= '9') || ch == '_';
        if (!bOk)
            ch = '_';
    }
    if (strName.empty())
        return "img";
    if (strName[0] >= '0' && strName[0] <= '9')
        return "img_" + strName;
    return strName;
}

void CHexBytesWriter::Add(BYTE b) {
    static const char kHex[] = "0123456789abcdef";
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

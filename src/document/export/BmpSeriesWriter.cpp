/*
 * Builds the names of a numbered file series and writes a single frame as a 24-bit BMP. The naming
 * function is passed in, so other formats can share the same base name and numbering.
 */
#include "document/export/BmpSeriesWriter.h"

#include <cstdio>

#include "document/io/Archive.h"
#include "document/export/DibWriter.h"

std::string GetBmpSeriesBaseName(const std::string& strPath) {
    const std::size_t nSlash = strPath.find_last_of('/');
    const std::size_t nStart = nSlash == std::string::npos ? 0 : nSlash + 1;
    // In "/u/anim.d/walk" the last dot lies before nStart, in a directory's name, so the path is
    // returned whole.
    const std::size_t nDot = strPath.find_last_of('.');
    // A leading dot names a hidden file, not an extension.
    if (nDot == std::string::npos || nDot <= nStart) {
        return strPath;
    }
    return strPath.substr(0, nDot);
}

std::string GetBmpSeriesFileName(const std::string& strBaseName, int nFrame) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%04d", nFrame);
    return strBaseName + sz + ".bmp";
}

void WriteBmpFrame(CArchive& ar, const BYTE* pMonoBits, CSize size, std::vector<BYTE>& buffer) {
    // The whole file is built in buffer first, then written in one call; buffer's size is the
    // file's length.
    MonoToBmpFile24(pMonoBits, size.cx, size.cy, buffer);
    ar.Write(buffer.data(), buffer.size());
}

std::vector<std::string> GetSeriesFileNames(const std::string& strPath, std::size_t nFrames,
                                            std::string (*fileName)(const std::string&, int)) {
    const std::string strBase = GetBmpSeriesBaseName(strPath);
    std::vector<std::string> names;
    names.reserve(nFrames);
    for (std::size_t i = 0; i < nFrames; ++i)
        names.push_back(fileName(strBase, static_cast<int>(i)));
    return names;
}

#include "document/export/BmpSeriesWriter.h"

#include <cstdio>

#include "document/io/Archive.h"
#include "document/export/PixelFunctions.h"

std::string GetBmpSeriesBaseName(const std::string& strPath) {
    const std::size_t nSlash = strPath.find_last_of('/');
    const std::size_t nStart = nSlash == std::string::npos ? 0 : nSlash + 1;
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

void WriteBmpFrame(CArchive& ar, const BYTE* pMonoBits, CSize size, std::vector<BYTE>& buf24) {
    const int w = size.cx, h = size.cy;
    const std::uint64_t nRow = (static_cast<std::uint64_t>(w) * 3 + 3) / 4 * 4;
    const std::uint64_t nImage = nRow * static_cast<std::uint64_t>(h);
    // BITMAPFILEHEADER
    ar.WriteWord(0x4D42);  // "BM"
    ar.WriteDWord(static_cast<DWORD>(nImage + 54));
    ar.WriteWord(0);
    ar.WriteWord(0);
    ar.WriteDWord(54);
    // BITMAPINFOHEADER
    ar.WriteDWord(40);
    ar.WriteDWord(static_cast<DWORD>(w));
    ar.WriteDWord(static_cast<DWORD>(h));  // positive: bottom-up rows
    ar.WriteWord(1);
    ar.WriteWord(24);
    ar.WriteDWord(0);  // BI_RGB
    ar.WriteDWord(static_cast<DWORD>(nImage));
    ar.WriteDWord(3780);
    ar.WriteDWord(3780);
    ar.WriteDWord(0);
    ar.WriteDWord(0);

    buf24.assign(static_cast<std::size_t>(nImage), 0);  // row filler bytes stay 0
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (GetMonoPixel(pMonoBits, w, h, x, y)) {
                SetPixel24(buf24.data(), w, h, x, h - 1 - y, 0xFFFFFF);
            }
        }
    }
    ar.Write(buf24.data(), buf24.size());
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

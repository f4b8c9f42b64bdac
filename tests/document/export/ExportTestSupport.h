#pragma once
// What the picture export tests share: a scratch folder, running an independent reader
// (Pillow, ImageMagick) and the pixels a frame should show.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/ReferenceTools.h"
#include "document/KalvettoDoc.h"
#include "raster/Types.h"
#include "support/ScratchFolder.h"

namespace exporttest {

namespace fs = std::filesystem;

inline const std::string kPython = reftools::FindPythonWithPillow();
inline const std::string kConvert = reftools::FindOnPath("convert");

// Runs a shell command; returns its exit status, its standard output in *pOut.
inline int RunCommand(const std::string& cmd, std::string* pOut = nullptr) {
    FILE* p = ::popen((cmd + " 2>/dev/null").c_str(), "r");
    if (!p)
        return -1;
    std::string out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;)
        out.append(buf, n);
    const int status = ::pclose(p);
    if (pOut)
        *pOut = out;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool HavePillow() {
    return !kPython.empty();
}

// Pillow's view of a picture file: "W H MODE" and a line of '0' (black) and '1' (white) per row.
inline std::string PillowPixels(const std::string& path) {
    const std::string script =
        "import sys\n"
        "from PIL import Image\n"
        "im = Image.open(sys.argv[1]); im.load()\n"
        "print(im.size[0], im.size[1], im.mode)\n"
        "g = im.convert('L')\n"
        "for y in range(im.size[1]):\n"
        "    print(''.join('1' if g.getpixel((x, y)) > 127 else '0' for x in range(im.size[0])))\n";
    std::string out;
    const std::string cmd = std::string(kPython) + " -c \"" + script + "\" '" + path + "'";
    if (RunCommand(cmd, &out) != 0)
        return "pillow failed";
    return out;
}

inline int GetPixel(const CKalvettoDoc& doc, int nFrame, int x, int y) {
    const CBitmap& bm = doc.GetFrames().at(static_cast<std::size_t>(nFrame))->m_bitmap;
    return (bm.GetBits()[static_cast<std::size_t>(y) * bm.GetStride() + x / 8] >> (7 - x % 8)) & 1;
}

// What PillowPixels should print for a rectangle of a frame.
inline std::string ExpectedPixels(const CKalvettoDoc& doc, int nFrame, const std::string& mode,
                                  int x0 = 0, int y0 = 0, int cx = -1, int cy = -1) {
    if (cx < 0)
        cx = doc.GetFrameSize().cx;
    if (cy < 0)
        cy = doc.GetFrameSize().cy;
    std::string s = std::to_string(cx) + " " + std::to_string(cy) + " " + mode + "\n";
    for (int y = y0; y < y0 + cy; ++y) {
        for (int x = x0; x < x0 + cx; ++x)
            s += GetPixel(doc, nFrame, x, y) ? '1' : '0';
        s += '\n';
    }
    return s;
}

inline std::vector<BYTE> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

using testsupport::NamesIn;

// A test with a scratch folder of its own, m_dir.
class ScratchFolder : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    testsupport::ScratchFolder m_dir;
};

}  // namespace exporttest

// XBM: names, and frames read with exact pixels by ImageMagick and Pillow, frame 0 from the
// file as written and every frame from its own array.

#include <gtest/gtest.h>

#include <regex>

#include "ExportTestSupport.h"
#include "document/gif/GifTestSupport.h"
#include "document/export/CSourceText.h"
#include "document/export/XbmWriter.h"

namespace {

using namespace exporttest;

class Xbm : public ScratchFolder {};

TEST(CIdentifier, FileNamesBecomeValidCNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"/a/walk.xbm", "walk"},          {"walk", "walk"},
        {"/a/walk-cycle 2.h", "walk_cycle_2"}, {"/a/2walk.h", "img_2walk"},
        {"/a/.h", "img_h"},               {"/a/", "img"},
        {"caf\xc3\xa9.h", "caf_"},        {"a.b.c", "a_b"},
        {"_stdint.h", "img_stdint"},      {"_Walk.h", "img_Walk"},
        {"a__b.h", "a_b"},                {"__.h", "img"},
    };
    for (const auto& [path, name] : cases)
        EXPECT_EQ(GetCIdentifier(path), name) << path;
}

// The file cut down to the defines and frame i's array, declared as a lone XBM picture.
std::string OneFrame(const std::string& text, int nFrame) {
    const std::size_t nArrays = text.find("static unsigned char");
    std::string out = text.substr(0, nArrays);
    std::size_t nAt = nArrays;
    for (int i = 0; i < nFrame; ++i)
        nAt = text.find("static unsigned char", nAt + 1);
    const std::size_t nEnd = text.find("};\n", nAt) + 3;
    return out + std::regex_replace(text.substr(nAt, nEnd - nAt),
                                    std::regex("_bits\\[[^\\]]*\\]"), "_bits[]");
}

// Pixels as ImageMagick reads them: '0' black, '1' white, a row a line.
std::string MagickPixels(const std::string& path, CSize size) {
    std::string out;
    if (RunCommand(std::string(kConvert) + " '" + path + "' -depth 8 gray:-", &out) != 0)
        return "convert failed";
    if (out.size() != static_cast<std::size_t>(size.cx) * size.cy)
        return "convert gave " + std::to_string(out.size()) + " bytes";
    std::string s = std::to_string(size.cx) + " " + std::to_string(size.cy) + " 1\n";
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x)
            s += static_cast<unsigned char>(out[static_cast<std::size_t>(y) * size.cx + x]) > 127
                     ? '1'
                     : '0';
        s += '\n';
    }
    return s;
}

// Pillow gives a set XBM bit the value 1, which is white in its "1" mode: its view of our
// frames is the negative.
std::string Negative(std::string s) {
    for (std::size_t i = s.find('\n') + 1; i < s.size(); ++i)
        s[i] = s[i] == '0' ? '1' : s[i] == '1' ? '0' : s[i];
    return s;
}

TEST_F(Xbm, ImageMagickAndPillowReadEveryFrameWithExactPixels) {
    REQUIRE_REFERENCE(!kConvert.empty(), "ImageMagick's convert");
    REQUIRE_REFERENCE(HavePillow(), "Python with Pillow");
    // Small frames put several arrays in the first 512 bytes, where Pillow looks.
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 3}, {8, 2}, {9, 5}, {17, 4}, {40, 30}};
    for (const auto& [w, h] : sizes) {
        CKalvettoDoc doc;
        giftest::MakeDoc(doc, w, h, 3);
        for (int i = 0; i < 3; ++i)
            giftest::Draw(doc, i, static_cast<unsigned>(i + 2));
        const std::string path = Path("walk" + std::to_string(w) + ".xbm");
        ExportXbm(doc, path);
        const std::string text(reinterpret_cast<const char*>(ReadAll(path).data()),
                               ReadAll(path).size());
        const std::string name = "walk" + std::to_string(w);
        EXPECT_EQ(text.rfind("#define " + name + "_width " + std::to_string(w) + "\n#define " +
                                 name + "_height " + std::to_string(h) + "\n",
                             0),
                  0u);
        EXPECT_EQ(MagickPixels(path, CSize(w, h)), ExpectedPixels(doc, 0, "1")) << w;
        EXPECT_EQ(PillowPixels(path), Negative(ExpectedPixels(doc, 0, "1"))) << w;
        for (int i = 1; i < 3; ++i) {
            const std::string one = Path("one.xbm");
            std::ofstream(one) << OneFrame(text, i);
            EXPECT_EQ(MagickPixels(one, CSize(w, h)), ExpectedPixels(doc, i, "1"))
                << w << " frame " << i;
            EXPECT_EQ(PillowPixels(one), Negative(ExpectedPixels(doc, i, "1")))
                << w << " frame " << i;
        }
    }
}

}  // namespace

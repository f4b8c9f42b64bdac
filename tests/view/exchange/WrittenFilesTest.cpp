// The message of what a save or an export wrote: the names, the frames and the size on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/ScratchFolder.h"
#include "view/exchange/WrittenFiles.h"

namespace fs = std::filesystem;

namespace {

TEST(WrittenFiles, SizesReadInBytesKilobytesAndMegabytes) {
    const struct {
        std::uintmax_t nBytes;
        const char* pszShown;
    } cases[] = {
        {0, "0 bytes"},          {1, "1 byte"},           {1023, "1023 bytes"},
        {1024, "1.0 KB"},        {3174, "3.1 KB"},        {3226, "3.2 KB"},  // 3.15 rounds up
        {1048524, "1023.9 KB"},  {1048525, "1.0 MB"},     // would round to 1024.0 KB
        {1468006, "1.4 MB"},     {std::uintmax_t{5} << 30, "5120.0 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFileSize(c.nBytes), c.pszShown) << c.nBytes;
}

TEST(WrittenFiles, NameOneTwoOrTheEndsOfASeriesWithTheFramesAndTheTotalSize) {
    const testsupport::ScratchFolder dir;
    const auto file = [&](const std::string& name, std::size_t nBytes) {
        std::ofstream(dir / name, std::ios::binary) << std::string(nBytes, 'x');
        return (dir / name).string();
    };
    const std::string a = file("bounce.klv", 3174);
    const std::string b = file("bounce.json", 50);
    const std::string c = file("bounce0002.bmp", 1000);
    EXPECT_EQ(DescribeWrittenFiles("Saved", {a}, 22), "Saved bounce.klv: 22 frames, 3.1 KB");
    EXPECT_EQ(DescribeWrittenFiles("Exported", {a, b}, 1),
              "Exported bounce.klv and bounce.json: 1 frame, 3.1 KB");
    EXPECT_EQ(DescribeWrittenFiles("Exported", {a, b, c}, 3),
              "Exported 3 files, bounce.klv to bounce0002.bmp: 3 frames, 4.1 KB");
    // A file gone meanwhile counts nothing; the message still names it.
    EXPECT_EQ(DescribeWrittenFiles("Exported", {(dir / "gone.gif").string()}, 2),
              "Exported gone.gif: 2 frames, 0 bytes");
}

}  // namespace

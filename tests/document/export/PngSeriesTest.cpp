// The PNG series: names, exact pixels as Pillow reads them, the same bytes whatever the number
// of workers, and all-or-nothing replacement.

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "ExportTestSupport.h"
#include "document/gif/GifTestSupport.h"
#include "document/io/ArchiveFile.h"
#include "document/export/PngSeries.h"
#include "document/export/PngWriter.h"

namespace {

using namespace exporttest;

// Exports PNG series into a scratch folder and judges them by what lies there afterwards: the
// pixels as Pillow reads them, the raw bytes, and the names in the folder. The failure tests
// compare the folder before and after, since a series must be replaced as a whole or not at all.
// The read-only folder is tried in a forked child, which gives up root and reports through its
// exit status. File naming and the refusal of empty pictures are tested without any files.
class PngSeries : public ScratchFolder {};

TEST(PngSeriesNames, NumberedAsTheBmpSeries) {
    EXPECT_EQ(GetPngSeriesFileName("/a/walk", 0), "/a/walk0000.png");
    EXPECT_EQ(GetPngSeriesFileName("/a/walk", 37), "/a/walk0037.png");
    EXPECT_EQ(GetPngSeriesFileName("/a/walk", 12345), "/a/walk12345.png");
}

// Widths on both sides of byte and word boundaries: the padding of the frame rows must not
// reach the picture.
TEST_F(PngSeries, PillowReadsEveryFrameWithExactPixels) {
    REQUIRE_REFERENCE(HavePillow(), "Python with Pillow");
    const std::pair<int, int> sizes[] = {{1, 1}, {7, 3}, {8, 2}, {9, 5}, {15, 4},
                                         {16, 1}, {17, 6}, {33, 7}};
    for (const auto& [w, h] : sizes) {
        CKalvettoDoc doc;
        giftest::MakeDoc(doc, w, h, 3);
        for (int i = 0; i < 3; ++i)
            giftest::Draw(doc, i, static_cast<unsigned>(i + w));
        // The widths all differ, so each size gets files of its own.
        const std::string base = "w" + std::to_string(w);
        ExportPngSeries(doc, Path(base + ".png"));
        for (int i = 0; i < 3; ++i) {
            // Pillow calls one bit a pixel mode 1, so a greyscale file of eight bits would fail
            // here even with the right pixels.
            EXPECT_EQ(PillowPixels(GetPngSeriesFileName(Path(base), i)),
                      ExpectedPixels(doc, i, "1"))
                << w << " x " << h << " frame " << i;
        }
    }
}

TEST_F(PngSeries, TheBytesDoNotDependOnTheWorkers) {
    CKalvettoDoc doc;
    giftest::MakeDoc(doc, 100, 60, 9);
    for (int i = 0; i < 9; ++i)
        giftest::Draw(doc, i, static_cast<unsigned>(i));
    ExportPngSeries(doc, Path("one.png"), {}, 1);
    // Nine frames do not divide evenly among four workers, and they may be finished out of order.
    ExportPngSeries(doc, Path("many.png"), {}, 4);
    for (int i = 0; i < 9; ++i) {
        const std::vector<BYTE> one = ReadAll(GetPngSeriesFileName(Path("one"), i));
        // The size check also keeps the iterators below inside the buffer.
        ASSERT_GT(one.size(), 8u + 25u + 12u);  // signature, IHDR, IEND at least
        EXPECT_EQ(one, ReadAll(GetPngSeriesFileName(Path("many"), i))) << "frame " << i;
        // IHDR: width 100, height 60, bit depth 1, colour type 0 (greyscale).
        EXPECT_EQ(std::vector<BYTE>(one.begin() + 16, one.begin() + 26),
                  (std::vector<BYTE>{0, 0, 0, 100, 0, 0, 0, 60, 1, 0}));
        // A chunk ends with a CRC of four bytes, so the type of the empty last chunk starts 8
        // bytes from the end.
        EXPECT_EQ(std::string(one.end() - 8, one.end() - 4), "IEND");
    }
}

// A failure at any point, a Cancel included, leaves the folder as it was.
TEST_F(PngSeries, AFailureOrACancelLeavesTheEarlierFilesByteForByte) {
    CKalvettoDoc doc;
    giftest::MakeDoc(doc, 20, 10, 4);
    {
        // Frames 0 and 3 have earlier files and frames 1 and 2 have none: a failed export must
        // keep the former and leave none of the latter.
        std::ofstream(Path("walk0000.png")) << "old 0";
        std::ofstream(Path("walk0003.png")) << "old 3";
    }
    const auto before = NamesIn(m_dir);

    struct Case {
        const char* what;
        std::function<void()> run;
    };
    const Case cases[] = {
        {"cancel after two frames",
         [&] {
             // Returning false cancels, here once two of the four frames are reported done.
             EXPECT_THROW(ExportPngSeries(doc, Path("walk.png"),
                                          [](int nDone, int) { return nDone < 2; }, 1),
                          CExportCancelled);
         }},
        {"cancel with workers",
         [&] {
             // With three workers, other frames may still be in progress when the cancel comes.
             EXPECT_THROW(ExportPngSeries(doc, Path("walk.png"),
                                          [](int nDone, int) { return nDone < 3; }, 3),
                          CExportCancelled);
         }},
        {"a frame's name is a folder",
         [&] {
             fs::create_directory(Path("walk0002.png"));
             EXPECT_THROW(ExportPngSeries(doc, Path("walk.png")), CFileException);
             // The folder has to go before the names are compared, as it was not there when they
             // were first listed.
             fs::remove(Path("walk0002.png"));
         }},
    };
    for (const Case& c : cases) {
        c.run();
        EXPECT_EQ(NamesIn(m_dir), before) << c.what;
        // The names alone would not show a file that had been overwritten.
        EXPECT_EQ(ReadAll(Path("walk0000.png")), (std::vector<BYTE>{'o', 'l', 'd', ' ', '0'}))
            << c.what;
    }
    // The failures must not stand in the way of a later export, which replaces two files, adds two
    // and leaves nothing else behind.
    ExportPngSeries(doc, Path("walk.png"));
    EXPECT_EQ(NamesIn(m_dir), (std::vector<std::string>{"walk0000.png", "walk0001.png",
                                                           "walk0002.png", "walk0003.png"}));
}

// Root writes into read-only folders, so the export runs in a child process that is not root
// (the user nobody when the tests run as root).
TEST_F(PngSeries, AFolderThatTakesNoFilesIsNamedInTheFailure) {
    CKalvettoDoc doc;
    giftest::MakeDoc(doc, 8, 8, 2);
    ::chmod(m_dir.Path().c_str(), 0555);
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        const uid_t nobody = 65534;
        // The groups are given up before the user id, because without root's rights the process
        // could no longer change them.
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
             ::setresuid(nobody, nobody, nobody) != 0))
            ::_exit(3);
        // Each way out of this block is _exit, which skips destructors, so the child does not
        // remove the scratch folder the parent still uses.
        try {
            ExportPngSeries(doc, Path("walk.png"));
            ::_exit(1);
        } catch (const CFileException& e) {
            ::_exit(std::string(e.what()).find(Path("walk0000.png")) != std::string::npos ? 0 : 2);
        }
    }
    int status = 0;
    // The child must have ended before the folder becomes writable again, or its export could
    // succeed.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::chmod(m_dir.Path().c_str(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    const char* const kWhat[] = {"", "no failure", "the failure does not name walk0000.png",
                                 "cannot become the user nobody"};
    // The child's status is the index of its message; a larger one is held to the last entry.
    EXPECT_EQ(WEXITSTATUS(status), 0) << kWhat[std::min(WEXITSTATUS(status), 3)];
    EXPECT_EQ(NamesIn(m_dir), std::vector<std::string>{});
}

TEST(PngWriter, RefusesAPictureWithoutPixels) {
    std::vector<BYTE> sink;
    CArchive ar(sink);
    const BYTE bits[2] = {};
    // Two bytes with a stride of 2 would do for a picture of 1 by 1, so only the zero side can
    // cause the refusal.
    EXPECT_THROW(WriteMonoPng(ar, bits, CSize(0, 1), 2), CArchiveException);
    EXPECT_THROW(WriteMonoPng(ar, bits, CSize(1, 0), 2), CArchiveException);
}

}  // namespace

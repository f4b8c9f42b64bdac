// The picture exports of kalvetto-cli: the files each writes, its options, and the failures
// that leave nothing behind.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Standard output is thrown away by Run, so only the exit code and the messages are kept.
struct Result {
    int nExit = -1;
    std::string strErr;
};

// Reads all bytes unchanged; a file that can't be opened gives an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test starts with one animation, a.klv, in a scratch folder of its own. Run starts the
// program and Files lists what it added there.
class ExportCommands : public testing::Test {
  protected:
    void SetUp() override {
        // A 10 × 9 animation of 5 frames.
        CKalvettoDoc doc;
        // 10 × 9 goes just past a multiple of 8 in both directions, so packed rows and pages each
        // need a partly used byte. The sizes expected below are worked out from it.
        doc.m_sizeFrame = CSize(10, 9);
        for (int i = 0; i < 5; ++i)
            doc.AddFrame();
        SaveDocumentFile(doc, P("a.klv"));
    }

    std::string P(const std::string& strName) const { return (m_dir / strName).string(); }

    // Waits for the program to end before it returns. Arguments are put in single quotes and must
    // not hold one themselves.
    Result Run(const std::vector<std::string>& args) const {
        std::string strCmd = "'" + std::string(KALVETTO_CLI) + "'";
        for (const auto& a : args)
            strCmd += " '" + a + "'";
        strCmd += " >/dev/null 2>'" + P("stderr") + "'";
        const int nStatus = std::system(strCmd.c_str());
        // The members are filled from left to right after the program has ended, so the messages
        // are complete when read. -1 marks a program that did not exit by itself.
        return {WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1, ReadText(P("stderr"))};
    }

    // Lists everything except the input and the captured messages, so a temporary file left by an
    // export would show up and fail the comparisons.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir)) {
            const std::string name = e.path().filename().string();
            if (name != "a.klv" && name != "stderr")
                names.push_back(name);
        }
        // Sorted because a directory has no set order. Expected lists must be in the same order:
        // s.json comes before s.png.
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::ScratchFolder m_dir;
};

}  // namespace

// Some cases put the options after the file names, where they must work as well as before.
TEST_F(ExportCommands, EachWritesItsFiles) {
    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> files;
        // For a sheet the first file is the JSON one, by its sorted name, which is why the text
        // and not the PNG signature is expected.
        std::string strStart;  // of the first file
    };
    const std::vector<Case> cases = {
        {{"export-png", P("a.klv"), P("w.png")},
         {"w0000.png", "w0001.png", "w0002.png", "w0003.png", "w0004.png"},
         "\x89PNG"},
        {{"export-png", "--compress", "best", P("a.klv"), P("b.png")},
         {"b0000.png", "b0001.png", "b0002.png", "b0003.png", "b0004.png"},
         "\x89PNG"},
        {{"export-sheet", P("a.klv"), P("s.png")}, {"s.json", "s.png"}, "{ \"frames\": ["},
        {{"export-sheet", P("a.klv"), P("t.png"), "--compress", "best"},
         {"t.json", "t.png"},
         "{ \"frames\": ["},
        {{"export-xbm", P("a.klv"), P("x.xbm")}, {"x.xbm"}, "#define x_width 10\n"},
        {{"export-c", P("a.klv"), P("c.h")}, {"c.h"}, "/* c: 5 frames of 10 x 9"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        ASSERT_EQ(r.nExit, 0) << c.args[0] << ": " << r.strErr;
        EXPECT_EQ(r.strErr, "");
        // An exact comparison, so a file too many fails as surely as one too few.
        EXPECT_EQ(Files(), c.files) << c.args[0];
        EXPECT_EQ(ReadText(m_dir / c.files[0]).substr(0, c.strStart.size()), c.strStart)
            << c.args[0];
        // Cleared for the next case, whose list would otherwise contain these files as well.
        for (const std::string& f : c.files)
            fs::remove(m_dir / f);
    }
}

// Hidden files beside the target that look like temporaries are the user's, whatever the
// export: none is removed.
TEST_F(ExportCommands, LeaveTheUsersHiddenFilesAlone) {
    // The last two names contain anim0000.png and anim.gif, which are files the exports below
    // really write, so they come closest to a temporary of that export.
    const std::vector<std::string> hidden = {".diary.20240101.backup", ".thesis.2023.draft1",
                                             ".photo.jpg.999.orig12", ".anim0000.png.999.abcdef",
                                             ".anim.gif.999.abcdef"};
    for (const std::string& f : hidden)
        std::ofstream(P(f)) << "the user's";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"export-png", P("a.klv"), P("anim.png")},
             {"export-sheet", P("a.klv"), P("anim.png")},
             {"export-gif", P("a.klv"), P("anim.gif")},
             {"export-bmp", P("a.klv"), P("anim.bmp")}}) {
        const Result r = Run(args);
        ASSERT_EQ(r.nExit, 0) << args[0] << ": " << r.strErr;
        // Checked after each command, so the message can say which one removed the file.
        for (const std::string& f : hidden)
            EXPECT_TRUE(fs::exists(P(f))) << f << " removed by " << args[0];
    }
}

// A series of 5 over one of 10: the 5 older files are named, and go when asked.
TEST_F(ExportCommands, AShorterSeriesNamesTheOlderFilesLeftAndRemovesThemWhenAsked) {
    for (const std::string ext : {"png", "bmp"}) {
        const std::string command = "export-" + ext;
        // Ten old files, 0000 to 0009; the five frames of the animation replace 0000 to 0004.
        for (int i = 0; i < 10; ++i)
            std::ofstream(P("w000" + std::to_string(i) + "." + ext)) << "old";
        // Shares the start of a series file's name but goes on after the suffix, so neither run
        // may count or remove it.
        std::ofstream(P("w0000." + ext + ".keep")) << "not of the series";
        Result r = Run({command, P("a.klv"), P("w." + ext)});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        // A note and not a failure: the exit code is 0, and the message gives the count with the
        // first and last file left over.
        EXPECT_EQ(r.strErr, "kalvetto-cli: 5 older files w0005." + ext + " \u2026 w0009." + ext +
                                " remain; --replace-series removes them\n");
        // Still the ten files of the series and the .keep file; nothing was removed without the
        // option.
        EXPECT_EQ(Files().size(), 11u) << command;
        r = Run({command, "--replace-series", P("a.klv"), P("w." + ext)});
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        EXPECT_EQ(r.strErr, "");
        // Frames 0000 to 0004 remain with the .keep file, while 0005 to 0009 are gone.
        std::vector<std::string> expected;
        for (int i = 0; i < 5; ++i)
            expected.push_back("w000" + std::to_string(i) + "." + ext);
        expected.push_back("w0000." + ext + ".keep");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Files(), expected) << command;
        // Leaves the folder empty for the other format, whose counts start again from nothing.
        for (const std::string& f : Files())
            fs::remove(m_dir / f);
    }
}

TEST_F(ExportCommands, OptionsShapeTheOutput) {
    // Five frames in five columns make one row of 5 × 10 = 50 by 9. One column below stacks them
    // to 10 by 5 × 9 = 45.
    ASSERT_EQ(Run({"export-sheet", "--columns", "5", P("a.klv"), P("s.png")}).nExit, 0);
    EXPECT_NE(ReadText(P("s.json")).find("\"size\": { \"w\": 50, \"h\": 9 }"), std::string::npos);
    ASSERT_EQ(Run({"export-sheet", P("a.klv"), P("t.png"), "--columns", "1"}).nExit, 0);
    EXPECT_NE(ReadText(P("t.json")).find("\"size\": { \"w\": 10, \"h\": 45 }"), std::string::npos);
    // Padding goes around the sheet as well as between frames: 5 × 10 + 6 × 2 = 62 wide and 9 + 2
    // × 2 = 13 high. The second frame starts at 2 + 10 + 2 = 14.
    ASSERT_EQ(Run({"export-sheet", "--padding", "2", "--columns", "5", P("a.klv"), P("u.png")}).nExit,
              0);
    EXPECT_NE(ReadText(P("u.json")).find("\"size\": { \"w\": 62, \"h\": 13 }"), std::string::npos);
    EXPECT_NE(ReadText(P("u.json")).find("\"frame\": { \"x\": 14, \"y\": 2, \"w\": 10, \"h\": 9 }"),
              std::string::npos);

    // --compress best searches for the smallest file, the default writes fast: on slanted
    // lines the search saves bytes.
    CKalvettoDoc lines;
    lines.m_sizeFrame = CSize(64, 48);
    lines.AddFrame();
    CBitmap& bm = lines.GetFrames()[0]->m_bitmap;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Draws lines that move two pixels to the left with each row: row 0 is black at 0, 7,
            // 14 and row 1 at 5, 12, 19. In the mask % binds before >>, so x = 5 clears 0x04.
            if ((x + 2 * y) % 7 == 0)
                bm.GetBits()[y * bm.GetStride() + x / 8] &= static_cast<BYTE>(~(0x80 >> x % 8));
        }
    }
    SaveDocumentFile(lines, P("lines.klv"));
    for (const char* pszCommand : {"export-png", "export-sheet"}) {
        ASSERT_EQ(Run({pszCommand, P("lines.klv"), P("fast.png")}).nExit, 0);
        ASSERT_EQ(Run({pszCommand, "--compress", "best", P("lines.klv"), P("best.png")}).nExit, 0);
        // export-png numbers its files even when there is a single frame, while a sheet keeps the
        // given name.
        const bool bSeries = std::string(pszCommand) == "export-png";
        EXPECT_LT(fs::file_size(P(bSeries ? "best0000.png" : "best.png")),
                  fs::file_size(P(bSeries ? "fast0000.png" : "fast.png")))
            << pszCommand;
    }

    // 10 columns of 9 rows: 20 bytes a frame in rows, 20 in pages (two pages of 10 columns).
    ASSERT_EQ(Run({"export-c", "--layout", "pages", "--invert", P("a.klv"), P("p.h")}).nExit, 0);
    const std::string pages = ReadText(P("p.h"));
    EXPECT_NE(pages.find("a set bit white"), std::string::npos);
    EXPECT_NE(pages.find("Pages of 8 rows"), std::string::npos);
    // Nine rows need two pages of 8, and each page takes one byte per column, so a frame has 2 ×
    // 10 = 20 bytes.
    EXPECT_NE(pages.find("p_frames[p_count][20]"), std::string::npos);
    // White frames with white set: every byte of the first page is 0xff, of the second 0x01.
    EXPECT_NE(pages.find("0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01"),
              std::string::npos);

    // Coded frames replace the raw array with the codes and their decoder.
    for (const char* pszScheme : {"rle", "delta"}) {
        // Both schemes write the same file name, so the second run replaces the first one's
        // output.
        ASSERT_EQ(Run({"export-c", "--compress", pszScheme, "--layout", "pages", P("a.klv"),
                       P("z.h")})
                      .nExit,
                  0);
        const std::string coded = ReadText(P("z.h"));
        EXPECT_EQ(coded.find("z_frames["), std::string::npos) << pszScheme;
        // Five frames of 20 bytes each in pages make the 100 bytes that the codes are measured
        // against.
        EXPECT_NE(coded.find("for 100 bytes of raw frames"), std::string::npos) << pszScheme;
        EXPECT_NE(coded.find("static inline void z_decode(uint8_t *frame, uint32_t i)"),
                  std::string::npos)
            << pszScheme;
    }
}

// Tells two kinds of failure apart by exit code: 1 when reading or writing fails, 2 when the
// command line itself is wrong.
TEST_F(ExportCommands, FailuresPrintOneLineAndLeaveNothing) {
    std::ofstream(P("junk.klv")) << "not an animation";
    // strInMessage is the part of the message that tells the user what was wrong: a file name, an
    // option or a command.
    struct Case {
        std::vector<std::string> args;
        int nExit;
        std::string strInMessage;
    };
    const std::vector<Case> cases = {
        {{"export-png", P("junk.klv"), P("o.png")}, 1, "junk.klv"},
        {{"export-png", P("a.klv"), P("no-such-folder/o.png")}, 1, "o0000.png"},
        {{"export-sheet", "--columns", "0", P("a.klv"), P("o.png")}, 2, "--columns must be a number of 1 or more"},
        {{"export-sheet", "--columns", "x", P("a.klv"), P("o.png")}, 2, "--columns must be a number of 1 or more"},
        {{"export-sheet", P("a.klv"), P("o.json")}, 1, "o.json"},
        {{"export-sheet", P("a.klv")}, 2, "export-sheet"},
        {{"export-sheet", P("a.klv"), P("o.png"), "--columns"}, 2, "--columns"},
        {{"export-sheet", "--padding", "-1", P("a.klv"), P("o.png")}, 2, "--padding"},
        {{"export-sheet", "--padding", "1025", P("a.klv"), P("o.png")}, 2, "--padding"},
        {{"export-sheet", P("a.klv"), P("o.png"), "--padding"}, 2, "--padding"},
        {{"export-png", "--compress", "max", P("a.klv"), P("o.png")}, 2, "--compress takes best"},
        {{"export-png", P("a.klv"), P("o.png"), "--compress"}, 2, "--compress needs best"},
        {{"export-sheet", "--compress", "rle", P("a.klv"), P("o.png")}, 2, "--compress"},
        {{"export-xbm", P("a.klv"), P("no-such-folder/o.xbm")}, 1, "o.xbm"},
        {{"export-c", "--layout", "columns", P("a.klv"), P("o.h")}, 2, "--layout"},
        {{"export-c", P("a.klv"), P("o.h"), P("p.h")}, 2, "export-c"},
        {{"export-c", "--compress", "lzw", P("a.klv"), P("o.h")}, 2, "--compress"},
        {{"export-c", P("a.klv"), P("o.h"), "--compress"}, 2, "--compress"},
    };
    for (const Case& c : cases) {
        // a.klv is good, so the cases that use it fail by their options, number of files or output
        // path and not by the input.
        const Result r = Run(c.args);
        EXPECT_EQ(r.nExit, c.nExit) << c.args[0] << " " << c.args[1];
        EXPECT_EQ(r.strErr.rfind("kalvetto-cli: ", 0), 0u) << r.strErr;
        EXPECT_NE(r.strErr.find(c.strInMessage), std::string::npos) << r.strErr;
        // junk.klv was put there by the test itself. Nothing is cleared between cases, so any
        // output left by one of them would fail this and the later checks.
        EXPECT_EQ(Files(), std::vector<std::string>{"junk.klv"}) << c.args[0];
    }
}

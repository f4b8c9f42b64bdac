// kalvetto-cli import-images: PNG pictures as 1-bit frames before frame AT, its options, and
// failures that write nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "document/PngTestSupport.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the import-images command of kalvetto-cli through the shell and checks its exit code, its
// stderr and the frames it saves. SetUp fills a scratch folder with a base animation and small
// pictures, Run starts the program on them, and Frames reads the result back through the document
// code, so the command is judged by its saved output. The test of successes writes the same
// out.klv again in each case, while the test of failures relies on that file never appearing.
class ImportImagesCli : public testing::Test {
  protected:
    void SetUp() override {
        // A 16 × 8 animation of two white frames with times 1 and 2.
        CKalvettoDoc doc;
        doc.SetFrameSize(CSize(16, 8));
        for (int t : {1, 2})
            doc.SetFrameTime(doc.AddFrame(), t);
        SaveDocumentFile(doc, P("base.klv"));
        Write("black.png", pngtest::GreyPng(16, 8, 0));
        Write("grey.png", pngtest::GreyPng(16, 8, 100));
        // Greys 40, 80 and 120 in pictures half as wide and half as high as the frame. The
        // consecutive numbers in the names let the series case give only walk_01.png and still
        // expect three frames.
        for (int i = 1; i <= 3; ++i)
            Write("walk_0" + std::to_string(i) + ".png", pngtest::GreyPng(8, 4, 40 * i));
        // The name ends in .png but the bytes do not begin a PNG, so a refusal has to come from
        // the content.
        Write("not.png", {'G', 'I', 'F', '8', '9', 'a'});
    }

    std::string P(const std::string& strName) const { return (m_dir / strName).string(); }
    void Write(const std::string& strName, const std::vector<BYTE>& data) const {
        // The temporary stream closes at the end of this statement, so the data is on file before
        // a command reads it.
        std::ofstream(P(strName), std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()),
                   static_cast<std::streamsize>(data.size()));
    }
    // Runs kalvetto-cli import-images with args; the exit code, stderr in strErr.
    int Run(const std::vector<std::string>& args, std::string& strErr) const {
        // A reader that blocks ends the case instead of the suite.
        std::string strCmd = "timeout 30 '" + std::string(KALVETTO_CLI) + "' import-images";
        // Single quotes keep spaces in a path from splitting it; an argument must not contain a
        // single quote itself.
        for (const auto& a : args)
            strCmd += " '" + a + "'";
        strCmd += " 2>'" + P("stderr") + "'";
        const int nStatus = std::system(strCmd.c_str());
        std::ifstream in(P("stderr"));
        strErr.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A process that did not exit normally gives -1, which no case expects. When the time
        // limit strikes, timeout exits with 124, which no case expects either.
        return WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
    }
    // Each frame of OUT as "time:black pixels".
    std::vector<std::string> Frames(const std::string& strName) const {
        CKalvettoDoc doc;
        OpenDocumentFile(doc, P(strName));
        std::vector<std::string> frames;
        for (int i = 0; i < doc.GetFrameCount(); ++i) {
            int nBlack = 0;
            for (int y = 0; y < 8; ++y) {
                // The loops and the stride of 2 bytes hold for 16 × 8 frames only. The leftmost
                // pixel is the highest bit and a set bit is white: x = 9 is bit 6 of the row's
                // second byte, and adds 1 to the count when that bit is 0.
                for (int x = 0; x < 16; ++x)
                    nBlack += (doc.GetFrameBitmap(i)->GetBits()[y * 2 + x / 8] >> (7 - x % 8)) & 1
                                  ? 0
                                  : 1;
            }
            frames.push_back(std::to_string(doc.GetFrameTime(i)) + ":" + std::to_string(nBlack));
        }
        return frames;
    }
    testsupport::ScratchFolder m_dir;
};

}  // namespace

TEST_F(ImportImagesCli, InsertsEveryPictureBeforeAtWithTheChosenConversion) {
    struct Case {
        std::vector<std::string> options;
        std::vector<std::string> files;
        std::vector<std::string> frames;
    };
    // With AT 1 the new frames stand between the base's two, so each list starts with 1:0 and ends
    // with 2:0. A full frame has 128 pixels. At level 100 grey 100 turns white, so only greys
    // below the level become black; the ordered frame holds two cells of 64, hence 2 × 39 = 78.
    const Case cases[] = {
        // Threshold 128: grey 100 is black; the new frames take the animation's default time.
        {{}, {"black.png", "grey.png"}, {"1:0", "0:128", "0:128", "2:0"}},
        {{"--level", "100", "--time", "7"}, {"grey.png"}, {"1:0", "7:0", "2:0"}},
        // Ordered: grey 100 leaves 25 of 64 cells white, 39 black.
        {{"--method", "ordered"}, {"grey.png"}, {"1:0", "0:78", "2:0"}},
        // The series, 8 × 4 each, fitted into 16 × 8: greys 40, 80, 120 are all below 128.
        {{"--series"}, {"walk_01.png"}, {"1:0", "0:128", "0:128", "0:128", "2:0"}},
        // Stretch with gamma: 120 lightens past 128, 40 and 80 stay dark.
        {{"--placement", "stretch", "--gamma", "1.5"},
         {"walk_01.png", "walk_02.png", "walk_03.png"},
         {"1:0", "0:128", "0:128", "0:0", "2:0"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = c.options;
        for (const std::string& a : {P("base.klv"), std::string("1"), P("out.klv")})
            args.push_back(a);
        for (const std::string& f : c.files)
            args.push_back(P(f));
        std::string strErr;
        // Stops at the first failed run, as Frames would otherwise read the out.klv of the case
        // before.
        ASSERT_EQ(Run(args, strErr), 0) << strErr;
        EXPECT_EQ(strErr, "");
        EXPECT_EQ(Frames("out.klv"), c.frames) << c.options.size();
    }
}

TEST_F(ImportImagesCli, FailuresNameTheCauseAndWriteNothing) {
    struct Case {
        std::vector<std::string> args;
        int nExit;
        std::string strMessage;
    };
    const std::string b = P("base.klv"), o = P("out.klv"), png = P("grey.png");
    // Exit 1 is for files that cannot be used, 2 for a refused command line. The first case puts a
    // good picture before the bad one, so a partial import would show. In the --time case the
    // option takes the base's path as its value, hence the complaint about a number.
    const Case cases[] = {
        {{b, "0", o, P("black.png"), P("not.png")}, 1, "\"" + P("not.png") + "\""},
        {{b, "0", o, P("missing.png")}, 1, "missing.png"},
        {{"--level", "300", b, "0", o, png}, 2, "--level takes a whole number from 0 to 255"},
        {{"--method", "halftone", b, "0", o, png}, 2, "--method does not take \"halftone\""},
        {{"--gamma", "0", b, "0", o, png}, 2, "--gamma takes a number"},
        {{"--sharpen", "1", b, "0", o, png}, 2, "unknown option --sharpen"},
        {{"--series", b, "0", o, png, png}, 2, "--series takes the first file"},
        {{"--time", b, "0", o}, 2, "--time takes a whole number"},
        // Refused before they are opened: a pipe would block for ever.
        {{b, "0", o, P("pipe.png")}, 1, "\"" + P("pipe.png") + "\": it is a named pipe, not a regular file"},
        {{b, "0", o, P("folder.png")}, 1, "it is a folder, not a regular file"},
        {{b, "0", o, "/dev/zero"}, 1, "it is a device, not a regular file"},
    };
    // The table holds only paths, so the pipe and the folder can be made after it, but they must
    // exist before the first run.
    ASSERT_EQ(::mkfifo(P("pipe.png").c_str(), 0600), 0);
    fs::create_directory(P("folder.png"));
    for (const Case& c : cases) {
        std::string strErr;
        EXPECT_EQ(Run(c.args, strErr), c.nExit) << c.strMessage;
        EXPECT_NE(strErr.find(c.strMessage), std::string::npos) << strErr;
        // No case may create the output, so one that does makes the cases after it fail here too.
        EXPECT_FALSE(fs::exists(o)) << c.strMessage;
    }
}

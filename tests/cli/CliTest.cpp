// kalvetto-cli as a user runs it: exact output lines, silent success, one-line failures and
// no output file left by a failed command.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "document/gif/LzwTestStreams.h"
#include "document/NativeFileFixtures.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// What one run of the program left behind. nExit stays -1 when the program did not exit by itself.
struct Result {
    int nExit = -1;
    std::string strOut;
    std::string strErr;
};

// Binary mode keeps each byte as it is, since the tests compare pictures as well as text. A file
// that can't be opened reads as an empty string, with no error.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Each test gets its own object and so its own scratch folder; files made by one test are not seen
// by another.
class CliTest : public testing::Test {
  protected:
    fs::path P(const std::string& strName) const { return m_dir / strName; }

    // Runs the program through the shell and waits for it. The single quotes let an empty argument
    // reach the program as an argument of its own, which the test of AT relies on; an argument
    // that holds a single quote would break the command.
    Result Run(const std::vector<std::string>& args) const {
        std::string strCmd = "'" + std::string(KALVETTO_CLI) + "'";
        for (const auto& a : args)
            strCmd += " '" + a + "'";
        // The captures lie in the same folder as the test's files, so no test file may be called
        // stdout or stderr.
        strCmd += " >'" + P("stdout").string() + "' 2>'" + P("stderr").string() + "'";
        const int nStatus = std::system(strCmd.c_str());
        Result r;
        r.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        r.strOut = ReadText(P("stdout"));
        r.strErr = ReadText(P("stderr"));
        return r;
    }

    // An animation of cx × cy with the given frame times; frame i has i + 1 black pixels at
    // the start of its first row.
    void MakeAnimation(const fs::path& path, CSize size, std::vector<int> times,
                       int nDefault = 10) {
        CKalvettoDoc doc;
        doc.m_sizeFrame = size;
        doc.m_nDefaultFrameTime = nDefault;
        for (std::size_t i = 0; i < times.size(); ++i) {
            const int n = doc.AddFrame();
            doc.SetFrameTime(n, times[i]);
            // A set bit is white, so 0xFF starts the frame all white, and the bits past the width
            // in each row are set too.
            std::vector<BYTE> bits(static_cast<std::size_t>(doc.GetFrameByteSize()), 0xFF);
            // Clears one bit per black pixel, from the highest down: frame 2 clears 0x80, 0x40 and
            // 0x20 and its first byte becomes 0x1F. This makes each frame different. There must be
            // no more frames than pixels in a row, or the clearing runs past the row's last pixel.
            for (std::size_t x = 0; x <= i; ++x)
                bits[x / 8] &= static_cast<BYTE>(~(0x80 >> (x % 8)));
            doc.GetFrameBitmap(n)->SetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
        }
        SaveDocumentFile(doc, path.string());
    }

    // Checks a failed run: a code other than 0, nothing on standard output, one line on standard
    // error and no output file. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void ExpectFailure(const Result& r, const fs::path& outPath) {
        EXPECT_NE(r.nExit, 0);
        EXPECT_TRUE(r.strOut.empty());
        // Must come before the next check, where size() - 1 of an empty string would wrap around.
        ASSERT_FALSE(r.strErr.empty());
        // The first line end has to be the last character, which rules out both a second line and
        // a last line without its end.
        EXPECT_EQ(r.strErr.find('\n'), r.strErr.size() - 1) << "one line: " << r.strErr;
        EXPECT_FALSE(fs::exists(outPath));
    }

    testsupport::ScratchFolder m_dir;
};

}  // namespace

// The times are printed as stored: a frame of time 0 shows 0 and not the default of 12.
TEST_F(CliTest, InfoPrintsTheAnimationsFacts) {
    MakeAnimation(P("a.klv"), CSize(105, 10), {0, 7, 0}, 12);
    const Result r = Run({"info", P("a.klv").string()});
    EXPECT_EQ(r.nExit, 0);
    EXPECT_EQ(r.strOut,
              "format: klv 001\nframes: 3\nsize: 105x10\ndefault time: 12\n"
              "frame 0: time 0\nframe 1: time 7\nframe 2: time 0\nbackdrop: no\n");
    EXPECT_EQ(r.strErr, "");
}

TEST_F(CliTest, InfoTellsFormatsByContentNotName) {
    // A native file under a GIF name; below, a GIF gets a name with no suffix at all.
    MakeAnimation(P("native.GIF"), CSize(16, 4), {3});
    // A version-002 file of one 16 × 1 white frame: 28 ignored bytes, then the record.
    const auto v002 = klvtest::FileBuilder()
                          .Header("KALVETTO002", 1, 16, 1, 5)
                          .Fill(28, 0)
                          .Record(9, lzwtest::Encode(std::vector<BYTE>(16, 1)))
                          .Build();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the program opens the file.
    std::ofstream(P("old.klv"), std::ios::binary)
        .write(reinterpret_cast<const char*>(v002.data()),
               static_cast<std::streamsize>(v002.size()));
    CKalvettoDoc doc;
    doc.OnNewDocument();
    doc.ExportGif(P("gif-without-suffix").string());

    EXPECT_EQ(Run({"info", P("native.GIF").string()}).strOut.substr(0, 16), "format: klv 001\n");
    const Result old = Run({"info", P("old.klv").string()});
    EXPECT_EQ(old.strOut,
              "format: klv 002\nframes: 1\nsize: 16x1\ndefault time: 5\nframe 0: time 9\n"
              "backdrop: no\n")
        << old.strErr;
    const Result gif = Run({"info", P("gif-without-suffix").string()});
    EXPECT_EQ(gif.nExit, 0) << gif.strErr;
    // The 35 characters reach to the end of the size: 12 for the format line, 10 for the frame
    // count and 13 for "size: 160x120". The rest is left open.
    EXPECT_EQ(gif.strOut.substr(0, 35), "format: gif\nframes: 1\nsize: 160x120");
}

// Goes from GIF to the native format and checks that frame count, size and a frame's time survive
// both steps.
TEST_F(CliTest, ConvertWritesVersion001) {
    CKalvettoDoc doc;
    doc.OnNewDocument();
    doc.AddFrame();
    doc.SetFrameTime(1, 4);
    doc.ExportGif(P("in.gif").string());
    ASSERT_EQ(Run({"convert", P("in.gif").string(), P("out.klv").string()}).nExit, 0);
    const Result r = Run({"info", P("out.klv").string()});
    EXPECT_EQ(r.strOut.substr(0, 39), "format: klv 001\nframes: 2\nsize: 160x120");
    EXPECT_NE(r.strOut.find("frame 1: time 4\n"), std::string::npos);
}

// The inserted frames take the place of the frame at AT, which moves back with those after it: 8
// and 9 put at 1 into 1, 2, 3 give 1, 8, 9, 2, 3.
TEST_F(CliTest, InsertPutsTheFramesBeforeAt) {
    MakeAnimation(P("base.klv"), CSize(20, 3), {1, 2, 3});
    MakeAnimation(P("more.klv"), CSize(20, 3), {8, 9});
    ASSERT_EQ(
        Run({"insert", P("base.klv").string(), "1", P("more.klv").string(), P("out.klv").string()})
            .nExit,
        0);
    EXPECT_EQ(
        Run({"info", P("out.klv").string()}).strOut,
        "format: klv 001\nframes: 5\nsize: 20x3\ndefault time: 10\n"
        "frame 0: time 1\nframe 1: time 8\nframe 2: time 9\nframe 3: time 2\nframe 4: time 3\n"
        "backdrop: no\n");

    // A GIF goes in by the GIF import, drawn at the animation's size.
    CKalvettoDoc gif;
    // The new document is 160 × 120 while the base is 20 × 3. A GIF is brought to the base's size,
    // but a native file of another size is refused, as big.klv shows in the test of failures.
    gif.OnNewDocument();
    gif.SetFrameTime(0, 6);
    gif.ExportGif(P("one.gif").string());
    ASSERT_EQ(
        Run({"insert", P("base.klv").string(), "0", P("one.gif").string(), P("out2.klv").string()})
            .nExit,
        0);
    const std::string info = Run({"info", P("out2.klv").string()}).strOut;
    // One GIF frame and three of the base make 4, still 20 × 3. The GIF's frame comes first
    // because AT is 0.
    EXPECT_NE(info.find("frames: 4\nsize: 20x3\n"), std::string::npos) << info;
    EXPECT_NE(info.find("frame 0: time 6\nframe 1: time 1\n"), std::string::npos) << info;
}

TEST_F(CliTest, ExportsWriteTheirFiles) {
    MakeAnimation(P("a.klv"), CSize(5, 2), {0, 0, 0});
    ASSERT_EQ(Run({"export-gif", P("a.klv").string(), P("a.gif").string()}).nExit, 0);
    EXPECT_EQ(ReadText(P("a.gif")).substr(0, 6), "GIF89a");
    const Result bmp = Run({"export-bmp", P("a.klv").string(), P("walk.bmp").string()});
    ASSERT_EQ(bmp.nExit, 0) << bmp.strErr;
    EXPECT_EQ(bmp.strOut, "");
    // One file per frame, with a four-digit number from 0000 put between the given name and its
    // suffix.
    for (const char* name : {"walk0000.bmp", "walk0001.bmp", "walk0002.bmp"}) {
        // 5 × 2 pixels at 24 bits: rows of 16 bytes after 54 bytes of headers.
        EXPECT_EQ(fs::file_size(P(name)), 54u + 2 * 16) << name;
    }
    // Three frames end at 0002, so a fourth file would be one too many.
    EXPECT_FALSE(fs::exists(P("walk0003.bmp")));
}

// Covers inputs that are absent, empty, foreign, cut short or of the wrong size, and an output
// folder that does not exist.
TEST_F(CliTest, FailuresPrintOneLineAndLeaveNoOutput) {
    MakeAnimation(P("base.klv"), CSize(20, 3), {1});
    MakeAnimation(P("big.klv"), CSize(40, 30), {1});
    // Opening the stream is enough to create the empty file.
    std::ofstream(P("empty.klv"));
    std::ofstream(P("junk.klv")) << "not an animation at all";
    // The first 30 bytes of a good file: it begins as a real animation but ends too early, so the
    // failure comes while reading and not from a foreign format.
    std::ofstream(P("cut.klv"), std::ios::binary) << ReadText(P("base.klv")).substr(0, 30);

    // strOut is the output that must not exist after the run. info writes no file, so its case
    // gives a name that nobody creates.
    struct Case {
        std::vector<std::string> args;
        std::string strOut;
        std::string strInMessage;
    };
    const std::vector<Case> cases = {
        {{"convert", P("missing.klv").string(), P("o1.klv").string()}, "o1.klv", "missing.klv"},
        {{"convert", P("empty.klv").string(), P("o2.klv").string()},
         "o2.klv",
         "Unexpected file format."},
        {{"convert", P("junk.klv").string(), P("o3.klv").string()}, "o3.klv", "junk.klv"},
        {{"export-gif", P("cut.klv").string(), P("o4.gif").string()}, "o4.gif", "cut.klv"},
        {{"insert", P("base.klv").string(), "0", P("big.klv").string(), P("o5.klv").string()},
         "o5.klv",
         "big.klv"},
        {{"convert", P("base.klv").string(), P("no-such-folder/o7.klv").string()},
         "no-such-folder/o7.klv",
         "o7.klv"},
        {{"info", P("junk.klv").string()}, "none", "Unexpected file format."},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        ExpectFailure(r, P(c.strOut));
        EXPECT_NE(r.strErr.find(c.strInMessage), std::string::npos) << r.strErr;
        // rfind with position 0 looks only at the start, so this checks that the message begins
        // with the program's name.
        EXPECT_EQ(r.strErr.rfind("kalvetto-cli: ", 0), 0u) << r.strErr;
    }
    // Wrong command lines exit with 2, unlike failures of the work. ExpectFailure does not suit
    // them, since it demands a single line and these also print the usage.
    EXPECT_EQ(Run({}).nExit, 2);
    EXPECT_EQ(Run({"info"}).nExit, 2);
    EXPECT_EQ(Run({"frobnicate", "a", "b"}).nExit, 2);
}

// Runs each set of flags and makes the same GIF directly with ExportGif from equal options; the
// two files must match byte for byte. info then reads the loop count back from the file.
TEST_F(CliTest, ExportGifOptionsWriteWhatTheEditorWrites) {
    MakeAnimation(P("a.klv"), CSize(37, 9), {0, 0, 30, 0});
    CKalvettoDoc doc;
    OpenDocumentFile(doc, P("a.klv").string());
    struct Case {
        std::vector<std::string> flags;
        // 0 means that the animation repeats forever, which is also what no --loop flag gives.
        int nPlays;
        GifOptimize optimize;
        std::string strLoop;  // as info prints it
        // Has a default so that the cases without --scale can leave it out.
        int nScale = 1;
    };
    const std::vector<Case> cases = {
        {{}, 0, GifOptimize::No, "forever"},
        {{"--optimize"}, 0, GifOptimize::Yes, "forever"},
        {{"--loop", "1"}, 1, GifOptimize::No, "1"},
        {{"--loop", "forever", "--optimize"}, 0, GifOptimize::Yes, "forever"},
        {{"--optimize", "--loop", "3"}, 3, GifOptimize::Yes, "3"},
        {{"--loop", "65536"}, 65536, GifOptimize::No, "65536"},
        {{"--scale", "3"}, 0, GifOptimize::No, "forever", 3},
        {{"--optimize", "--scale", "8", "--loop", "2"}, 2, GifOptimize::Yes, "2", 8},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"export-gif"};
        // The flags go before the file names here; their order among themselves changes between
        // cases.
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        args.push_back(P("a.klv").string());
        args.push_back(P("cli.gif").string());
        const Result r = Run(args);
        ASSERT_EQ(r.nExit, 0) << r.strErr;
        EXPECT_EQ(r.strOut + r.strErr, "");
        GifExportOptions options;
        options.nPlays = c.nPlays;
        options.optimize = c.optimize;
        options.nScale = c.nScale;
        doc.ExportGif(P("doc.gif").string(), options);
        EXPECT_EQ(ReadText(P("cli.gif")), ReadText(P("doc.gif"))) << c.flags.size();
        const std::string info = Run({"info", P("cli.gif").string()}).strOut;
        // Frame 3 was stored with time 0 and the animation's default is 10. The GIF carries the
        // resulting time, so info prints 10 here where it would print 0 for the native file.
        const std::string strLast = "frame 3: time 10\nloop: " + c.strLoop + "\nbackdrop: no\n";
        // Taking the smaller size keeps the subtraction from wrapping when info printed less than
        // expected; the comparison then fails and shows the text.
        EXPECT_EQ(info.substr(info.size() - std::min(info.size(), strLast.size())), strLast)
            << info;
    }
}

// The neighbours of the allowed ranges are refused: 0 and 65537 plays, and scales 0 and 9, while
// the test above accepts 65536 and 8. The other cases are a flag without its value, an unknown
// flag and a wrong number of files.
TEST_F(CliTest, ExportGifRefusesBadOptionsWithTheUsage) {
    MakeAnimation(P("a.klv"), CSize(8, 2), {0});
    const std::string in = P("a.klv").string(), out = P("o.gif").string();
    const std::vector<std::vector<std::string>> cases = {
        {"--loop", "0", in, out},       {"--loop", "65537", in, out}, {"--loop", "x", in, out},
        {"--loop", "-2", in, out},      {in, out, "--loop"},          {"--fast", in, out},
        {"--optimize", in},             {in, out, "extra"},           {"--scale", "0", in, out},
        {"--scale", "9", in, out},      {in, out, "--scale"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"export-gif"};
        args.insert(args.end(), c.begin(), c.end());
        const Result r = Run(args);
        EXPECT_EQ(r.nExit, 2) << c[0] << " " << c[1];
        EXPECT_NE(r.strErr.find("usage: kalvetto-cli"), std::string::npos) << r.strErr;
        // No case removes the output, so a file written by an earlier case would also fail here.
        EXPECT_FALSE(fs::exists(out));
    }
}

// AT names a frame of BASE (3 frames here): anything else is a wrong command line, with the
// valid range, and nothing is inserted at a place the user did not give.
TEST_F(CliTest, AtOutsideTheFramesIsRefusedWithTheRange) {
    MakeAnimation(P("base.klv"), CSize(8, 2), {1, 2, 3});
    const std::string base = P("base.klv").string(), out = P("o.klv").string();
    // With 3 frames the last index is 2, so 3 is the first value past the end and can't be used to
    // append. The empty string must not be read as 0.
    for (const char* pszAt : {"x", "3", "99", "-1", ""}) {
        // The two commands take the output at different places: insert has it last, import-images
        // has it before the pictures.
        for (const auto& args : std::vector<std::vector<std::string>>{
                 {"insert", base, pszAt, base, out},
                 {"import-images", base, pszAt, out, base}}) {
            const Result r = Run(args);
            EXPECT_EQ(r.nExit, 2) << args[0] << " AT=" << pszAt;
            EXPECT_NE(r.strErr.find("AT must be a frame index from 0 to 2, not \"" +
                                    std::string(pszAt) + "\""),
                      std::string::npos)
                << r.strErr;
            EXPECT_FALSE(fs::exists(out));
        }
    }
}

TEST_F(CliTest, HelpAndVersionOnStdoutAWrongCommandLineGetsTheUsageOnStderr) {
    const Result help = Run({"--help"});
    EXPECT_EQ(help.nExit, 0);
    EXPECT_EQ(help.strErr, "");
    // The line end, two spaces and the space behind pin each command to the start of its own line
    // in the list; its name somewhere in a sentence would not count.
    for (const char* command : {"info", "export-gif", "export-bmp", "convert", "insert"})
        EXPECT_NE(help.strOut.find(std::string("\n  ") + command + " "), std::string::npos)
            << command;
    const Result version = Run({"--version"});
    EXPECT_EQ(version.nExit, 0);
    // The exact text is compared, so this line has to change together with the program's version.
    EXPECT_EQ(version.strOut, "kalvetto-cli 1.9.8\n");

    MakeAnimation(P("a.klv"), CSize(3, 3), {1});
    // An empty strWhy skips the check of the first line, as when the program is started with no
    // arguments.
    struct Case {
        std::vector<std::string> args;
        std::string strWhy;  // the first line, before the usage
    };
    const std::vector<Case> cases = {
        {{}, ""},
        {{"frobnicate", "a"}, "unknown command \"frobnicate\""},
        {{"info"}, "wrong number of arguments for info"},
        {{"convert", P("a.klv").string(), P("b.klv").string(), "extra"},
         "wrong number of arguments for convert"},
        {{"info", "-"}, "\"-\" is not a file name here"},
        {{"convert", P("a.klv").string(), "-"}, "\"-\" is not a file name here"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.nExit, 2);
        EXPECT_EQ(r.strOut, "");
        // The whole text of --help must appear again on standard error, so the usage is held in
        // one place for both and this test needs no copy of it.
        EXPECT_NE(r.strErr.find(help.strOut), std::string::npos) << "usage on stderr: " << r.strErr;
        if (!c.strWhy.empty()) {
            EXPECT_EQ(r.strErr.rfind("kalvetto-cli: " + c.strWhy, 0), 0u) << r.strErr;
        }
    }
    // The program inherits the test's current folder, so an output written to a file really named
    // "-" would turn up here.
    EXPECT_FALSE(fs::exists("-"));
}

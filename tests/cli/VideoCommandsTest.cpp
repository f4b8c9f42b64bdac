// kalvetto-cli new and import-video as a user runs them: a blank base, a clip made here by the
// ffmpeg program imported into it with its frames and times, usage errors (exit 2) and
// failures (exit 1) that write nothing.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "document/ReferenceTools.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

const std::string kFfmpeg = reftools::FindOnPath("ffmpeg");

// A black 16 × 16 square moving 2 pixels a frame over white, 64 × 48: 2 s at 10 frames a
// second. Picture n has it from x = 2 n + 2, as the ffmpeg program decodes it.
constexpr const char* kMovingSquare =
    "color=c=white:s=64x48:r=10:d=2[bg];color=c=black:s=16x16:r=10:d=2[sq];"
    "[bg][sq]overlay=x='2*n':y=12";

struct Result {
    int nExit = -1;
    std::string strErr;
};

// A frame's black pixels, and the leftmost one's column (-1 when none).
struct Ink {
    int nBlack = 0;
    int nLeft = -1;
};

class VideoCommands : public testing::Test {
  protected:
    std::string P(const std::string& strName) const { return (m_dir / strName).string(); }

    // kalvetto-cli with args; a reader that blocks ends the case, not the suite.
    Result Run(const std::vector<std::string>& args) const {
        std::string strCmd = "timeout 60 '" + std::string(KALVETTO_CLI) + "'";
        for (const auto& a : args)
            strCmd += " '" + a + "'";
        strCmd += " >/dev/null 2>'" + P("stderr") + "'";
        const int nStatus = std::system(strCmd.c_str());
        std::ifstream in(P("stderr"));
        Result r;
        r.strErr.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        r.nExit = WIFEXITED(nStatus) ? WEXITSTATUS(nStatus) : -1;
        return r;
    }

    // A clip of lavfi source, lossless so that only the pictures' content matters.
    std::string MakeClip(const std::string& strName, const std::string& strSource) const {
        const std::string strPath = P(strName);
        const std::string strCmd = kFfmpeg + " -v error -y -f lavfi -i \"" + strSource +
                                   "\" -c:v ffv1 -pix_fmt yuv420p '" + strPath + "'";
        EXPECT_EQ(std::system(strCmd.c_str()), 0) << strSource;
        return strPath;
    }

    static std::vector<int> Times(const CKalvettoDoc& doc) {
        std::vector<int> times;
        for (int i = 0; i < doc.GetFrameCount(); ++i)
            times.push_back(doc.GetFrameTime(i));
        return times;
    }
    static Ink InkOf(const CKalvettoDoc& doc, int nFrame) {
        const CSize size = doc.GetFrameSize();
        const BYTE* pBits =
            doc.GetFrames().at(static_cast<std::size_t>(nFrame))->m_bitmap.GetBits();
        const int nStride = (size.cx + 15) / 16 * 2;
        Ink ink;
        for (int y = 0; y < size.cy; ++y) {
            for (int x = 0; x < size.cx; ++x) {
                if ((pBits[y * nStride + x / 8] >> (7 - x % 8)) & 1)
                    continue;
                ++ink.nBlack;
                if (ink.nLeft < 0 || x < ink.nLeft)
                    ink.nLeft = x;
            }
        }
        return ink;
    }

    // A refused command line: exit 2, the reason first and then the usage, nothing written.
    void ExpectUsageError(const std::vector<std::string>& args, const std::string& strOut,
                          const std::string& strReason) const {
        std::string strLine;
        for (const auto& a : args)
            strLine += a + " ";
        const Result r = Run(args);
        EXPECT_EQ(r.nExit, 2) << strLine << r.strErr;
        EXPECT_EQ(r.strErr.rfind("kalvetto-cli: ", 0), 0u) << strLine << r.strErr;
        EXPECT_NE(r.strErr.find(strReason), std::string::npos) << strLine << r.strErr;
        EXPECT_NE(r.strErr.find("usage: kalvetto-cli"), std::string::npos) << strLine;
        EXPECT_FALSE(fs::exists(strOut)) << strLine;
    }
    // A failure: exit 1 and one line naming the cause, nothing written.
    void ExpectFailure(const std::vector<std::string>& args, const std::string& strOut,
                       const std::string& strCause) const {
        const Result r = Run(args);
        EXPECT_EQ(r.nExit, 1) << args.back() << r.strErr;
        EXPECT_EQ(r.strErr.find('\n'), r.strErr.size() - 1) << "one line: " << r.strErr;
        EXPECT_NE(r.strErr.find(strCause), std::string::npos) << r.strErr;
        EXPECT_FALSE(fs::exists(strOut)) << args.back();
    }

    testsupport::ScratchFolder m_dir;
};

}  // namespace

TEST_F(VideoCommands, NewWritesWhiteFramesOfTheSizeAndTime) {
    ASSERT_EQ(Run({"new", "16x8", P("one.klv")}).nExit, 0);
    CKalvettoDoc one;
    OpenDocumentFile(one, P("one.klv"));
    EXPECT_EQ(one.GetFrameSize(), CSize(16, 8));
    EXPECT_EQ(one.GetFrameCount(), 1);
    EXPECT_EQ(one.GetDefaultFrameTime(), 10);
    EXPECT_EQ(InkOf(one, 0).nBlack, 0);

    ASSERT_EQ(Run({"new", "--time", "7", "--frames", "3", "1024x8", P("three.klv")}).nExit, 0);
    CKalvettoDoc three;
    OpenDocumentFile(three, P("three.klv"));
    EXPECT_EQ(three.GetFrameSize(), CSize(1024, 8));
    EXPECT_EQ(three.GetFrameCount(), 3);
    EXPECT_EQ(three.GetDefaultFrameTime(), 7);
    EXPECT_EQ(InkOf(three, 2).nBlack, 0);
}

TEST_F(VideoCommands, NewRefusesBadCommandLinesAndWhatTheMemoryCannotHold) {
    const std::string out = P("out.klv");
    const struct {
        std::vector<std::string> args;
        const char* pszReason;
    } cases[] = {
        {{"new", "7x8", out}, "from 8 to 1024 pixels"},
        {{"new", "8x1025", out}, "from 8 to 1024 pixels"},
        {{"new", "16", out}, "WIDTHxHEIGHT"},
        {{"new", "16xa", out}, "WIDTHxHEIGHT"},
        {{"new", "--frames", "0", "16x8", out}, "--frames"},
        {{"new", "--frames", "65536", "16x8", out}, "--frames"},
        {{"new", "--time", "65536", "16x8", out}, "--time"},
        {{"new", "--colour", "red", "16x8", out}, "unknown option --colour"},
        {{"new", "16x8", out, "extra"}, "new needs WIDTHxHEIGHT and OUT.klv"},
        {{"new", "--frames", "16x8"}, "--frames takes a whole number from 1 to 65535"},
        {{"new", "16x8"}, "wrong number of arguments for new"},
    };
    for (const auto& c : cases)
        ExpectUsageError(c.args, out, c.pszReason);
    // 65535 frames of 1024 × 1024 are 8 GiB.
    ExpectFailure({"new", "--frames", "65535", "1024x1024", out}, out, "65535 frames");
    ExpectFailure({"new", "16x8", P("no-such-folder/out.klv")}, P("no-such-folder/out.klv"),
                  "no-such-folder");
}

TEST_F(VideoCommands, ImportVideoGivesEachPictureAFrameAtItsTime) {
    REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
    const std::string clip = MakeClip("square.mkv", kMovingSquare);
    ASSERT_EQ(Run({"new", "--frames", "2", "64x48", P("base.klv")}).nExit, 0);

    // Every picture, before frame 1 of the base: the square 2 pixels further each frame.
    ASSERT_EQ(Run({"import-video", P("base.klv"), "1", P("all.klv"), clip}).nExit, 0);
    CKalvettoDoc all;
    OpenDocumentFile(all, P("all.klv"));
    ASSERT_EQ(all.GetFrameCount(), 22);
    std::vector<int> times = Times(all);
    EXPECT_EQ(times.front(), 0);  // the base's frames keep their times
    EXPECT_EQ(times.back(), 0);
    EXPECT_EQ(std::vector<int>(times.begin() + 1, times.end() - 1), std::vector<int>(20, 10));
    for (int i : {0, 21})
        EXPECT_EQ(InkOf(all, i).nBlack, 0) << i;
    for (int n : {0, 7, 19}) {
        EXPECT_EQ(InkOf(all, n + 1).nBlack, 256) << n;
        EXPECT_EQ(InkOf(all, n + 1).nLeft, 2 * n + 2) << n;
    }

    // A stretch, a rate of its own, a step: the frames, their times adding up to the stretch.
    const struct {
        std::vector<std::string> options;
        std::vector<int> times;
        int nFirstLeft;  // where the first frame's square is: the picture it shows
    } cases[] = {
        {{"--start", "0.5", "--end", "1.5"}, std::vector<int>(10, 10), 12},
        {{"--fps", "4"}, std::vector<int>(8, 25), 2},
        {{"--step", "3", "--start", "1"}, {30, 30, 30, 10}, 22},
        {{"--fps", "3"}, {33, 34, 33, 33, 34, 33}, 2},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"import-video"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {P("base.klv"), "0", P("part.klv"), clip});
        ASSERT_EQ(Run(args).nExit, 0) << c.options[1];
        CKalvettoDoc part;
        OpenDocumentFile(part, P("part.klv"));
        times = Times(part);
        times.resize(times.size() - 2);  // the base's two frames follow
        EXPECT_EQ(times, c.times) << c.options[1];
        EXPECT_EQ(InkOf(part, 0).nLeft, c.nFirstLeft) << c.options[1];
    }
}

TEST_F(VideoCommands, ImportVideoRefusesBadCommandLinesWithTheUsage) {
    const std::string out = P("out.klv");
    ASSERT_EQ(Run({"new", "64x48", P("base.klv")}).nExit, 0);
    const std::string base = P("base.klv");
    const struct {
        std::vector<std::string> options;
        const char* pszReason;
    } cases[] = {
        {{"--fps", "10", "--step", "2"}, "--fps and --step cannot go together"},
        {{"--start", "2", "--end", "1"}, "--end must come after --start"},
        {{"--fps", "0"}, "--fps takes a number from 0.01 to 1000"},
        {{"--step", "0"}, "--step takes a whole number from 1 to 10000"},
        {{"--steady", "256"}, "--steady takes a whole number from 0 to 255"},
        {{"--method", "sierra"}, "--method does not take \"sierra\""},
        {{"--placement", "tile"}, "--placement does not take \"tile\""},
        {{"--start", "soon"}, "--start takes a number"},
        {{"--loop"}, "unknown option --loop"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"import-video"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.insert(args.end(), {base, "0", out, P("clip.mkv")});
        ExpectUsageError(args, out, c.pszReason);
    }
    ExpectUsageError({"import-video", base, "0", out}, out,
                     "wrong number of arguments for import-video");
    ExpectUsageError({"import-video", base, "0", out, P("clip.mkv"), "--end"}, out,
                     "import-video needs BASE AT OUT.klv VIDEO");
    ExpectUsageError({"import-video", "--end"}, out, "wrong number of arguments for import-video");
}

TEST_F(VideoCommands, ImportVideoFailuresNameTheCauseAndWriteNothing) {
    REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
    ASSERT_EQ(Run({"new", "64x48", P("base.klv")}).nExit, 0);
    ASSERT_EQ(Run({"new", "1024x1024", P("big.klv")}).nExit, 0);
    const std::string base = P("base.klv");
    const std::string out = P("out.klv");
    std::ofstream(P("notes.mkv")) << "not a video at all\n";
    ASSERT_EQ(::mkfifo(P("pipe.mkv").c_str(), 0600), 0);
    // 70 s of one picture a second: few to decode, many at a rate of a thousand a second.
    const std::string slow = MakeClip("slow.mkv", "color=c=gray:s=16x16:r=1:d=70");

    ExpectFailure({"import-video", base, "0", out, P("missing.mkv")}, out, "missing.mkv");
    ExpectFailure({"import-video", base, "0", out, P("notes.mkv")}, out, "notes.mkv");
    ExpectFailure({"import-video", base, "0", out, P("pipe.mkv")}, out, "it is a pipe");
    ExpectFailure({"import-video", base, "0", out, m_dir.Str()}, out, "it is not a file");
    ExpectFailure({"import-video", "--start", "80", base, "0", out, slow}, out,
                  "starts at 80.00 s");
    // Refused with the whole stretch's count, as the container tells it before decoding.
    ExpectFailure({"import-video", "--fps", "1000", base, "0", out, slow}, out,
                  "its 70.00 s make 70000 frames");
    ExpectFailure({"import-video", "--fps", "300", P("big.klv"), "0", out, slow}, out,
                  "The animation (21001 frames of 1024 x 1024)");
    ExpectFailure({"import-video", P("missing.klv"), "0", out, slow}, out, "missing.klv");
}

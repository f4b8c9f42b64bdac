// Inserting the frames of another native file, and why nothing is taken when nothing is.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "document/gif/GifTestSupport.h"
#include "document/import/AnimationImport.h"
#include "document/gif/LzwEncoder.h"
#include "support/ScratchFolder.h"

namespace {

using namespace giftest;
namespace fs = std::filesystem;
using Outcome = AnimationImportResult::Outcome;

// Gives each test a scratch folder and helpers to put files in it; the documents themselves belong
// to the tests.
class AnimationImport : public ::testing::Test {
  protected:
    std::string Path(const std::string& name) const { return (m_dir / name).string(); }
    // The temporary stream closes at the end of the statement, so the file is complete when this
    // returns.
    void WriteBytes(const std::string& name, const std::vector<BYTE>& b) const {
        std::ofstream(Path(name), std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    // A file of nFrames frames of w × h drawn with seeds 100, 101, ...
    std::string Save(const std::string& name, int w, int h, int nFrames, CKalvettoDoc& src) const {
        // src stays filled after saving, so the caller can compare imported frames with it.
        MakeDoc(src, w, h, nFrames);
        for (int i = 0; i < nFrames; ++i) {
            Draw(src, i, 100 + i);
        }
        // Differs from the 10 that the receiving document must still have after the import.
        src.m_nDefaultFrameTime = 33;
        SaveDocumentFile(src, Path(name));
        return Path(name);
    }
    testsupport::ScratchFolder m_dir;
};

TEST_F(AnimationImport, FramesGoBeforeTheCurrentFrameInFileOrder) {
    CKalvettoDoc src;
    const std::string path = Save("three.klv", 24, 9, 3, src);
    // nPos is the position asked for and nFirst the index where the first imported frame must
    // land. They differ only for {4, 4, 0}: position 4 is past the last of four frames, and the
    // import then goes to the front.
    struct Case {
        int nFrames, nPos, nFirst;
    };
    // The last case fills an empty animation, as the editor's import does through a scratch one.
    for (const Case c :
         {Case{8, 5, 5}, Case{8, 0, 0}, Case{4, 3, 3}, Case{4, 4, 0}, Case{0, 0, 0}}) {
        // before is drawn exactly like doc and never imported into, so it still shows the old
        // frames after doc has changed.
        CKalvettoDoc doc, before;
        MakeDoc(doc, 24, 9, c.nFrames);
        MakeDoc(before, 24, 9, c.nFrames);
        for (int i = 0; i < c.nFrames; ++i) {
            Draw(doc, i, i);
            Draw(before, i, i);
        }
        const AnimationImportResult r = doc.ImportAnimation(path, c.nPos);
        EXPECT_EQ(r.outcome, Outcome::Imported);
        EXPECT_EQ(r.nFrames, 3);
        ASSERT_EQ(doc.GetFrameCount(), c.nFrames + 3);
        for (int i = 0; i < 3; ++i) {
            ExpectSameFrame(doc, c.nFirst + i, src, i);
        }
        // Only a position that held a frame has something to push back: with 8 frames and position
        // 5, old frame 5 must now be frame 8.
        if (c.nFirst == c.nPos && c.nPos < c.nFrames) {
            ExpectSameFrame(doc, c.nPos + 3, before, c.nPos);  // the former current frame
        }
        EXPECT_EQ(doc.GetDefaultFrameTime(), 10);  // the file's default is not taken
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST_F(AnimationImport, NothingIsTakenFromOtherSizesOrBadFilesAndTheReasonIsGiven) {
    CKalvettoDoc src;
    const std::string other = Save("other.klv", 320, 240, 2, src);
    const std::string good = Save("good.klv", 160, 120, 2, src);
    std::ifstream in(good, std::ios::binary);
    std::vector<BYTE> bytes{std::istreambuf_iterator<char>(in), {}};
    // The start of the file is intact and only its last 100 bytes are gone, so it must count as
    // Unreadable and not as Unrecognised.
    WriteBytes("cut.klv", std::vector<BYTE>(bytes.begin(), bytes.end() - 100));
    WriteBytes("empty.klv", {});
    std::vector<BYTE> magic = bytes;
    // One changed byte near the start is enough to make the file Unrecognised, though the rest is
    // as saved.
    magic[11] = '9';
    WriteBytes("magic.klv", magic);
    WriteBytes("text.klv", {'h', 'e', 'l', 'l', 'o'});

    // mention is text the message must contain: the size found in the file for a size mismatch,
    // otherwise the file name.
    struct Case {
        std::string path;
        Outcome outcome;
        const char* mention;
    };
    const Case cases[] = {
        {other, Outcome::OtherFrameSize, "320 x 240"},
        {Path("cut.klv"), Outcome::Unreadable, "cut.klv"},
        {Path("empty.klv"), Outcome::Unrecognised, "empty.klv"},
        {Path("magic.klv"), Outcome::Unrecognised, "magic.klv"},
        {Path("text.klv"), Outcome::Unrecognised, "text.klv"},
        {Path("missing.klv"), Outcome::Unreadable, "missing.klv"},
    };
    for (const Case& c : cases) {
        CKalvettoDoc doc;
        MakeDoc(doc, 160, 120, 2);
        Draw(doc, 1, 5);
        // Taken before the import, so that a frame count that stays 2 cannot hide changed pixels.
        const auto before = Rows(doc, 1);
        const AnimationImportResult r = doc.ImportAnimation(c.path, 1);
        EXPECT_EQ(r.outcome, c.outcome) << c.path;
        EXPECT_EQ(r.nFrames, 0);
        EXPECT_NE(r.strMessage.find(c.mention), std::string::npos) << r.strMessage;
        EXPECT_EQ(doc.GetFrameCount(), 2) << c.path;
        EXPECT_EQ(Rows(doc, 1), before);
        EXPECT_EQ(doc.GetFrameSize(), CSize(160, 120));
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(AnimationImport, CodedVersionsKeepTheirOwnTimes) {
    // Version 002: 28 ignored bytes before each record, LZW-coded pixels.
    CKalvettoDoc src;
    MakeDoc(src, 21, 5, 2);
    Draw(src, 0, 1);
    Draw(src, 1, 2);
    std::vector<BYTE> file;
    CArchive ar(file);
    ar.WriteString("KALVETTO002");
    // Two frames of 21 x 5 follow. The 44 must not show up in the results: the receiving document
    // keeps its default of 10.
    for (int v : {2, 21, 5, 44}) {
        ar.WriteWord(static_cast<WORD>(v));
    }
    CLzwEncoder enc;
    for (int i = 0; i < 2; ++i) {
        std::vector<BYTE> codes(CLzwEncoder::MaxEncodedSize(21 * 5));
        // The buffer starts at the encoder's upper bound and is then cut to the bytes used,
        // because the record below stores that length ahead of the codes. The encoder gets 21 as
        // the row width, as each row has filler bits after its 21 pixels.
        codes.resize(enc.Encode(src.GetFrames()[i]->m_bitmap.GetBits(), 21 * 5, 21, 1, codes.data(),
                                codes.size()));
        // The filler is not zero, so a reader that took it for the time or the length would not
        // get the values expected below.
        ar.Write(std::vector<BYTE>(28, 0xAA).data(), 28);
        // The first frame has its own time and the second has 0, which must arrive as 0 and not be
        // replaced by a default.
        ar.WriteWord(i == 0 ? 7 : 0);
        ar.WriteDWord(static_cast<DWORD>(codes.size()));
        ar.Write(codes.data(), codes.size());
    }
    WriteBytes("v2.klv", file);
    CKalvettoDoc doc;
    MakeDoc(doc, 21, 5, 1);
    const AnimationImportResult r = doc.ImportAnimation(Path("v2.klv"), 0);
    ASSERT_EQ(r.outcome, Outcome::Imported) << r.strMessage;
    ASSERT_EQ(doc.GetFrameCount(), 3);
    ExpectSameFrame(doc, 0, src, 0);
    ExpectSameFrame(doc, 1, src, 1);
    EXPECT_EQ(doc.GetFrameTime(0), 7);
    EXPECT_EQ(doc.GetFrameTime(1), 0);  // plays at the receiving animation's default
    EXPECT_EQ(doc.GetDefaultFrameTime(), 10);
}

}  // namespace

// A Cancel stops the reading before the next frame, and nothing is taken.
TEST_F(AnimationImport, AProgressThatAsksToStopEndsTheReadingBeforeTheNextFrame) {
    CKalvettoDoc src;
    const std::string path = Save("eight.klv", 24, 9, 8, src);
    // Stops before the first frame, midway, and after all eight are read. In the last case the
    // final call still refuses, so even a fully read file must leave the document alone.
    for (const int nStopAt : {0, 5, 8}) {
        SCOPED_TRACE(nStopAt);
        CKalvettoDoc doc, before;
        MakeDoc(doc, 24, 9, 2);
        MakeDoc(before, 24, 9, 2);
        Draw(doc, 0, 3);
        Draw(before, 0, 3);
        // -1 and 0 are values the checks below never expect, so a callback that is not called
        // cannot pass for one that stopped at 0.
        int nCalls = 0, nLastDone = -1, nLastTotal = 0;
        const AnimationImportResult r = doc.ImportAnimation(path, 1, [&](int nDone, int nTotal) {
            ++nCalls;
            nLastDone = nDone;
            nLastTotal = nTotal;
            // Returning false asks to stop. With nStopAt 5 the calls get 0 to 5 and the sixth
            // refuses.
            return nDone < nStopAt;
        });
        EXPECT_EQ(r.outcome, Outcome::Cancelled);
        EXPECT_EQ(r.nFrames, 0);
        EXPECT_EQ(nCalls, nStopAt + 1);  // frames 0 … nStopAt - 1 read, no more
        EXPECT_EQ(nLastDone, nStopAt);
        EXPECT_EQ(nLastTotal, 8);
        ASSERT_EQ(doc.GetFrameCount(), 2);
        ExpectSameFrame(doc, 0, before, 0);
        EXPECT_FALSE(doc.IsModified());
    }
    // The same file with a callback that counts its calls and always agrees, to show that a
    // progress function alone does not change the result.
    CKalvettoDoc doc;
    MakeDoc(doc, 24, 9, 1);
    int nCalls = 0;
    const AnimationImportResult r =
        doc.ImportAnimation(path, 0, [&](int, int) { return ++nCalls > 0; });
    EXPECT_EQ(r.outcome, Outcome::Imported);
    EXPECT_EQ(r.nFrames, 8);
    EXPECT_EQ(nCalls, 9);  // before each frame and at the end
    // Position 0 puts the eight frames at 0 to 7, ahead of the one already there.
    for (int i = 0; i < 8; ++i) {
        ExpectSameFrame(doc, i, src, i);
    }
}

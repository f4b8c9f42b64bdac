// Opening by content: the file's first bytes choose the reader, whatever its name, and where a
// document came from decides whether Save may write to its path.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// GoogleTest makes a new fixture for each test, so each one works in a scratch folder object of
// its own and the same file names can be used again.
class OpenDocumentTest : public testing::Test {
  protected:
    std::string P(const std::string& strName) const { return (m_dir / strName).string(); }

    // A saved 40 × 20 animation with two frames.
    void SaveNative(const std::string& strPath) {
        // Two frames of 40 x 20 here and one of 30 x 10 in ExportGif, so the count or the size
        // tells which file was opened.
        CKalvettoDoc doc;
        doc.m_sizeFrame = CSize(40, 20);
        doc.AddFrame();
        doc.AddFrame();
        SaveDocumentFile(doc, strPath);
    }
    void ExportGif(const std::string& strPath) {
        CKalvettoDoc doc;
        doc.m_sizeFrame = CSize(30, 10);
        doc.AddFrame();
        doc.ExportGif(strPath);
    }

    testsupport::ScratchFolder m_dir;
};

}  // namespace

TEST_F(OpenDocumentTest, NativeContentUnderAGifNameOpensAsNative) {
    for (const char* name : {"ANIM.GIF", "anim.gif", "anim"}) {
        SaveNative(P(name));
        CKalvettoDoc doc;
        // The returned format comes from the content. A native file also keeps its path as the one
        // Save writes to, whatever its extension.
        EXPECT_EQ(OpenDocumentFile(doc, P(name)), DocumentFormat::Klv001) << name;
        EXPECT_EQ(doc.GetFrameCount(), 2) << name;
        EXPECT_TRUE(doc.HasNativePath()) << name;
        EXPECT_EQ(doc.GetPathName(), P(name));
    }
}

TEST_F(OpenDocumentTest, GifContentOpensAsGifWhateverTheName) {
    for (const char* name : {"pic.gif", "pic.GIF", "pic.klv", "pic"}) {
        ExportGif(P(name));
        CKalvettoDoc doc;
        // Set before opening, because the value must be seen to pass through the load untouched.
        doc.m_nDefaultFrameTime = 23;
        EXPECT_EQ(OpenDocumentFile(doc, P(name)), DocumentFormat::Gif) << name;
        EXPECT_EQ(doc.GetFrameSize(), CSize(30, 10)) << name;
        EXPECT_EQ(doc.GetDefaultFrameTime(), 23) << name;  // a GIF leaves the default time
        EXPECT_FALSE(doc.IsModified()) << name;
        // Saving must not write a native file under the GIF's name.
        EXPECT_FALSE(doc.HasNativePath()) << name;
    }
    // Opens a file left by the loop above. The proposed name only swaps the extension, and pic.klv
    // already exists there with GIF content, so the save below replaces it with a native file.
    CKalvettoDoc doc;
    OpenDocumentFile(doc, P("pic.GIF"));
    EXPECT_EQ(doc.GetProposedSaveName(), P("pic.klv"));
    // Once saved as a native file, Save writes there again.
    SaveDocumentFile(doc, doc.GetProposedSaveName());
    EXPECT_TRUE(doc.HasNativePath());
    EXPECT_EQ(doc.GetPathName(), P("pic.klv"));
}

TEST_F(OpenDocumentTest, FailedOpenKeepsTheAnimationAndItsPath) {
    // The unnamed stream closes at the end of the statement, which leaves a file of no bytes on
    // disk.
    std::ofstream(P("empty.klv"));
    std::ofstream(P("text.klv")) << "GIF8 is not enough";
    // The signature is complete, so the GIF reader is chosen and then runs out of data. The
    // insertion stops at the zero byte, so one byte follows the signature.
    std::ofstream(P("cut.gif"), std::ios::binary) << "GIF89a\x10\x00";
    CKalvettoDoc doc;
    // Path, format and modified flag are all given values before the loop, since a failed open
    // must leave each of them as it was. The same document goes through all four failures, so a
    // change made by one would also show in the next.
    doc.OnNewDocument();
    doc.SetPathName(P("current.klv"));
    doc.SetDocumentFormat(DocumentFormat::Klv001);
    doc.SetModifiedFlag(true);
    for (const char* name : {"empty.klv", "text.klv", "cut.gif", "missing.klv"}) {
        EXPECT_ANY_THROW(OpenDocumentFile(doc, P(name))) << name;
        EXPECT_EQ(doc.GetFrameCount(), 1) << name;
        EXPECT_EQ(doc.GetFrameSize(), CSize(160, 120)) << name;
        EXPECT_EQ(doc.GetPathName(), P("current.klv")) << name;
        EXPECT_EQ(doc.GetDocumentFormat(), DocumentFormat::Klv001) << name;
        EXPECT_TRUE(doc.IsModified()) << name;
    }
    // The two kinds of failure stay apart: a file that opens but cannot be understood raises the
    // archive's exception, and one that cannot be opened raises the file's.
    EXPECT_THROW(OpenDocumentFile(doc, P("empty.klv")), CArchiveException);
    EXPECT_THROW(OpenDocumentFile(doc, P("missing.klv")), CFileException);
}

TEST_F(OpenDocumentTest, ArchiveOverAFileReadsLikeMemory) {
    // Larger than the archive's buffer, so that refills and direct block reads both happen.
    CKalvettoDoc doc;
    // 1000 pixels take 126 bytes a row, so a frame is 88200 bytes and the file 20 + 3 x 88206 =
    // 264638.
    doc.m_sizeFrame = CSize(1000, 700);
    for (int i = 0; i < 3; ++i)
        doc.AddFrame();
    SaveDocumentFile(doc, P("big.klv"));
    std::vector<BYTE> memory;
    {
        // The inner scope ends this archive before the vector is used as the reference.
        CArchive ar(memory);
        doc.Serialize(ar);
    }
    CFile file(P("big.klv"), CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    // Before the first read, the bytes left must equal the whole file, including what is not yet
    // in the buffer.
    EXPECT_EQ(ar.GetBytesLeft(), memory.size());
    std::vector<BYTE> read(memory.size());
    // Small and large steps are mixed on purpose. After 5 bytes, one more and a skip of 70000 the
    // position is 70006, so the block read below must start exactly there and take the remaining
    // 194632 bytes.
    ar.Read(read.data(), 5);
    EXPECT_EQ(ar.ReadByte(), memory[5]);
    ar.Skip(70000);
    ar.Read(read.data() + 70006, memory.size() - 70006);
    EXPECT_TRUE(std::equal(read.begin() + 70006, read.end(), memory.begin() + 70006));
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
    // With nothing left, reading throws instead of returning a made-up byte.
    EXPECT_THROW(ar.ReadByte(), CArchiveException);
}

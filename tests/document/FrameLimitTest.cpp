// The document's readers refuse to grow an animation past kMaxFrameCount, before it changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "document/import/AnimationImport.h"
#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"

namespace fs = std::filesystem;

namespace {

void AddFrames(CKalvettoDoc& doc, int nFrames) {
    doc.SetFrameSize(CSize(8, 8));
    for (int i = 0; i < nFrames; ++i)
        doc.AddFrame();
    doc.SetModifiedFlag(false);
}

}  // namespace

TEST(FrameLimit, ImportsPastTheLimitTakeNothing) {
    const fs::path dir = fs::temp_directory_path() / ("kalvetto-doclimit-" +
                                                      std::to_string(std::random_device()()));
    fs::create_directories(dir);
    CKalvettoDoc two;
    AddFrames(two, 2);
    SaveDocumentFile(two, (dir / "two.klv").string());
    two.ExportGif((dir / "two.gif").string());

    CKalvettoDoc doc;
    AddFrames(doc, kMaxFrameCount - 1);
    const AnimationImportResult r = doc.ImportAnimation((dir / "two.klv").string(), 0);
    EXPECT_EQ(r.outcome, AnimationImportResult::Outcome::TooManyFrames);
    EXPECT_NE(r.strMessage.find("two.klv"), std::string::npos);
    EXPECT_NE(r.strMessage.find("this would make 65536"), std::string::npos) << r.strMessage;

    CFile file((dir / "two.gif").string(), CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    EXPECT_THROW(doc.ImportGif(ar, FALSE, 0), CFrameLimitException);
    EXPECT_EQ(doc.GetFrameCount(), kMaxFrameCount - 1);
    EXPECT_FALSE(doc.IsModified());

    // One frame more fits exactly.
    CKalvettoDoc one;
    AddFrames(one, 1);
    SaveDocumentFile(one, (dir / "one.klv").string());
    EXPECT_EQ(doc.ImportAnimation((dir / "one.klv").string(), 0).nFrames, 1);
    EXPECT_EQ(doc.GetFrameCount(), kMaxFrameCount);
    fs::remove_all(dir);
}

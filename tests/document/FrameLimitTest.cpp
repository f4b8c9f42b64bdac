// The document's readers refuse to grow an animation past kMaxFrameCount, before it changes.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "document/import/AnimationImport.h"
#include "document/import/ImageSequence.h"
#include "document/import/PictureReader.h"
#include "document/MemoryBudget.h"
#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

void AddFrames(CKalvettoDoc& doc, int nFrames) {
    // Frames of 8 × 8 take 2 bytes a row and 16 bytes of pixels each, which keeps animations of
    // 65535 frames affordable.
    doc.SetFrameSize(CSize(8, 8));
    for (int i = 0; i < nFrames; ++i)
        doc.AddFrame();
    // Adding frames sets the modified flag. It is cleared here so that the tests can tell whether
    // a refused import touched the document.
    doc.SetModifiedFlag(false);
}

}  // namespace

TEST(FrameLimit, ImportsPastTheLimitTakeNothing) {
    const testsupport::ScratchFolder dir;
    CKalvettoDoc two;
    AddFrames(two, 2);
    SaveDocumentFile(two, (dir / "two.klv").string());
    two.ExportGif((dir / "two.gif").string());

    CKalvettoDoc doc;
    // At 65534 frames there is room for one more; the two in each file would make 65536.
    AddFrames(doc, kMaxFrameCount - 1);
    // The two ways in report a refusal differently: ImportAnimation returns an outcome and a
    // message that names the file, while ImportGif below throws.
    const AnimationImportResult r = doc.ImportAnimation((dir / "two.klv").string(), 0);
    EXPECT_EQ(r.outcome, AnimationImportResult::Outcome::TooManyFrames);
    EXPECT_NE(r.strMessage.find("two.klv"), std::string::npos);
    EXPECT_NE(r.strMessage.find("this would make 65536"), std::string::npos) << r.strMessage;

    CFile file((dir / "two.gif").string(), CFile::OpenMode::Read);
    CArchive ar(file, CArchive::Mode::Load);
    EXPECT_THROW(doc.ImportGif(ar, FALSE, 0), CFrameLimitException);
    // Checked after both refusals: not even the one frame that would have fitted was taken.
    EXPECT_EQ(doc.GetFrameCount(), kMaxFrameCount - 1);
    EXPECT_FALSE(doc.IsModified());

    // One frame more fits exactly.
    CKalvettoDoc one;
    AddFrames(one, 1);
    SaveDocumentFile(one, (dir / "one.klv").string());
    // The same document that refused two frames takes one and reaches the limit exactly.
    EXPECT_EQ(doc.ImportAnimation((dir / "one.klv").string(), 0).nFrames, 1);
    EXPECT_EQ(doc.GetFrameCount(), kMaxFrameCount);
}

namespace {

// Hands the same small grey picture over nPictures times, as an animated file would.
class RepeatReader : public IPictureReader {
  public:
    explicit RepeatReader(int nPictures) : m_nPictures(nPictures) {}
    // The path and the number are ignored, so the file name handed in need not exist. Reading ends
    // early when take returns false.
    void ReadPictures(const std::string&, std::uint64_t,
                      const std::function<bool(CGreyPicture&&)>& take) override {
        for (int i = 0; i < m_nPictures; ++i) {
            // White and black alternate, starting with white, so that neighbouring pictures
            // differ.
            if (!take(CGreyPicture(8, 8, static_cast<BYTE>(i % 2 ? 0 : 255))))
                return;
        }
    }

  private:
    int m_nPictures;
};

// Restores the process-wide budget however a case ends.
struct BudgetScope {
    // The budget is read when the object is made, so it must be created before the first change.
    // The loop in the test below also uses nSaved to get back to the ordinary budget between
    // cases.
    std::uint64_t nSaved = GetMemoryBudget();
    ~BudgetScope() { SetMemoryBudget(nSaved); }
};

}  // namespace

// Every way frames come into an animation, at the edges of the frame limit and of the memory
// budget: exactly reaching either is accepted, one frame or one byte past it is refused with
// the animation as it was.
TEST(FrameLimit, EveryPathThatAddsFramesStopsExactlyAtTheLimitAndTheBudget) {
    // Plenty is the default budget, where only the frame limit can refuse. Exact is precisely what
    // the animation needs after the addition, and OneByteShort is one less.
    enum class Budget { Plenty, Exact, OneByteShort };
    struct Case {
        int nBefore, nAdded;
        Budget budget;
        bool bAccepted;
    };
    // The refused sums just pass the limit: 65534 + 2 and 65535 + 1 are both 65536. With 1000 + 5
    // frames the limit is far off, so the budget alone decides; 65533 + 2 meets both edges at
    // once.
    const Case cases[] = {
        {0, 1, Budget::Plenty, true},
        {65534, 1, Budget::Plenty, true},
        {65533, 2, Budget::Plenty, true},  // 65,535 reached exactly
        {65534, 2, Budget::Plenty, false},
        {65535, 1, Budget::Plenty, false},
        {1000, 5, Budget::Exact, true},
        {1000, 5, Budget::OneByteShort, false},
        {65533, 2, Budget::Exact, true},
        {65533, 2, Budget::OneByteShort, false},
    };
    const testsupport::ScratchFolder dir;
    struct Path {
        const char* name;
        // Adds nAdded frames to doc; false when they were refused.
        std::function<bool(CKalvettoDoc&, int nAdded)> add;
    };
    // Writes a file with nFrames frames, named after the count and the kind, and returns its path.
    // A later case with the same count writes to the same name.
    const auto writeFile = [&](int nFrames, bool bGif) {
        CKalvettoDoc file;
        AddFrames(file, nFrames);
        const std::string strPath =
            (dir / (std::to_string(nFrames) + (bGif ? ".gif" : ".klv"))).string();
        if (bGif)
            file.ExportGif(strPath);
        else
            SaveDocumentFile(file, strPath);
        return strPath;
    };
    const Path paths[] = {
        {"a GIF inserted as the command line inserts it",
         [&](CKalvettoDoc& doc, int nAdded) {
             CFile file(writeFile(nAdded, true), CFile::OpenMode::Read);
             CArchive ar(file, CArchive::Mode::Load);
             // Only the two refusals are turned into false. Any other exception leaves the test
             // and fails it, so a broken file is not mistaken for a refusal.
             try {
                 doc.ImportGif(ar, FALSE, 0);
                 return true;
             } catch (const CFrameLimitException&) {
             } catch (const CMemoryBudgetException&) {
             }
             return false;
         }},
        {"an animation imported",
         [&](CKalvettoDoc& doc, int nAdded) {
             return doc.ImportAnimation(writeFile(nAdded, false), 0).outcome ==
                    AnimationImportResult::Outcome::Imported;
         }},
        {"pictures imported",
         [&](CKalvettoDoc& doc, int nAdded) {
             // The pictures go into a separate empty document, and the animation they are meant
             // for is known to the import only by its frame count. With 65534 frames there and 2
             // pictures the import must therefore refuse although the receiving document is empty.
             // It is also why doc's own count does not grow on this path, and why the check of the
             // new count below leaves it out.
             CKalvettoDoc into;
             into.SetFrameSize(doc.GetFrameSize());
             RepeatReader reader(nAdded);
             const CImageImportResult r =
                 ImportImageSequence(into, doc.GetFrameCount(), {"pictures.gif"}, {}, reader,
                                     [](int, int) { return true; });
             // Either all the pictures arrived or none did; a refusal may not leave some of them
             // behind.
             EXPECT_EQ(into.GetFrameCount(),
                       r.outcome == CImageImportResult::Outcome::Imported ? nAdded : 0);
             return r.outcome == CImageImportResult::Outcome::Imported;
         }},
    };
    BudgetScope restore;
    for (const Path& path : paths) {
        for (const Case& c : cases) {
            CKalvettoDoc doc;
            AddFrames(doc, c.nBefore);
            // The need is worked out for the total after the addition, for example 1000 + 5 = 1005
            // frames.
            const std::uint64_t nNeed = GetAnimationMemoryNeed(
                static_cast<std::uint64_t>(c.nBefore) + c.nAdded, doc.GetFrameSize());
            SetMemoryBudget(c.budget == Budget::Plenty ? kDefaultMemoryBudget
                            : c.budget == Budget::Exact ? nNeed
                                                        : nNeed - 1);
            const bool bAccepted = path.add(doc, c.nAdded);
            // Put back before the checks and the next case, whose starting animation is then built
            // under the ordinary budget.
            SetMemoryBudget(restore.nSaved);
            const std::string what = std::string(path.name) + ": " + std::to_string(c.nBefore) +
                                     " + " + std::to_string(c.nAdded);
            EXPECT_EQ(bAccepted, c.bAccepted) << what;
            // A refusal must leave both the count and the cleared modified flag as AddFrames left
            // them.
            if (!c.bAccepted) {
                EXPECT_EQ(doc.GetFrameCount(), c.nBefore) << what;
                EXPECT_FALSE(doc.IsModified()) << what;
            } else if (std::string(path.name) != "pictures imported") {
                EXPECT_EQ(doc.GetFrameCount(), c.nBefore + c.nAdded) << what;
            }
        }
    }
}

// "Import image sequence..." as the File menu runs it: the frames go in before the current frame
// in one step, or not at all.
#include <gtest/gtest.h>

#include <map>

#include "view/PlayerViewFakes.h"
#include "document/import/PictureReader.h"
#include "view/ports/ImageImportPort.h"

namespace {

// Files of flat grey pictures of the frame's size; other names cannot be read.
class FakeImageImport : public IImageImportPort, public IPictureReader {
  public:
    // Empty stands for a cancelled dialog, which is also the state before Choose is called.
    std::optional<CImageImportChoice> choice;
    std::map<std::string, std::vector<int>> files;  // the greys of each file's pictures
    std::vector<std::pair<CSize, int>> asked;

    // Records the frame size and the insert position the view passes, so a test can check what the
    // user would be shown.
    std::optional<CImageImportChoice> AskImageImport(CSize sizeFrame, int nInsertBefore) override {
        asked.emplace_back(sizeFrame, nInsertBefore);
        return choice;
    }
    // The fake is both the dialog and the reader, so the paths chosen in one are looked up in the
    // table of the other.
    IPictureReader& GetPictureReader() override { return *this; }
    void ReadPictures(const std::string& strPath, std::uint64_t,
                      const std::function<bool(CGreyPicture&&)>& take) override {
        const auto it = files.find(strPath);
        if (it == files.end())
            throw CPictureReadError("Cannot read \"" + strPath + "\".");
        // Hands over one picture at a time and stops once take returns false, which is how the
        // receiver ends the reading early.
        for (int grey : it->second) {
            if (!take(CGreyPicture(16, 8, static_cast<BYTE>(grey))))
                return;
        }
    }
};

// Looks at the top-left pixel alone, which is enough because the test pictures are of one flat
// grey.
bool IsBlack(CKalvettoDoc& doc, int nFrame) {
    return (doc.GetFrameBitmap(nFrame)->GetBits()[0] & 0x80) == 0;
}

// Three white frames of 16 x 8, the size of the fake's pictures. Grey 0 must come out black and
// 255 white.
struct ImportFixture : PlayerFixture {
    ImportFixture() : PlayerFixture(3, CSize(16, 8)) {
        view->SetImageImportPort(&port);
        port.files = {{"one.png", {0}}, {"anim.gif", {255, 0}}};
        // A recorded drawing step on the current frame 1, which the import must forget.
        view->m_nCurFrame = 1;
        view->TakeSnapshot(HISTORY_PICTURE);
        view->AdvanceHistoryPos();
        view->TakeSnapshot(HISTORY_PICTURE);
        view->m_bCanUndo = TRUE;
        // Drops the repaints of the setup, so the tests see those of the import alone.
        wnd.invalidates.clear();
    }
    void Choose(std::vector<std::string> files) {
        port.choice = CImageImportChoice{std::move(files), {}, false, {}};
        port.choice->settings.nFrameTime = 9;
    }
    FakeImageImport port;
};

}  // namespace

// The two files hold 1 + 2 pictures, so 3 frames become 6. They enter at index 1 in the order of
// the files: black from one.png, then white and black from anim.gif. The old frames 1 and 2 move
// to 4 and 5.
TEST(ImportImages, InsertsEveryPictureBeforeTheCurrentFrameAsOneStep) {
    ImportFixture f;
    f.Choose({"one.png", "anim.gif"});
    EXPECT_TRUE(f.view->OnCommand(ID_FILE_IMPORT_IMAGES));
    ASSERT_EQ(f.port.asked.size(), 1u);
    EXPECT_EQ(f.port.asked[0], std::make_pair(CSize(16, 8), 1));
    ASSERT_EQ(f.doc.GetFrameCount(), 6);
    const bool black[] = {false, true, false, true, false, false};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(IsBlack(f.doc, i), black[i]) << "frame " << i;
    // The chosen time of 9 applies to the imported frames; old frame 1, now at index 4, keeps its
    // 0.
    EXPECT_EQ(f.doc.GetFrameTime(1), 9);
    EXPECT_EQ(f.doc.GetFrameTime(4), 0);
    EXPECT_EQ(f.frameWnd.nSegmentRange, 6);
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.view->m_bCanUndo);
    EXPECT_EQ(f.dialogs.progressCaptions, std::vector<std::string>{"Import image sequence"});
    EXPECT_TRUE(f.prompts.messages.empty());
    EXPECT_EQ(f.wnd.invalidates, (std::vector<EraseBackground>{EraseBackground::No}));
}

TEST(ImportImages, ARefusalCancelOrDialogCancelChangesNothing) {
    struct Case {
        const char* name;
        bool bChoose;
        bool bCancelProgress;
        std::vector<std::string> files;
        const char* pszMessage;  // a part of the one message, or null for none
    };
    // In the last row one.png can be read before bad.jpg fails. Its picture must not stay in the
    // document, so the import is all or nothing across the files.
    const Case cases[] = {
        {"dialog cancelled", false, false, {}, nullptr},
        {"progress cancelled", true, true, {"one.png", "anim.gif"}, nullptr},
        {"unreadable second file", true, false, {"one.png", "bad.jpg"}, "\"bad.jpg\""},
    };
    for (const Case& c : cases) {
        ImportFixture f;
        if (c.bChoose)
            f.Choose(c.files);
        // With true the progress dialog answers Cancel; the first row does not get that far, since
        // it has no choice to import.
        f.dialogs.bCancel = c.bCancelProgress;
        f.view->OnCommand(ID_FILE_IMPORT_IMAGES);
        EXPECT_EQ(f.doc.GetFrameCount(), 3) << c.name;
        EXPECT_FALSE(f.doc.IsModified()) << c.name;
        EXPECT_TRUE(f.view->m_bCanUndo) << c.name;
        if (c.pszMessage == nullptr) {
            EXPECT_TRUE(f.prompts.messages.empty()) << c.name;
        } else {
            ASSERT_EQ(f.prompts.messages.size(), 1u) << c.name;
            EXPECT_NE(f.prompts.messages[0].find(c.pszMessage), std::string::npos)
                << f.prompts.messages[0];
        }
        // One repaint is expected on all three ways out, including the cancelled dialog.
        EXPECT_EQ(f.wnd.invalidates, (std::vector<EraseBackground>{EraseBackground::No})) << c.name;
    }
}

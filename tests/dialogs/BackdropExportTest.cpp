// The export question of an animation with a backdrop, as the composed shell asks it: the real
// "Export options" dialog comes up only when there is a backdrop, and its answer reaches the file.
#include <gtest/gtest.h>

#include <QCheckBox>

#include "app/QtViewDialogs.h"
#include "app/ShellFixture.h"
#include "dialogs/CExportOptionDlg.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogScript.h"
#include "document/OpenDocument.h"
#include "view/CommandIds.h"

namespace {

// The Qt dialogs of the shell, but for the file dialog and the GIF options, which answer at once.
class ExportDialogs : public CQtViewDialogs {
  public:
    std::optional<std::string> DoFileDialog(const FileDialogOptions&) override { return path; }
    bool DoGifOptionsDlg(GifExportOptions&) override { return true; }
    bool DoExportOptionDlg(ExportOptionChoice& choice) override {
        ++nAsked;
        return CQtViewDialogs::DoExportOptionDlg(choice);
    }
    std::string path;
    int nAsked = 0;
};

QCheckBox* LeaveOut(QDialog& d) {
    return qobject_cast<QCheckBox*>(FindControl(&d, CExportOptionDlg::IDC_LEAVE_OUT_BACKDROP));
}

DialogScript::Step Press(int nID) {
    return [nID](QDialog& d) { qobject_cast<QAbstractButton*>(FindControl(&d, nID))->click(); };
}

class BackdropExportTest : public ::testing::Test {
  protected:
    BackdropExportTest() {
        f.Start();
        f.View().SetViewDialogsPort(&dialogs);
    }
    ~BackdropExportTest() override { f.View().SetViewDialogsPort(f.parts->pViewDialogs.get()); }

    // A black pixel at (7, 3) in the backdrop only.
    void GiveBackdrop() {
        auto pBackdrop = std::make_unique<CFrame>(f.Doc().GetFrameSize().cx,
                                                  f.Doc().GetFrameSize().cy);
        pBackdrop->m_dc.SetPixel(7, 3, RGB(0, 0, 0));
        f.Doc().SetBackdrop(std::move(pBackdrop));
    }
    // Exports a GIF; then whether its frame is black at (7, 3), or nothing when no file came.
    std::optional<bool> ExportGif(const char* name) {
        dialogs.path = f.Path(name).toStdString();
        f.Commands().OnCommand(ID_FILE_EXPORT_GIF);
        if (!QFile::exists(f.Path(name)))
            return std::nullopt;
        CKalvettoDoc read;
        OpenDocumentFile(read, dialogs.path);
        return read.GetFrameDC(0)->GetPixel(7, 3) == RGB(0, 0, 0);
    }

    ShellFixture f;
    ExportDialogs dialogs;
};

TEST_F(BackdropExportTest, WithoutABackdropNothingIsAsked) {
    DialogScript script({[](QDialog& d) {
        ADD_FAILURE() << d.windowTitle().toStdString();
        d.reject();
    }});
    EXPECT_EQ(ExportGif("plain.gif"), false);
    EXPECT_EQ(dialogs.nAsked, 0);
}

TEST_F(BackdropExportTest, TheAnswerReachesTheExportAndIsOfferedAgain) {
    GiveBackdrop();
    bool bOffered = true;
    const auto offered = [&bOffered](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Export options");
        ASSERT_NE(LeaveOut(d), nullptr);
        EXPECT_EQ(LeaveOut(d)->text(), "Leave out the backdrop");
        bOffered = LeaveOut(d)->isChecked();
    };
    {
        DialogScript script({offered, Press(IDOK)});
        EXPECT_EQ(ExportGif("with.gif"), true);  // the frame over its backdrop
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(bOffered);
    }
    {
        DialogScript script({[](QDialog& d) { LeaveOut(d)->click(); }, Press(IDOK)});
        EXPECT_EQ(ExportGif("without.gif"), false);
        EXPECT_TRUE(script.Finished());
    }
    {
        // The last answer is offered; Cancel exports nothing.
        DialogScript script({offered, Press(IDCANCEL)});
        EXPECT_EQ(ExportGif("cancelled.gif"), std::nullopt);
        EXPECT_TRUE(bOffered);
    }
    EXPECT_EQ(dialogs.nAsked, 3);
}

}  // namespace

// The reference picture in the shell: kept in the settings store with the animation's file,
// brought back when the file opens, never in the file itself, and a missing picture told once.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSettings>
#include <QSlider>

#include "ShellFixture.h"
#include "app/ReferenceSettings.h"
#include "app/ReferenceShell.h"
#include "dialogs/CReferenceDlg.h"
#include "dialogs/DialogScript.h"
#include "view/CommandIds.h"

namespace {

// Each test gets its own shell and its own ini file in the fixture's temporary directory. The
// settings store, the report handler and the dialog are replaced before f.Start(), so the first
// animation already runs with them. A test then puts its answer in chosen, sends ID_FILE_REFERENCE
// and reads the result from the work bitmap, the store or told.
class ReferenceShellTest : public ::testing::Test {
  protected:
    ReferenceShellTest() : settings(f.Path("settings.ini"), QSettings::IniFormat) {
        Shell().SetSettings(&settings);
        Shell().SetReportHandler([this](const QString& s) { told << s; });
        Shell().SetDialog([this](const std::optional<CReferenceOptions>&) {
            return std::optional<std::optional<CReferenceOptions>>(chosen);
        });
        f.Start();
    }

    CReferenceShell& Shell() { return *f.parts->pReference; }
    // A picture of one grey, written by Qt as a PNG.
    QString Picture(const char* name, int nGrey) {
        QImage image(32, 32, QImage::Format_RGB32);
        image.fill(qRgb(nGrey, nGrey, nGrey));
        const QString path = f.Path(name);
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns a path.
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    // At the default opacity of 100 nothing of the white frame shows through, so a picture of grey
    // 90 reads back as exactly 90.
    CReferenceOptions Options(const QString& path, int nOpacity = 100) {
        CReferenceOptions o;
        o.strPath = path.toStdString();
        o.nOpacity = nOpacity;
        return o;
    }
    // Reads the composed bitmap, not the screen, so no window has to be shown. The row is taken
    // first: WorkPixel(80, 60) is entry 80 of row 60. The conversion makes the value comparable
    // with RGB().
    COLORREF WorkPixel(int x, int y) {
        return PixelToColorRef(f.View().m_pbmWork->Data()->ColourRow(y)[x]);
    }
    // Runs the command's update handler without sending the command, so asking does not toggle the
    // picture.
    bool ShowEnabled() {
        CCmdUI ui(ID_VIEW_SHOW_REFERENCE);
        f.Commands().OnUpdateCommand(ID_VIEW_SHOW_REFERENCE, ui);
        return ui.m_bEnabled;
    }
    QByteArray Bytes(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    // Must stay ahead of settings, which takes its path from this fixture's directory in the
    // constructor.
    ShellFixture f;
    QSettings settings;
    std::optional<CReferenceOptions> chosen;
    QStringList told;
};

TEST_F(ReferenceShellTest, SettingsKeyedByTheFileRoundTrip) {
    const QString a = f.Path("a.klv");
    const QString b = f.Path("b.klv");
    // Creates an empty file, so that the link below has a real target. The file b is never created
    // and is used purely as a name.
    QFile(a).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(a, f.Path("link to a.klv")));
    CReferenceOptions cases[3];
    // Spaces, an ampersand, brackets and a slash must survive the ini format, and an opacity of 0
    // must come back as 0, not as an unset value. The picture does not exist: reading the settings
    // does not need it.
    cases[0] = Options(f.Path("one & two/sketch [1].png"), 0);
    cases[1].strPath = "/elsewhere/walk001.jpg";
    cases[1].bSeries = true;
    cases[1].placement = Placement::Stretch;
    cases[1].nOpacity = 100;
    cases[1].bShown = false;
    // A relative path must come back as it was written, not made absolute.
    cases[2].strPath = "pictures/rel.bmp";
    cases[2].placement = Placement::Fill;
    for (const CReferenceOptions& c : cases) {
        // The three cases share one key, so a write has to replace the whole entry before it. A
        // field of the second case left standing where the third differs would fail the
        // comparison.
        WriteReferenceSettings(settings, a, c);
        // Puts the values into the ini file before a second QSettings object on the same path
        // reads them.
        settings.sync();
        QSettings reread(f.Path("settings.ini"), QSettings::IniFormat);
        EXPECT_EQ(ReadReferenceSettings(reread, a), c) << c.strPath;
        // Another name of the same file has the same reference; another file has none.
        EXPECT_EQ(ReadReferenceSettings(reread, f.Path("link to a.klv")), c) << c.strPath;
        EXPECT_EQ(ReadReferenceSettings(reread, b), std::nullopt) << c.strPath;
    }
    // Writing no reference removes the stored one.
    WriteReferenceSettings(settings, a, std::nullopt);
    EXPECT_EQ(ReadReferenceSettings(settings, a), std::nullopt);
}

TEST_F(ReferenceShellTest, ComesBackWithItsFileAndIsNeverInTheFile) {
    EXPECT_FALSE(ShowEnabled());
    // Chosen for the untitled animation, it goes with the file the animation is saved to.
    chosen = Options(Picture("ref.png", 90), 100);
    // The dialog answers with chosen, and the picture is in the work bitmap when the command
    // returns, with no idle pass between.
    f.Commands().OnCommand(ID_FILE_REFERENCE);
    EXPECT_EQ(WorkPixel(80, 60), RGB(90, 90, 90));
    EXPECT_TRUE(ShowEnabled());
    const QString traced = f.Path("traced.klv");
    f.prompts.savePaths = {traced};
    ASSERT_TRUE(f.Commands().OnFileSaveAs());

    // A new animation drops the picture, and with it the Show command, although the reference
    // stays stored for traced.klv.
    ASSERT_TRUE(f.Commands().OnFileNew());
    EXPECT_EQ(WorkPixel(80, 60), RGB(255, 255, 255));
    EXPECT_FALSE(ShowEnabled());
    const QString plain = f.Path("plain.klv");
    f.prompts.savePaths = {plain};
    ASSERT_TRUE(f.Commands().OnFileSaveAs());
    // The same animation, with or without a picture under it, is the same file.
    EXPECT_EQ(Bytes(traced), Bytes(plain));

    ASSERT_TRUE(f.Commands().OpenDocumentFile(traced));
    EXPECT_EQ(WorkPixel(80, 60), RGB(90, 90, 90));
    ASSERT_TRUE(f.Commands().OpenDocumentFile(plain));
    EXPECT_EQ(WorkPixel(80, 60), RGB(255, 255, 255));

    // Hidden is kept too.
    ASSERT_TRUE(f.Commands().OpenDocumentFile(traced));
    // The command toggles. The picture is hidden here but still loaded, which is why the command
    // is enabled further down.
    f.Commands().OnCommand(ID_VIEW_SHOW_REFERENCE);
    EXPECT_EQ(WorkPixel(80, 60), RGB(255, 255, 255));
    // Going to another file and back forces the hidden state to come from the store, not from what
    // the shell still holds.
    ASSERT_TRUE(f.Commands().OpenDocumentFile(plain));
    ASSERT_TRUE(f.Commands().OpenDocumentFile(traced));
    EXPECT_EQ(WorkPixel(80, 60), RGB(255, 255, 255));
    EXPECT_TRUE(ShowEnabled());
    f.Commands().OnCommand(ID_VIEW_SHOW_REFERENCE);
    EXPECT_EQ(WorkPixel(80, 60), RGB(90, 90, 90));
    // Lets pending work run first, so that a late report would be in told before it is checked.
    f.Idle();
    EXPECT_TRUE(told.isEmpty()) << told.join("\n").toStdString();
}

TEST_F(ReferenceShellTest, AMissingPictureIsToldOnceAndTheAnimationOpensWithoutIt) {
    const QString path = f.Path("anim.klv");
    f.prompts.savePaths = {path};
    ASSERT_TRUE(f.Commands().OnFileSaveAs());
    const QString picture = Picture("soon gone.png", 0);
    chosen = Options(picture);
    // The animation already has a path here, so the reference reaches the store without another
    // save.
    f.Commands().OnCommand(ID_FILE_REFERENCE);
    ASSERT_TRUE(QFile::remove(picture));
    ASSERT_TRUE(f.Commands().OnFileNew());

    ASSERT_TRUE(f.Commands().OpenDocumentFile(path));
    // Composing and idling again must not repeat the report: three rounds, one message.
    for (int i = 0; i < 3; ++i) {
        f.View().ComposeImage();
        f.Idle();
    }
    // An ASSERT, since told[0] is read next.
    ASSERT_EQ(told.size(), 1) << told.join("\n").toStdString();
    EXPECT_TRUE(told[0].contains("soon gone.png\" is missing")) << told[0].toStdString();
    EXPECT_EQ(f.Doc().GetFrameCount(), 1);
    EXPECT_EQ(WorkPixel(80, 60), RGB(255, 255, 255));
    EXPECT_FALSE(ShowEnabled());
    // Saved where it came from, the store keeps the picture for when it is back.
    ASSERT_TRUE(f.Commands().OnFileSave());
    EXPECT_TRUE(ReadReferenceSettings(settings, path).has_value());
    // The same name gives the same path, so the stored reference finds a picture again when the
    // file is reopened.
    Picture("soon gone.png", 0);
    ASSERT_TRUE(f.Commands().OpenDocumentFile(path));
    EXPECT_EQ(WorkPixel(80, 60), RGB(0, 0, 0));
}

// The dialog of the shell itself: the slider shows its effect on the canvas as it moves, and
// Cancel takes it back.
TEST(ReferenceShellDialog, TheSliderPreviewsOnTheCanvasAndCancelTakesItBack) {
    // A bare ShellFixture, because ReferenceShellTest replaces the dialog that is tested here.
    ShellFixture f;
    f.Start();
    QImage image(32, 32, QImage::Format_RGB32);
    image.fill(qRgb(0, 0, 0));
    const QString path = f.Path("black.png");
    ASSERT_TRUE(image.save(path, "PNG"));
    const auto pixel = [&f] {
        return PixelToColorRef(f.View().m_pbmWork->Data()->ColourRow(60)[80]);
    };
    CReferenceShell& shell = *f.parts->pReference;
    {
        // The script must be in place before the command is sent, as the steps act on the dialog
        // while the command runs. The first step works the fields, the second closes the dialog.
        DialogScript script({[&](QDialog& d) {
                                 auto* pDlg = qobject_cast<CReferenceDlg*>(&d);
                                 ASSERT_NE(pDlg, nullptr);
                                 pDlg->PathField()->setText(path);
                                 // Not the picture shown: nothing to preview yet.
                                 pDlg->OpacitySlider()->setValue(20);
                                 EXPECT_EQ(pixel(), RGB(255, 255, 255));
                             },
                             [](QDialog& d) { d.accept(); }});
        f.Commands().OnCommand(ID_FILE_REFERENCE);
    }
    // Black at 20 percent over white leaves 80 percent of 255, which is 204.
    EXPECT_EQ(pixel(), RGB(204, 204, 204));
    {
        DialogScript script({[&](QDialog& d) {
                                 auto* pDlg = qobject_cast<CReferenceDlg*>(&d);
                                 // At 100 the black covers the white fully, so the preview reads 0
                                 // while the dialog is still open.
                                 pDlg->OpacitySlider()->setValue(100);
                                 EXPECT_EQ(pixel(), RGB(0, 0, 0));
                             },
                             [](QDialog& d) { d.reject(); }});
        f.Commands().OnCommand(ID_FILE_REFERENCE);
    }
    EXPECT_EQ(pixel(), RGB(204, 204, 204));
    ASSERT_TRUE(shell.Reference().GetOptions().has_value());
    // Cancel must restore the options as well as the pixels: 20, not the 100 that was previewed.
    EXPECT_EQ(shell.Reference().GetOptions()->nOpacity, 20);
}

TEST(ReferenceDlgTest, TheFieldsMakeTheOptionsAndAnEmptyPictureIsNone) {
    CReferenceOptions current;
    current.strPath = "/pictures/walk01.png";
    current.bSeries = true;
    current.placement = Placement::Fill;
    current.nOpacity = 30;
    current.bShown = false;
    CReferenceDlg dlg(nullptr, current);
    // With no field touched the dialog gives back what it was given, including bShown = false.
    EXPECT_EQ(dlg.GetOptions(), current);
    dlg.OpacitySlider()->setValue(75);
    std::optional<CReferenceOptions> changed = dlg.GetOptions();
    ASSERT_TRUE(changed.has_value());
    EXPECT_EQ(changed->nOpacity, 75);
    // The empty path decides alone: the opacity of 75 is still set, yet there is no reference.
    dlg.PathField()->clear();
    EXPECT_EQ(dlg.GetOptions(), std::nullopt);
    // Nothing yet: an empty field and the default opacity.
    CReferenceDlg fresh(nullptr, std::nullopt);
    EXPECT_TRUE(fresh.PathField()->text().isEmpty());
    EXPECT_EQ(fresh.OpacitySlider()->value(), kDefaultReferenceOpacity);
}

}  // namespace

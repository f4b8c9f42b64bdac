// File commands: the save prompt guards every replacement and the close, saves and opens
// record the file in the title and the recent-file list, failures leave the animation as it was.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <optional>
#include <vector>

#include "ShellFixture.h"
#include "app/CommandActions.h"
#include "app/ControlBars.h"
#include "app/MenuBar.h"
#include "app/NumericField.h"
#include "app/StatusPanes.h"
#include "view/exchange/WrittenFiles.h"
#include "raster/CBitmap.h"

namespace {

// Frame pixels straight from the bits: 0 is black.
bool IsBlack(CKalvettoDoc& doc, int nFrame, int x, int y) {
    // Pixels are packed eight to a byte with the leftmost in the highest bit, and rows lie
    // GetStride() bytes apart. For x = 10 the byte is 10 / 8 = 1 and the shift 7 - 2 = 5. No range
    // check: x and y must lie inside the frame.
    const CBitmap* bm = doc.GetFrameBitmap(nFrame);
    const BYTE* row = bm->GetBits() + static_cast<size_t>(y) * bm->GetStride();
    return ((row[x / 8] >> (7 - x % 8)) & 1) == 0;
}

void PaintBlack(CKalvettoDoc& doc, int nFrame, int x, int y) {
    BYTE* row = doc.GetFrameBitmap(nFrame)->GetBits() +
                static_cast<size_t>(y) * doc.GetFrameBitmap(nFrame)->GetStride();
    // Clears one bit and keeps the other seven of the byte: for x = 5 the mask is 0x80 >> 5 =
    // 0x04, so the byte is and-ed with 0xFB.
    row[x / 8] = static_cast<BYTE>(row[x / 8] & ~(0x80 >> (x % 8)));
}

// Modify() and Unchanged() belong together: the second looks for exactly what the first leaves on
// an animation of one frame. A test that uses both has to call Modify() while there is a single
// frame, or the count of 2 will not match.
class FileCommandsTest : public ::testing::Test, public ShellFixture {
  protected:
    // A change the user would make: a black pixel and one more frame.
    void Modify() {
        PaintBlack(Doc(), 0, 5, 6);
        Doc().AddFrame();
        // Both changes above go straight to the document and not through a command of the view, so
        // the view is set up anew by hand.
        View().OnInitialUpdate();
        // ASSERT_ returns from this helper only; a test that calls it runs on after the failure.
        ASSERT_TRUE(Doc().IsModified());
    }
    // Two frames are the one of the start plus the one Modify() added. The flag is part of the
    // check, since a command that had saved or replaced the animation would have cleared it.
    bool Unchanged() {
        return Doc().GetFrameCount() == 2 && IsBlack(Doc(), 0, 5, 6) && Doc().IsModified();
    }
    // A saved file of one frame for the commands to open.
    QString SavedFile(const char* name) {
        const QString path = Path(name);
        // The path has to be queued before the command runs, because the Save As prompt takes its
        // answer from this list.
        prompts.savePaths.push_back(path);
        // EXPECT_ and not ASSERT_, which needs a function returning void.
        EXPECT_TRUE(Commands().OnFileSaveAs());
        return path;
    }
};

TEST_F(FileCommandsTest, CancelInTheSavePromptKeepsTheAnimation) {
    Start();
    // The save also puts other.klv at index 0 of the recent list, which the OnOpenRecentFile(0)
    // below relies on.
    const QString other = SavedFile("other.klv");
    Commands().OnFileNew();  // unmodified: no prompt
    Modify();
    prompts.saveAnswer = SaveAnswer::Cancel;

    EXPECT_FALSE(Commands().OnFileNew());
    EXPECT_TRUE(Unchanged());
    // A file to open is ready, so the false that follows comes from the cancelled save prompt and
    // not from a missing choice.
    prompts.openPaths.push_back(other);
    EXPECT_FALSE(Commands().OnFileOpen());
    EXPECT_TRUE(Unchanged());
    EXPECT_FALSE(Commands().OnOpenRecentFile(0));
    EXPECT_TRUE(Unchanged());
    EXPECT_FALSE(Frame().close());
    EXPECT_TRUE(Unchanged());
    // One question for each of the four commands. The name is "Untitled" because the New after the
    // save dropped the name other.klv.
    EXPECT_EQ(prompts.asked, (QStringList{"Untitled", "Untitled", "Untitled", "Untitled"}));
}

TEST_F(FileCommandsTest, NoDiscardsAndYesSavesFirst) {
    Start();
    Modify();
    prompts.saveAnswer = SaveAnswer::No;
    EXPECT_TRUE(Commands().OnFileNew());
    // Back from the two frames of Modify() to one: the change is gone.
    EXPECT_EQ(Doc().GetFrameCount(), 1);
    EXPECT_FALSE(Doc().IsModified());

    Modify();
    prompts.saveAnswer = SaveAnswer::Yes;
    // The animation has no path yet, so the Yes needs a name from the Save As prompt; without one
    // the save could not go through.
    prompts.savePaths.push_back(Path("kept.klv"));
    EXPECT_TRUE(Commands().OnFileNew());
    EXPECT_TRUE(QFile::exists(Path("kept.klv")));
    EXPECT_EQ(Doc().GetFrameCount(), 1);
}

TEST_F(FileCommandsTest, ARecentFileAsksOnceAndLeavesTheListWhenItCannotBeOpened) {
    Start();
    const QString walk = SavedFile("walk.klv");
    const QString gone = SavedFile("gone.klv");
    // The list is newest first, so gone.klv is at index 0 and walk.klv at 1. The open animation
    // still bears the name gone.klv.
    Modify();
    prompts.saveAnswer = SaveAnswer::No;
    ASSERT_TRUE(QFile::remove(gone));
    // The failure takes gone.klv off the list and walk.klv moves up to index 0, which is why the
    // same index opens another file further down.
    EXPECT_FALSE(Commands().OnOpenRecentFile(0));
    EXPECT_EQ(Commands().RecentFiles().Paths(), QStringList{walk});
    EXPECT_EQ(prompts.errors, QStringList{"Failed to open document."});
    // The answer was No, yet the changes are still there: they are given up only once the new file
    // could be read.
    EXPECT_TRUE(Unchanged());
    EXPECT_TRUE(Commands().OnOpenRecentFile(0));
    // Both questions name gone.klv, since the failed open left the animation its old name too.
    EXPECT_EQ(prompts.asked, (QStringList{"gone.klv", "gone.klv"}));  // once for each command
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv - Kalvetto 1.9.8 EN");
}

TEST_F(FileCommandsTest, SaveAndOpenSetTheTitleAndTheRecentList) {
    Start();
    Modify();
    prompts.savePaths.push_back(Path("walk.klv"));
    EXPECT_TRUE(Commands().OnFileSave());  // no path yet: Save As
    EXPECT_EQ(prompts.proposed, QStringList{"Untitled.klv"});
    EXPECT_FALSE(Doc().IsModified());
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv - Kalvetto 1.9.8 EN");
    EXPECT_EQ(Commands().RecentFiles().Paths(), QStringList{Path("walk.klv")});
    // Only the end of the menu text is compared, so whatever the entry puts before the file name
    // is left open.
    EXPECT_TRUE(Frame().Actions().Action(ID_FILE_MRU_FIRST)->text().endsWith("walk.klv"));

    EXPECT_TRUE(Commands().OnFileNew());
    EXPECT_EQ(ShownTitle(Frame()), "Untitled - Kalvetto 1.9.8 EN");
    EXPECT_TRUE(Commands().OnOpenRecentFile(0));
    // New had left one frame without the pixel, so two frames and the black pixel can only come
    // from the file.
    EXPECT_EQ(Doc().GetFrameCount(), 2);
    EXPECT_TRUE(IsBlack(Doc(), 0, 5, 6));
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv - Kalvetto 1.9.8 EN");
}

// The title carries the desktop's mark of unsaved work exactly while the animation is modified,
// the flag that the save prompt asks by; a save says in the message pane what it wrote.
TEST_F(FileCommandsTest, TheTitleMarksUnsavedWorkAndASaveSaysWhatItWrote) {
    Start();
    EXPECT_EQ(ShownTitle(Frame()), "Untitled - Kalvetto 1.9.8 EN");
    Frame().Bars().m_edtDuration->SetText(QStringLiteral("25"));  // as typed
    // After an edit the title is read once Idle() has run; after a save it is read at once.
    Idle();
    ASSERT_TRUE(Doc().IsModified());
    EXPECT_EQ(ShownTitle(Frame()), "Untitled* - Kalvetto 1.9.8 EN");

    // Call this only after the save: the message ends with the size of the file, which has to be
    // on disk by then.
    const auto saved = [this](const char* name, int nFrames) {
        return QString::fromStdString(DescribeWrittenFiles(
            "Saved", {Path(name).toStdString()}, nFrames));
    };
    prompts.savePaths.push_back(Path("walk.klv"));
    ASSERT_TRUE(Commands().OnFileSave());
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv - Kalvetto 1.9.8 EN");
    EXPECT_EQ(Frame().Panes().Text(0), saved("walk.klv", 1));
    // Checked against literal text as well, because the comparison above builds its expectation
    // with DescribeWrittenFiles itself. One frame takes the singular.
    EXPECT_TRUE(Frame().Panes().Text(0).startsWith("Saved walk.klv: 1 frame, "));
    EXPECT_TRUE(Frame().Panes().Text(0).endsWith(
        QString::fromStdString(FormatFileSize(QFileInfo(Path("walk.klv")).size()))));

    // Undo back to the saved frames keeps the flag, and so the mark, until the next save.
    Frame().OnCommand(ID_FRAME_INSERT);
    Idle();
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv* - Kalvetto 1.9.8 EN");
    Frame().OnCommand(ID_EDIT_UNDO);
    Idle();
    // Insert made two frames and undo took one away, so the frames equal the saved ones while the
    // mark stays.
    ASSERT_EQ(Doc().GetFrameCount(), 1);
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv* - Kalvetto 1.9.8 EN");
    Modify();  // one frame more
    // No path is queued: the animation has one by now, and Save writes to walk.klv again.
    ASSERT_TRUE(Commands().OnFileSave());
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv - Kalvetto 1.9.8 EN");
    EXPECT_EQ(Frame().Panes().Text(0), saved("walk.klv", 2));

    // A name that holds the mark's placeholder shows as it is.
    prompts.savePaths.push_back(Path("odd[*].klv"));
    ASSERT_TRUE(Commands().OnFileSaveAs());
    // Qt replaces "[*]" in a window title by the mark of modified work, so a file name that
    // contains it must be escaped to appear literally.
    EXPECT_EQ(ShownTitle(Frame()), "odd[*].klv - Kalvetto 1.9.8 EN");
    Modify();
    Idle();
    EXPECT_EQ(ShownTitle(Frame()), "odd[*].klv* - Kalvetto 1.9.8 EN");
    // A failed save says nothing of the kind.
    Frame().Panes().SetText(0, QStringLiteral("Ready"));
    // The folder does not exist, so the file cannot be created.
    prompts.savePaths.push_back(Path("no-such-dir/x.klv"));
    EXPECT_FALSE(Commands().OnFileSaveAs());
    // "Ready" was set just before, so a message left over from the earlier save cannot hide a
    // wrong one. The title keeps the old name and its mark.
    EXPECT_EQ(Frame().Panes().Text(0), "Ready");
    EXPECT_EQ(ShownTitle(Frame()), "odd[*].klv* - Kalvetto 1.9.8 EN");
}

// "New" proposes the size last chosen there, kept in the settings store across runs; a Cancel
// still makes the 160 × 120 animation. Values the dialog would refuse are not proposed.
TEST_F(FileCommandsTest, NewProposesTheSizeLastChosenAlsoAfterARestart) {
    std::vector<CSize> proposed;
    // The dialog lambda captures this by reference, so a later assignment changes what the next
    // dialog answers; nullopt stands for Cancel.
    std::optional<CSize> answer = CSize(300, 200);
    const auto dialog = [&](CSize size) {
        proposed.push_back(size);
        return answer;
    };
    {
        // The block plays the first run: at its end the QSettings object is destroyed and writes
        // its values to the file, which the second run reads from the same path.
        QSettings settings(Path("settings.ini"), QSettings::IniFormat);
        Commands().SetSettings(&settings);
        Commands().SetNewOptionDialog(dialog);
        Start();  // the first animation asks nothing
        ASSERT_TRUE(Commands().OnFileNew());
        EXPECT_EQ(Doc().GetFrameSize(), CSize(300, 200));
        answer = std::nullopt;
        ASSERT_TRUE(Commands().OnFileNew());
        EXPECT_EQ(Doc().GetFrameSize(), CSize(160, 120));
        // Two entries for two calls of New show that Start() asked nothing. The second proposal is
        // the size chosen in the first.
        EXPECT_EQ(proposed, (std::vector<CSize>{CSize(160, 120), CSize(300, 200)}));
        // The commands belong to the fixture and outlive this local store, so the pointer is taken
        // back before the store goes.
        Commands().SetSettings(nullptr);
    }
    ShellFixture restarted;
    QSettings settings(Path("settings.ini"), QSettings::IniFormat);
    restarted.Commands().SetSettings(&settings);
    restarted.Commands().SetNewOptionDialog(dialog);
    restarted.Start();
    // The answer is still nullopt, so this New is a Cancel as well. The proposal of 300 × 200
    // shows that the Cancel in the first run did not overwrite the stored size.
    ASSERT_TRUE(restarted.Commands().OnFileNew());
    EXPECT_EQ(proposed.back(), CSize(300, 200));

    // In each pair one side is unusable and the other is a good 100, yet the whole proposal falls
    // back to 160 × 120: the good side is not kept alone.
    for (const auto& [width, height] : {std::pair{"1025", "100"}, {"7", "100"}, {"abc", "100"},
                                        {"100", ""}}) {
        settings.setValue("NewAnimation/Width", width);
        settings.setValue("NewAnimation/Height", height);
        ShellFixture other;
        other.Commands().SetSettings(&settings);
        other.Commands().SetNewOptionDialog(dialog);
        other.Start();
        ASSERT_TRUE(other.Commands().OnFileNew());
        EXPECT_EQ(proposed.back(), CSize(160, 120)) << width << " x " << height;
        other.Commands().SetSettings(nullptr);
    }
    // Declared before the settings, this fixture is destroyed after them, so it must let go of the
    // pointer here.
    restarted.Commands().SetSettings(nullptr);
}

TEST_F(FileCommandsTest, FailuresShowTheirMessageAndKeepTheAnimation) {
    Start();
    Modify();
    prompts.saveAnswer = SaveAnswer::No;
    QFile junk(Path("junk.klv"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not an animation at all");
    junk.close();
    EXPECT_FALSE(Commands().OpenDocumentFile(Path("junk.klv")));
    EXPECT_FALSE(Commands().OpenDocumentFile(Path("missing.klv")));
    prompts.savePaths.push_back(Path("no-such-dir/x.klv"));
    EXPECT_FALSE(Commands().OnFileSaveAs());
    // In the order of the three calls: a file that exists but cannot be understood, a file that is
    // missing, a save into a missing folder.
    EXPECT_EQ(prompts.errors, (QStringList{"Unexpected file format.", "Failed to open document.",
                                           "Failed to save document."}));
    EXPECT_TRUE(Unchanged());
    // None of the three paths enters the list, which only successful saves and opens fill.
    EXPECT_TRUE(Commands().RecentFiles().Paths().isEmpty());
}

// The refusal keeps the open animation, so the warning against saving it over the GIF would be
// untrue: only the first message shows.
TEST_F(FileCommandsTest, AGifOfThreeColoursShowsItsErrorAndKeepsTheAnimation) {
    Start();
    Modify();
    prompts.saveAnswer = SaveAnswer::No;
    // 3 × 1 GIF whose pixels use black, white and red.
    const unsigned char gif[] = {
        'G',  'I', 'F',  '8',  '9', 'a', 3,   0, 1, 0, 0x81, 0, 0,  // screen, 4-entry global table
        0,    0,   0,    255,  255, 255, 255, 0, 0, 0, 255,  0,     // black, white, red, green
        0x2C, 0,   0,    0,    0,   3,   0,   1, 0, 0,              // image descriptor
        2,    2,   0x44, 0x54, 0,                                   // codes clear 0 1 2 end
        0x3B};
    QFile file(Path("colours.gif"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(reinterpret_cast<const char*>(gif), sizeof gif);
    file.close();
    EXPECT_FALSE(Commands().OpenDocumentFile(Path("colours.gif")));
    // The whole list is compared, so a second box after this one would fail the test.
    EXPECT_EQ(prompts.errorBoxes,
              (QStringList{"Cannot load or import the picture.\nTotal number of colors is greater "
                           "than 2. Warning !"}));
    EXPECT_TRUE(prompts.errors.isEmpty());
    EXPECT_TRUE(Unchanged());
    // A new animation after it is made without any message.
    prompts.errorBoxes.clear();
    EXPECT_TRUE(Commands().OnFileNew());
    // The warning left out above is not held back to appear with the next animation either.
    EXPECT_TRUE(prompts.errorBoxes.isEmpty());
    EXPECT_EQ(Doc().GetFrameCount(), 1);
}

// Every way to a save writes the frame as it is shown: a floating picture goes into it first.
struct SaveRoute {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, and which must be unique in the suite.
    const char* name;
    // A plain function pointer is enough because the lambdas of the routes capture nothing. It
    // returns whether the command went through.
    bool (*run)(ShellFixture& f);
};

class FloatingPictureSaved : public ::testing::TestWithParam<SaveRoute>, public ShellFixture {};

TEST_P(FloatingPictureSaved, TheFileHoldsThePictureWhereItFloats) {
    Start();
    // This first save gives the animation a path, so that a plain Save has a file to write to
    // without asking.
    prompts.savePaths.push_back(Path("first.klv"));
    ASSERT_TRUE(Commands().OnFileSaveAs());
    PaintBlack(Doc(), 0, 10, 10);
    // Lift (10, 10)-(20, 20) with the selection tool and move it right by 30.
    CKalvettoView& v = View();
    // Turns frame coordinates into window coordinates, so the drags hold at whatever zoom and
    // margin the view has.
    const auto win = [&v](int x, int y) {
        return CPoint(v.m_nMarginX + v.m_nZoom * x, v.m_nMarginY + v.m_nZoom * y);
    };
    v.OnCommand(ID_TOOL_SELECTION);
    v.OnLButtonDown(MK_LBUTTON, win(10, 10));
    v.OnMouseMove(MK_LBUTTON, win(20, 20));
    v.OnLButtonUp(0, win(20, 20));
    // The press lies inside the selection, so this drag moves it instead of starting a new one: 45
    // - 15 = 30 to the right, which takes the left edge from 10 to 40 and the right edge from 20
    // to 50.
    v.OnLButtonDown(MK_LBUTTON, win(15, 15));
    v.OnMouseMove(MK_LBUTTON, win(45, 15));
    v.OnLButtonUp(0, win(45, 15));
    ASSERT_EQ(v.m_nTool, TOOL_FLOATING);
    ASSERT_EQ(v.m_rcSelDest, CRect(40, 10, 50, 20));

    // Used by the routes that come to the save through the prompt.
    prompts.saveAnswer = SaveAnswer::Yes;
    prompts.savePaths.push_back(Path("second.klv"));
    ASSERT_TRUE(GetParam().run(*this));
    // A route that asks for a name writes second.klv, one that keeps the animation's own path
    // writes first.klv again; whether the second file exists tells which one to read.
    const QString saved =
        QFile::exists(Path("second.klv")) ? Path("second.klv") : Path("first.klv");
    // A separate shell reads the file back, so the check sees what is on disk and not the frame in
    // memory.
    ShellFixture reader;
    ASSERT_TRUE(reader.Commands().ProcessShellCommand({saved}));
    // The place the picture was lifted from is white, and its black corner pixel has moved from x
    // = 10 to x = 40.
    EXPECT_FALSE(IsBlack(reader.Doc(), 0, 10, 10));
    EXPECT_TRUE(IsBlack(reader.Doc(), 0, 40, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Routes, FloatingPictureSaved,
    ::testing::Values(
        SaveRoute{"Save", [](ShellFixture& f) { return f.Commands().OnCommand(ID_FILE_SAVE); }},
        SaveRoute{"SaveAs",
                  [](ShellFixture& f) { return f.Commands().OnCommand(ID_FILE_SAVE_AS); }},
        SaveRoute{"SavePromptOfNew", [](ShellFixture& f) { return f.Commands().OnFileNew(); }},
        SaveRoute{"SavePromptOfQuit", [](ShellFixture& f) { return f.Frame().close(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileCommandsTest, TheCommandLineFileOpensDirectlyOrEndsTheStart) {
    Start();
    const QString path = SavedFile("start.klv");
    // Each start gets its own fixture, and ProcessShellCommand() takes the place of Start() there.
    ShellFixture second;
    EXPECT_TRUE(second.Commands().ProcessShellCommand({path}));
    EXPECT_EQ(ShownTitle(second.Frame()), "start.klv - Kalvetto 1.9.8 EN");
    EXPECT_TRUE(second.prompts.asked.isEmpty());
    ShellFixture third;
    EXPECT_FALSE(third.Commands().ProcessShellCommand({Path("missing.klv")}));
    EXPECT_EQ(third.prompts.errors, QStringList{"Failed to open document."});
}

TEST_F(FileCommandsTest, AnAnimationFromAGifSavesThroughSaveAsProposingKlv) {
    Start();
    Modify();
    // Exported through the document and not by a command, so the file appears without a prompt.
    Doc().ExportGif(Path("walk.gif").toStdString());
    prompts.saveAnswer = SaveAnswer::No;
    ASSERT_TRUE(Commands().OpenDocumentFile(Path("walk.gif")));
    EXPECT_EQ(Doc().GetFrameCount(), 2);
    EXPECT_EQ(ShownTitle(Frame()), "walk.gif - Kalvetto 1.9.8 EN");
    QFile gif(Path("walk.gif"));
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    const QByteArray gifBytes = gif.readAll();
    gif.close();
    // Cancelled Save As: nothing is written, the GIF stays as it was.
    EXPECT_FALSE(Commands().OnFileSave());
    // With no path queued the prompt counts as cancelled. The proposal keeps the folder and name
    // of the GIF and changes only the extension.
    EXPECT_EQ(prompts.proposed, QStringList{Path("walk.klv")});
    ASSERT_TRUE(gif.open(QIODevice::ReadOnly));
    EXPECT_EQ(gif.readAll(), gifBytes);
    gif.close();
    prompts.savePaths.push_back(Path("walk.klv"));
    EXPECT_TRUE(Commands().OnFileSave());
    EXPECT_TRUE(QFile::exists(Path("walk.klv")));
    EXPECT_EQ(ShownTitle(Frame()), "walk.klv - Kalvetto 1.9.8 EN");
}

TEST_F(FileCommandsTest, AfterAStartWithAFileTheFirstNewKeepsItsSizeWithoutAsking) {
    Start();
    // The old frames go before the size is set, then one frame of the new size is added, so
    // wide.klv holds a single frame of 200 × 100.
    Doc().DeleteContents();
    Doc().SetFrameSize(CSize(200, 100));
    Doc().AddFrame();
    const QString path = SavedFile("wide.klv");
    ShellFixture second;
    int asked = 0;
    second.Commands().SetNewOptionDialog([&asked](CSize) {
        ++asked;
        return CSize(50, 40);
    });
    ASSERT_TRUE(second.Commands().ProcessShellCommand({path}));
    EXPECT_TRUE(second.Commands().OnFileNew());
    // The first New took the size of the opened file; the dialog comes only with the second one
    // below.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(second.Doc().GetFrameSize(), CSize(200, 100));
    EXPECT_TRUE(second.Commands().OnFileNew());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(second.Doc().GetFrameSize(), CSize(50, 40));
}

TEST_F(FileCommandsTest, DroppedFilesOpenInTurnAndTheLastStays) {
    Start();
    // Gives two.klv two frames against the one of one.klv, so the frame count at the end tells
    // which file is open.
    Doc().AddFrame();
    const QString two = SavedFile("two.klv");
    // The save just before cleared the modified flag, so this New asks nothing.
    Commands().OnFileNew();
    const QString one = SavedFile("one.klv");
    Commands().OnFileNew();
    emit Frame().filesDropped({one, two});  // in the order the desktop lists them
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(";").toStdString();
    EXPECT_EQ(ShownTitle(Frame()), "two.klv - Kalvetto 1.9.8 EN");
    EXPECT_EQ(Doc().GetFrameCount(), 2);
    EXPECT_EQ(Commands().RecentFiles().Paths().first(), two);
}

TEST_F(FileCommandsTest, RecentListNeverShowsMoreThanFour) {
    Start();
    for (const char* name : {"1.klv", "2.klv", "3.klv", "4.klv", "5.klv"})
        SavedFile(name);
    // Newest first; the fifth save pushed out 1.klv, the oldest.
    EXPECT_EQ(Commands().RecentFiles().Paths(),
              (QStringList{Path("5.klv"), Path("4.klv"), Path("3.klv"), Path("2.klv")}));
    for (UINT id = ID_FILE_MRU_FIRST; id < ID_FILE_MRU_FIRST + 4; ++id)
        EXPECT_TRUE(Frame().Actions().Query(id).m_bEnabled);
    // The command after the fourth entry stays disabled, as no file stands behind it.
    EXPECT_FALSE(Frame().Actions().Query(ID_FILE_MRU_FIRST + 4).m_bEnabled);
}

}  // namespace

// The exports and imports as the File menu runs them: dialogs, arguments, what changes after.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <gtest/gtest-spi.h>
#include <sys/resource.h>

#include "view/PlayerViewFakes.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"
#include "support/ScratchFolder.h"
#include "view/exchange/WrittenFiles.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ScratchFolder;

// An animation of nFrames frames of sizeFrame, frame i with its own time 10 + i and a black dot
// at (i, i), saved as a GIF or a native file.
void WriteAnimation(const std::string& strPath, int nFrames, CSize sizeFrame, bool bGif) {
    // Builds the animation through the document itself, so the files the imports read come from
    // the program's own writers. The dot of frame i lies on row i, so nFrames must not exceed the
    // width or the height; the tests below stay at 4 frames or fewer.
    CKalvettoDoc doc;
    doc.SetFrameSize(sizeFrame);
    for (int i = 0; i < nFrames; ++i) {
        doc.AddFrame();
        doc.SetFrameTime(i, 10 + i);
        BitmapData& d = *doc.GetFrameBitmap(i)->Data();
        // Clears one bit, since a clear bit is black here and IsBlack reads it the same way. Bits
        // run from the left: for i = 3 the byte is 0 and the mask 0x10, so the byte is ANDed with
        // 0xEF and the other seven pixels keep their value.
        d.MonoRow(i)[i >> 3] &= static_cast<BYTE>(~(0x80u >> (i & 7)));
    }
    if (bGif) {
        // No options are passed, so the GIF is written with the defaults of ExportGif.
        doc.ExportGif(strPath);
    } else {
        SaveDocumentFile(doc, strPath);
    }
}

// Reads one pixel, but first checks that the frame and the pixel exist. The false it returns for a
// missing pixel would satisfy an EXPECT_FALSE, so the recorded failure is what makes the test fail
// in that case too. x and y must not be negative.
bool IsBlack(CKalvettoDoc& doc, int nFrame, int x, int y) {
    const CBitmap* pBitmap = doc.GetFrameBitmap(nFrame);
    if (pBitmap == nullptr || x >= pBitmap->GetWidth() || y >= pBitmap->GetHeight()) {
        ADD_FAILURE() << "no pixel (" << x << ", " << y << ") in frame " << nFrame << " of "
                      << doc.GetFrameCount();
        return false;
    }
    const BitmapData& d = *pBitmap->Data();
    // For x = 10 this looks at byte 1 (10 >> 3) with mask 0x20 (0x80 >> 2).
    return (d.MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) == 0;
}

// Frames 0 … 4 with a recorded drawing action, current frame 2.
void PrepareFiveFrames(PlayerFixture& f) {
    // The two snapshots around AdvanceHistoryPos stand for the picture before and after a drawing
    // action. The undo flag is set by hand, so that a test can see whether a command that changed
    // nothing has dropped it.
    f.view->m_nCurFrame = 2;
    f.view->TakeSnapshot(HISTORY_PICTURE);
    f.view->AdvanceHistoryPos();
    f.view->TakeSnapshot(HISTORY_PICTURE);
    f.view->m_bCanUndo = TRUE;
    // Cleared last, so that the tests count just the repaints the command under test asks for.
    f.wnd.invalidates.clear();
}

// One row for each import command; bGif decides how the input file is written and which filter and
// extension the dialog must have.
struct ImportCase {
    const char* name;
    UINT nID;
    bool bGif;
};

class ImportAtCurrentFrame : public ::testing::TestWithParam<ImportCase> {};

// Follows one import from the dialog to the document, then through Undo and Redo. The fixture has
// 5 frames and the file 4, so 9 are expected after the import, 5 after Undo and 9 again after
// Redo.
TEST_P(ImportAtCurrentFrame, InsertsBeforeItUpdatesTheSegmentRangeAsOneStep) {
    const ImportCase& c = GetParam();
    ScratchFolder dir;
    const std::string strPath = dir / (c.bGif ? "four.gif" : "four.klv");
    WriteAnimation(strPath, 4, CSize(160, 120), c.bGif);

    PlayerFixture f(5);
    PrepareFiveFrames(f);
    // The scripted answer to the file dialog: a path means it was chosen, std::nullopt means
    // Cancel.
    f.dialogs.paths = {strPath};
    EXPECT_TRUE(f.view->OnCommand(c.nID));

    // Asserted rather than expected, because the checks below index frames up to 8. The first
    // prompt, if there is one, tells why the import was refused.
    ASSERT_EQ(f.doc.GetFrameCount(), 9)
        << (f.prompts.messages.empty() ? "" : f.prompts.messages[0]);
    EXPECT_EQ(f.frameWnd.nSegmentRange, 9);
    // The index stays while the frame under it changes, which is why the duration field and the
    // onion skin have to be refreshed as well.
    EXPECT_EQ(f.view->m_nCurFrame, 2);
    // Index 2 is now the first imported frame (its dot at (0, 0)); the old frame 2 is at 6.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(IsBlack(f.doc, 2 + i, i, i)) << i;
    EXPECT_FALSE(IsBlack(f.doc, 6, 0, 0));
    // Index 3 holds the second imported frame, whose time was written as 10 + 1, so frame times
    // must survive both file formats.
    EXPECT_EQ(f.doc.GetFrameTime(3), 11);
    // The field shows the time of the frame now current, and the onion skin its new neighbour.
    const std::vector<std::string>& calls = f.frameWnd.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetDuration 10"), calls.end());
    // The frame after the current one is now imported frame 1 with its dot at (1, 1), so the
    // overlay must carry the tint of the next frame at row 1, column 1. An overlay kept from
    // before the import would not show it there.
    EXPECT_EQ(PixelToColorRef(f.view->m_pbmOverlay->Data()->ColourRow(1)[1]), kNextTint);
    EXPECT_TRUE(f.doc.IsModified());
    // One repaint without erasing the background, however many frames came in.
    EXPECT_EQ(f.wnd.invalidates, (std::vector<EraseBackground>{EraseBackground::No}));
    EXPECT_TRUE(f.prompts.messages.empty());

    // One step: Undo takes all four away again, Redo brings the very same frames back.
    std::vector<std::uint64_t> ids;
    // The ids are taken before Undo and compared after Redo. Equal pixels would not be enough: the
    // ids show that Redo puts back the same frames in the same order instead of building new ones.
    for (int i = 0; i < 9; ++i)
        ids.push_back(f.doc.GetFrameId(i));
    ASSERT_TRUE(f.view->m_bCanUndo);
    f.view->OnCommand(ID_EDIT_UNDO);
    ASSERT_EQ(f.doc.GetFrameCount(), 5);
    EXPECT_EQ(f.frameWnd.nSegmentRange, 5);
    EXPECT_EQ(f.view->m_nCurFrame, 2);
    // The old frame 2, which has no dot at (0, 0), is back under the index it had before the
    // import.
    EXPECT_FALSE(IsBlack(f.doc, 2, 0, 0));
    EXPECT_EQ(f.frameWnd.flashed.back(), "Undone: import 4 frames");
    f.view->OnCommand(ID_EDIT_REDO);
    ASSERT_EQ(f.doc.GetFrameCount(), 9);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(f.doc.GetFrameId(i), ids[static_cast<std::size_t>(i)]) << i;
    EXPECT_EQ(f.doc.GetFrameTime(3), 11);
    EXPECT_FALSE(f.view->m_bCanRedo);

    // Checked after Undo and Redo, so the single entry also shows that neither of them asked for
    // the file again.
    ASSERT_EQ(f.dialogs.fileDialogs.size(), 1u);
    const FileDialogOptions& options = f.dialogs.fileDialogs[0];
    EXPECT_EQ(options.kind, FileDialogKind::Open);
    EXPECT_EQ(options.strDefExt, c.bGif ? "gif" : "klv");
    EXPECT_EQ(options.strFilter, c.bGif ? "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||"
                                        : "ext Files (*.klv)|*.klv|All Files (*.*)|*.*||");
}

// A dismissed file dialog must leave the document, the history and the frame window alone. The one
// repaint is still expected, so an empty list of invalidates would fail here.
TEST_P(ImportAtCurrentFrame, CancelChangesNothingButRepaints) {
    PlayerFixture f(5);
    PrepareFiveFrames(f);
    f.dialogs.paths = {std::nullopt};
    f.view->OnCommand(GetParam().nID);
    EXPECT_EQ(f.doc.GetFrameCount(), 5);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_TRUE(f.view->m_bCanUndo);
    // No call at all reached the frame window: neither the duration field nor the message pane was
    // touched.
    EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{});
    EXPECT_EQ(f.wnd.invalidates, (std::vector<EraseBackground>{EraseBackground::No}));
}

// The lambda turns the row's name into the test's suffix, Gif or Animation. GoogleTest accepts
// only unique names of letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(Commands, ImportAtCurrentFrame,
                         ::testing::Values(ImportCase{"Gif", ID_FILE_IMPORT_GIF, true},
                                           ImportCase{"Animation", ID_FILE_IMPORT_KLV, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A native file must match the frame size exactly, here 64 x 48 against 160 x 120. A GIF of
// another size is instead cropped or padded once the user agrees, as ImportGifOfAnotherSize shows.
TEST(ImportAnimation, AnotherFrameSizeTakesNothingAndSaysWhy) {
    ScratchFolder dir;
    const std::string strPath = dir / "small.klv";
    WriteAnimation(strPath, 3, CSize(64, 48), false);
    PlayerFixture f(5);
    PrepareFiveFrames(f);
    f.dialogs.paths = {strPath};
    f.view->OnCommand(ID_FILE_IMPORT_KLV);
    EXPECT_EQ(f.doc.GetFrameCount(), 5);
    EXPECT_FALSE(f.doc.IsModified());
    EXPECT_TRUE(f.view->m_bCanUndo);  // nothing moved, so the history still holds
    ASSERT_EQ(f.prompts.messages.size(), 1u);
    // Just the file's name is looked for, so the wording of the message may change without
    // breaking the test.
    EXPECT_NE(f.prompts.messages[0].find("small.klv"), std::string::npos) << f.prompts.messages[0];
}

TEST(ImportAnimation, AnUnreadableFileSaysWhy) {
    ScratchFolder dir;
    const std::string strPath = dir / "junk.klv";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the import opens the file.
    std::ofstream(strPath) << "not an animation";
    PlayerFixture f(2);
    f.dialogs.paths = {strPath};
    f.view->OnCommand(ID_FILE_IMPORT_KLV);
    EXPECT_EQ(f.doc.GetFrameCount(), 2);
    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_NE(f.prompts.messages[0].find("junk.klv"), std::string::npos) << f.prompts.messages[0];
}

TEST(ImportGif, AFileThatCannotBeOpenedIsReportedWithoutARepaint) {
    ScratchFolder dir;
    PlayerFixture f(2);
    // The file is not created, so the import fails at opening. That case expects no repaint, while
    // a Cancel in the dialog and damaged data each expect one.
    f.dialogs.paths = {dir / "missing.gif"};
    f.view->OnCommand(ID_FILE_IMPORT_GIF);
    EXPECT_EQ(f.doc.GetFrameCount(), 2);
    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_NE(f.prompts.messages[0].find("missing.gif"), std::string::npos);
    EXPECT_TRUE(f.wnd.invalidates.empty());
}

TEST(ImportGif, DamagedDataChangesNothingAndIsReported) {
    ScratchFolder dir;
    const std::string strPath = dir / "cut.gif";
    WriteAnimation(strPath, 3, CSize(160, 120), true);
    // Keeps the first half: the file still opens and starts like a GIF, but its data ends early.
    // Frames decoded before the cut must not reach the document, hence the unchanged count of 2
    // below.
    fs::resize_file(strPath, fs::file_size(strPath) / 2);
    PlayerFixture f(2);
    f.dialogs.paths = {strPath};
    f.view->OnCommand(ID_FILE_IMPORT_GIF);
    EXPECT_EQ(f.doc.GetFrameCount(), 2);
    EXPECT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_EQ(f.wnd.invalidates, (std::vector<EraseBackground>{EraseBackground::No}));
}

TEST(ExportBmp, ReceivesTheChosenPathUnchanged) {
    ScratchFolder dir;
    PlayerFixture f(3);
    // The chosen name has a dot inside its stem. The frame number must go before the last
    // extension, giving walk.cycle0000.bmp; splitting at the first dot would lose ".cycle".
    f.dialogs.paths = {dir / "walk.cycle.bmp"};
    EXPECT_TRUE(f.view->OnCommand(ID_FILE_EXPORT_BMP));
    for (const char* name : {"walk.cycle0000.bmp", "walk.cycle0001.bmp", "walk.cycle0002.bmp"}) {
        EXPECT_TRUE(fs::exists(dir / name)) << name;
    }
    // Three frames end at number 0002, so a file 0003 would mean one frame too many.
    EXPECT_FALSE(fs::exists(dir / "walk.cycle0003.bmp"));
    ASSERT_EQ(f.dialogs.fileDialogs.size(), 1u);
    const FileDialogOptions& options = f.dialogs.fileDialogs[0];
    EXPECT_EQ(options.kind, FileDialogKind::Save);
    EXPECT_EQ(options.strDefExt, "bmp");
    EXPECT_EQ(options.strFilter, "BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*||");
    EXPECT_TRUE(options.bOverwritePrompt);
    EXPECT_TRUE(f.prompts.messages.empty());
}

// The proposed name depends on the document's path: none gives Untitled.gif, walk.klv gives
// walk.gif in the same folder, and walk.gif is proposed as it is.
TEST(ExportGif, ASaveDialogProposesTheNameThenTheOptionsAreAsked) {
    ScratchFolder dir;
    struct Case {
        std::string strDocPath;
        std::string strProposed;
    };
    const std::string strKlv = dir / "walk.klv", strGif = dir / "walk.gif";
    for (const Case& c : {Case{"", "Untitled.gif"}, Case{strKlv, strGif}, Case{strGif, strGif}}) {
        // A new fixture for each row, because the view remembers GIF options and the dialogs keep
        // a record; both would carry over into the next row.
        PlayerFixture f(3);
        f.doc.SetPathName(c.strDocPath);
        // Differs from the proposals on purpose: the file must appear under the name chosen, not
        // under the one proposed.
        f.dialogs.paths = {dir / "anim.gif"};
        EXPECT_TRUE(f.view->OnCommand(ID_FILE_EXPORT_GIF));
        ASSERT_EQ(f.dialogs.fileDialogs.size(), 1u);
        const FileDialogOptions& d = f.dialogs.fileDialogs[0];
        EXPECT_EQ(d.kind, FileDialogKind::Save);
        EXPECT_TRUE(d.bOverwritePrompt);
        EXPECT_EQ(d.strDefExt, "gif");
        EXPECT_EQ(d.strFileName, c.strProposed);
        // Optimised unless the user (or the remembered choice) says otherwise.
        ASSERT_EQ(f.dialogs.gifOptionsShown.size(), 1u);
        EXPECT_EQ(f.dialogs.gifOptionsShown[0].optimize, GifOptimize::Yes);
        EXPECT_EQ(f.dialogs.gifOptionsShown[0].nPlays, 0);
        EXPECT_TRUE(fs::exists(dir / "anim.gif"));
        // Exporting is not saving and not editing, so the modified flag stays clear.
        EXPECT_FALSE(f.doc.IsModified());
    }
}

TEST(ExportGif, TheChosenOptionsMakeTheFileAndCancelWritesNothing) {
    ScratchFolder dir;
    GifExportOptions once;
    once.nPlays = 1;
    for (const GifExportOptions& o : {once, GifExportOptions{3, GifOptimize::Yes}}) {
        PlayerFixture f(3);
        f.dialogs.paths = {dir / "chosen.gif"};
        f.dialogs.gifOptionsAnswer = o;
        f.view->OnCommand(ID_FILE_EXPORT_GIF);
        // The same document is written directly with the same options, and the two files are
        // compared byte for byte. If the command dropped or altered an option on its way from the
        // dialog to the encoder, such as 3 plays, the files could differ.
        f.doc.ExportGif(dir / "direct.gif", o);
        std::ifstream a(dir / "chosen.gif", std::ios::binary),
            b(dir / "direct.gif", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}),
                  std::string(std::istreambuf_iterator<char>(b), {}));
    }
    // Both files are removed so that the empty folder at the end speaks for the cancelled export
    // alone.
    fs::remove(dir / "chosen.gif");
    fs::remove(dir / "direct.gif");
    PlayerFixture f(2);
    f.dialogs.paths = {dir / "never.gif"};
    // Cancels in the options dialog, after a file name was already chosen. No progress dialog may
    // open then, and no file may be created.
    f.dialogs.bGifOptionsCancel = true;
    f.view->OnCommand(ID_FILE_EXPORT_GIF);
    EXPECT_TRUE(f.dialogs.progressCaptions.empty());
    EXPECT_TRUE(fs::is_empty(dir.Path()));
}

TEST(Exports, AFailureNamesTheFile) {
    ScratchFolder dir;
    for (const UINT nID : {ID_FILE_EXPORT_GIF, ID_FILE_EXPORT_BMP}) {
        PlayerFixture f(2);
        // The parent folder does not exist, so no output file can be created in it. The message is
        // searched for the folder and not for out.gif, because the BMP export puts numbers into
        // its file names.
        const std::string strPath = dir / "no-such-folder/out.gif";
        f.dialogs.paths = {strPath};
        f.view->OnCommand(nID);
        ASSERT_EQ(f.prompts.messages.size(), 1u) << nID;
        EXPECT_NE(f.prompts.messages[0].find("no-such-folder"), std::string::npos)
            << f.prompts.messages[0];
    }
}

// Every export tells its progress while it encodes, and a Cancel stops it there, not after the
// whole encoding.
TEST(Exports, EachTellsItsProgressAndStopsAtTheFirstCancel) {
    const std::pair<UINT, const char*> exports[] = {
        {ID_FILE_EXPORT_GIF, "a.gif"},  {ID_FILE_EXPORT_BMP, "a.bmp"},
        {ID_FILE_EXPORT_PNG, "a.png"},  {ID_FILE_EXPORT_SHEET, "s.png"},
        {ID_FILE_EXPORT_XBM, "a.xbm"},  {ID_FILE_EXPORT_C, "a.h"},
    };
    for (const auto& [nID, pszName] : exports) {
        for (const bool bCancel : {false, true}) {
            // A fresh folder for each run, so that its being empty or not tells about this export
            // alone.
            ScratchFolder dir;
            PlayerFixture f(3);
            f.dialogs.paths = {dir / pszName};
            f.dialogs.bCancel = bCancel;
            f.view->OnCommand(nID);
            // Must hold before the steps are read: back() on an empty vector is undefined.
            ASSERT_FALSE(f.dialogs.steps.empty()) << nID;
            if (bCancel) {
                // The fake cancels at the first progress step, so a second recorded step would
                // mean that the encoder went on after the answer.
                EXPECT_EQ(f.dialogs.steps.size(), 1u) << nID;
                EXPECT_TRUE(fs::is_empty(dir.Path())) << nID;
            } else {
                // The last step must reach its total, so a finished export does not leave the
                // progress bar short of its end.
                EXPECT_EQ(f.dialogs.steps.back().first, f.dialogs.steps.back().second) << nID;
                EXPECT_FALSE(fs::is_empty(dir.Path())) << nID;
            }
        }
    }
}

// Once its files are in place, each export says in the message pane what it wrote: the file
// or the ends of the series, the frames and the size of all it wrote. A Cancel or a failure
// says nothing there.
TEST(Exports, EachSaysWhatItWroteOnceItIsInPlace) {
    // pszFiles is the part of the message that differs: the single name, the two names of the
    // sheet, or the number and ends of a series.
    const struct {
        UINT nID;
        const char* pszName;
        const char* pszFiles;
    } exports[] = {
        {ID_FILE_EXPORT_GIF, "a.gif", "a.gif"},
        {ID_FILE_EXPORT_BMP, "a.bmp", "3 files, a0000.bmp to a0002.bmp"},
        {ID_FILE_EXPORT_PNG, "a.png", "3 files, a0000.png to a0002.png"},
        {ID_FILE_EXPORT_SHEET, "s.png", "s.png and s.json"},
        {ID_FILE_EXPORT_XBM, "a.xbm", "a.xbm"},
        {ID_FILE_EXPORT_C, "a.h", "a.h"},
    };
    for (const auto& e : exports) {
        ScratchFolder dir;
        PlayerFixture f(3);
        f.dialogs.paths = {dir / e.pszName};
        f.view->OnCommand(e.nID);
        // Adds up what is really on disk, so for the sheet both the PNG and the JSON count. This
        // has to come before the cancelled and failed runs, and the folder must hold nothing but
        // this export's files.
        std::uintmax_t nBytes = 0;
        for (const auto& entry : fs::directory_iterator(dir.Path()))
            nBytes += entry.file_size();
        // The whole list is compared, so a second message, or one flashed before the files were in
        // place and then repeated, fails too.
        EXPECT_EQ(f.frameWnd.flashed, std::vector<std::string>{std::string("Exported ") +
                                                               e.pszFiles + ": 3 frames, " +
                                                               FormatFileSize(nBytes)});

        PlayerFixture cancelled(3);
        cancelled.dialogs.paths = {dir / e.pszName};
        cancelled.dialogs.bCancel = true;
        cancelled.view->OnCommand(e.nID);
        PlayerFixture failed(3);
        failed.dialogs.paths = {dir / ("no-such-folder/" + std::string(e.pszName))};
        failed.view->OnCommand(e.nID);
        EXPECT_TRUE(cancelled.frameWnd.flashed.empty()) << e.pszName;
        EXPECT_TRUE(failed.frameWnd.flashed.empty()) << e.pszName;
    }
}

TEST(Exports, CancelWritesNothing) {
    ScratchFolder dir;
    for (const UINT nID : {ID_FILE_EXPORT_GIF, ID_FILE_EXPORT_BMP}) {
        PlayerFixture f(2);
        // Cancel in the save dialog itself, before any encoding; the tests with bCancel stop at
        // the progress dialog instead.
        f.dialogs.paths = {std::nullopt};
        f.view->OnCommand(nID);
        EXPECT_TRUE(fs::is_empty(dir.Path()));
        EXPECT_TRUE(f.prompts.messages.empty());
    }
}

}  // namespace

namespace {

TEST(Exports, ACancelledExportLeavesNoFileAndTheOldOneAsItWas) {
    ScratchFolder dir;
    const std::string strOld = dir / "anim.gif";
    std::ofstream(strOld) << "previous";
    for (const UINT nID : {ID_FILE_EXPORT_GIF, ID_FILE_EXPORT_BMP}) {
        PlayerFixture f(3);
        // The GIF aims at a file that exists, the BMP series at names that do not, so one folder
        // shows both that old content is kept and that nothing new is left.
        f.dialogs.paths = {nID == ID_FILE_EXPORT_GIF ? strOld : (dir / "walk.bmp").string()};
        f.dialogs.bCancel = true;
        f.view->OnCommand(nID);
        // The progress dialog did open, which proves that the Cancel struck during the export and
        // not before it.
        EXPECT_EQ(f.dialogs.progressCaptions.size(), 1u);
        EXPECT_TRUE(f.prompts.messages.empty());
    }
    // Only the old file, untouched: no series, no temporary file.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"anim.gif"});
    std::ifstream in(strOld);
    std::string strContent;
    std::getline(in, strContent);
    EXPECT_EQ(strContent, "previous");
}

TEST(Exports, LeaveNoTemporaryFileBehind) {
    ScratchFolder dir;
    PlayerFixture f(2);
    // The paths are used up in order: the first command takes a.gif, the second b.bmp.
    f.dialogs.paths = {dir / "a.gif", dir / "b.bmp"};
    f.view->OnCommand(ID_FILE_EXPORT_GIF);
    f.view->OnCommand(ID_FILE_EXPORT_BMP);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives its entries in no defined order, so they are sorted before the
    // comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.gif", "b0000.bmp", "b0001.bmp"}));
}

TEST(Imports, ACancelledImportLeavesTheAnimationAndHistoryAsTheyWere) {
    ScratchFolder dir;
    for (const bool bGif : {true, false}) {
        const std::string strPath = dir / (bGif ? "four.gif" : "four.klv");
        WriteAnimation(strPath, 4, CSize(160, 120), bGif);
        PlayerFixture f(5);
        PrepareFiveFrames(f);
        f.dialogs.paths = {strPath};
        // The file is valid and the frame size matches, so the Cancel at the progress dialog is
        // the one reason why no frame arrives.
        f.dialogs.bCancel = true;
        f.view->OnCommand(bGif ? ID_FILE_IMPORT_GIF : ID_FILE_IMPORT_KLV);
        EXPECT_EQ(f.doc.GetFrameCount(), 5);
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_TRUE(f.view->m_bCanUndo);
        EXPECT_EQ(f.dialogs.progressCaptions.size(), 1u);
        EXPECT_TRUE(f.prompts.messages.empty());
    }
}

TEST(Imports, AnImportBeyondTheMemoryBudgetTakesNothing) {
    ScratchFolder dir;
    const std::string strPath = dir / "four.klv";
    WriteAnimation(strPath, 4, CSize(160, 120), false);
    PlayerFixture f(5);
    // The budget is global state. It is put back right after the command and before the checks, so
    // that a failed assertion cannot leave later tests with the small one. Room for 6 frames is
    // enough for the file's 4 but not for 5 + 4 = 9.
    const std::uint64_t nOld = GetMemoryBudget();
    // Room for the four frames alone, not for nine.
    SetMemoryBudget(GetAnimationMemoryNeed(6, CSize(160, 120)));
    f.dialogs.paths = {strPath};
    f.view->OnCommand(ID_FILE_IMPORT_KLV);
    SetMemoryBudget(nOld);
    EXPECT_EQ(f.doc.GetFrameCount(), 5);
    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_NE(f.prompts.messages[0].find("four.klv"), std::string::npos);
}

TEST(ImportAnimation, AFileWithoutFramesSaysSo) {
    ScratchFolder dir;
    const std::string strPath = dir / "empty.klv";
    {
        // Saves a valid file with one frame first, so that the bytes around the count are what the
        // program itself writes.
        CKalvettoDoc empty;
        empty.AddFrame();
        SaveDocumentFile(empty, strPath);
    }
    // A version-001 header that counts 0 frames: the count is the word after the magic.
    std::string bytes;
    {
        std::ifstream in(strPath, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The magic is 11 characters long, so adding 11 to its position gives the first byte of the
    // count. The assertion makes sure that both of its bytes lie inside the file before they are
    // changed.
    const std::size_t nCount = bytes.find("KALVETTO001") + 11;
    ASSERT_LT(nCount + 1, bytes.size());
    // Both bytes become 0, so the result is the same in either byte order.
    bytes[nCount] = 0;
    bytes[nCount + 1] = 0;
    bytes.resize(nCount + 8);  // the header only
    std::ofstream(strPath, std::ios::binary | std::ios::trunc) << bytes;

    PlayerFixture f(2);
    f.dialogs.paths = {strPath};
    f.view->OnCommand(ID_FILE_IMPORT_KLV);
    EXPECT_EQ(f.doc.GetFrameCount(), 2);
    ASSERT_EQ(f.prompts.messages.size(), 1u) << "silent";
    EXPECT_NE(f.prompts.messages[0].find("empty.klv"), std::string::npos);
}

}  // namespace

// Each exchange names the folder its dialog starts in, so that the shell remembers exports and
// imports apart.
TEST(FileExchangeFolders, ExportsAndImportsNameTheirOwnFolder) {
    struct Case {
        UINT nID;
        FileFolder folder;
    };
    const Case cases[] = {{ID_FILE_EXPORT_GIF, FileFolder::Export},
                          {ID_FILE_EXPORT_BMP, FileFolder::Export},
                          {ID_FILE_IMPORT_GIF, FileFolder::Import},
                          {ID_FILE_IMPORT_KLV, FileFolder::Import}};
    for (const Case& c : cases) {
        // A new fixture for each command, so that entry 0 of the recorded dialogs belongs to it.
        // The folder is part of the options, so it can be checked even though the dialog is
        // cancelled.
        PlayerFixture f;
        f.view->OnCommand(c.nID);  // cancelled: no path scripted
        ASSERT_EQ(f.dialogs.fileDialogs.size(), 1u) << c.nID;
        EXPECT_EQ(f.dialogs.fileDialogs[0].folder, c.folder) << c.nID;
    }
}

// A GIF of another frame size is cropped or padded at the top-left corner: the user is told
// before anything changes, and Cancel leaves the animation as it was.
TEST(ImportGifOfAnotherSize, AsksFirstAndCancelChangesNothing) {
    // The fixture starts with one frame and the GIF has two, so 3 frames mean that the import went
    // through and 1 that it did not.
    struct Case {
        const char* name;
        CSize sizeGif;
        std::optional<PromptAnswer> answer;  // nothing: no question expected
        int nFramesAfter;
    };
    const Case cases[] = {
        {"same size: no question", CSize(160, 120), std::nullopt, 3},
        {"larger, OK: cropped", CSize(240, 160), PromptAnswer::Ok, 3},
        {"larger, Cancel: nothing", CSize(240, 160), PromptAnswer::Cancel, 1},
        {"smaller, OK: padded", CSize(40, 30), PromptAnswer::Ok, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder dir;
        const std::string path = dir / "in.gif";
        WriteAnimation(path, 2, c.sizeGif, true);
        PlayerFixture f;
        // An answer is scripted just where a question is expected; in the first row the list of
        // questions must stay empty.
        if (c.answer)
            f.prompts.answers.push_back(*c.answer);
        f.dialogs.paths.push_back(path);
        f.view->OnCommand(ID_FILE_IMPORT_GIF);
        if (c.answer) {
            ASSERT_EQ(f.prompts.asked.size(), 1u);
            EXPECT_EQ(f.prompts.asked[0],
                      "Import GIF: The GIF's frames are " + std::to_string(c.sizeGif.cx) +
                          " \u00d7 " + std::to_string(c.sizeGif.cy) +
                          ", the animation's 160 \u00d7 120: they will be cropped or padded at "
                          "the top-left corner.");
        } else {
            EXPECT_TRUE(f.prompts.asked.empty());
        }
        EXPECT_EQ(f.doc.GetFrameCount(), c.nFramesAfter);
        // The animation keeps its own frame size whether the GIF is larger, smaller or refused.
        EXPECT_EQ(f.doc.GetFrameSize(), CSize(160, 120));
        EXPECT_EQ(f.doc.IsModified(), c.nFramesAfter > 1);
        // The import goes in before frame 0, so the GIF's frame 1 ends up at index 1.
        if (c.nFramesAfter > 1) {
            // Frame 1 of the GIF has its dot at (1, 1), kept at the top-left corner.
            EXPECT_TRUE(IsBlack(f.doc, 1, 1, 1));
        }
        EXPECT_TRUE(f.prompts.messages.empty());
    }
}

namespace {

// Reads the bytes unchanged; a file that cannot be opened gives an empty string.
std::string ReadAll(const std::string& strPath) {
    std::ifstream in(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A Cancel over an earlier series leaves it byte for byte; a completed export replaces it.
TEST(ExportBmp, ACancelLeavesTheEarlierSeriesAndACompletedExportReplacesIt) {
    ScratchFolder dir;
    const std::vector<std::string> names = {"walk0000.bmp", "walk0001.bmp", "walk0002.bmp"};
    for (const auto& name : names) {
        std::ofstream(dir / name) << "earlier " << name;
    }
    // The Cancel has to run first, since the completed export overwrites the earlier content that
    // the Cancel must preserve.
    for (const bool bCancel : {true, false}) {
        PlayerFixture f(3);
        f.dialogs.paths = {dir / "walk.bmp"};
        f.dialogs.bCancel = bCancel;
        f.view->OnCommand(ID_FILE_EXPORT_BMP);
        EXPECT_TRUE(f.prompts.messages.empty());
        for (const auto& name : names) {
            const std::string strContent = ReadAll(dir / name);
            if (bCancel) {
                EXPECT_EQ(strContent, "earlier " + name);
            } else {
                // A BMP file begins with the letters BM, which the earlier text does not.
                EXPECT_EQ(strContent.substr(0, 2), "BM") << name;
            }
        }
        // Still three entries after either run, so no staged file stays behind next to the series.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 3);
    }
}

// Every file of a series is staged before the first is committed, yet a series longer than the
// descriptors a process may hold is written: a staged file keeps none open.
TEST(ExportBmp, ASeriesLongerThanTheDescriptorLimitIsWritten) {
    ScratchFolder dir;
    rlimit old{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &old), 0);
    rlimit small = old;
    // Lowers the soft limit to 128 at most and leaves the hard limit, so the old value can be set
    // again without privileges. With 300 frames, one open descriptor per staged file would run out
    // before the series is complete.
    small.rlim_cur = std::min<rlim_t>(old.rlim_cur, 128);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &small), 0);
    // Frames of 9 x 5 pixels keep 300 files small and quick to write.
    PlayerFixture f(300, CSize(9, 5));
    f.dialogs.paths = {dir / "long.bmp"};
    f.view->OnCommand(ID_FILE_EXPORT_BMP);
    ::setrlimit(RLIMIT_NOFILE, &old);
    EXPECT_TRUE(f.prompts.messages.empty()) << f.prompts.messages[0];
    EXPECT_TRUE(fs::exists(dir / "long0299.bmp"));
    // Numbers 0000 to 0299 make 300 files; a larger count would reveal staged files left over.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 300);
}

}  // namespace

namespace {

// Tests the helper IsBlack itself. EXPECT_NONFATAL_FAILURE passes when its statement records one
// non-fatal failure with the given text, so both bounds checks must report and return. Column 8 of
// a frame 8 pixels wide is the first one outside.
TEST(FileExchangeFixtures, AMissingFrameFailsTheTestInsteadOfCrashingIt) {
    CKalvettoDoc doc;
    doc.SetFrameSize(CSize(8, 8));
    doc.AddFrame();
    EXPECT_NONFATAL_FAILURE(IsBlack(doc, 5, 0, 0), "in frame 5 of 1");
    EXPECT_NONFATAL_FAILURE(IsBlack(doc, 0, 8, 0), "no pixel (8, 0)");
}

}  // namespace

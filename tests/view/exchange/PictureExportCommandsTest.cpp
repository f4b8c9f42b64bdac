// File > Export of 1-bit pictures through the view: the save dialog each asks with, the files
// it writes, the progress dialog, and a failure or a Cancel that leaves nothing behind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "view/PlayerViewFakes.h"
#include "view/CommandIds.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

using testsupport::ScratchFolder;

// One row for each export command, used by both the successful runs and the cancelled or failed
// ones.
struct Case {
    UINT nID;
    const char* pszName;  // chosen in the dialog
    // Listed in the order that dir.Names() returns them, hence sheet.json before sheet.png. The
    // first entry is also the file that gets earlier content in the test of Cancel and failure.
    std::vector<std::string> files;
    const char* pszDefExt;
    const char* pszFilter;
    const char* pszCaption;
};

const Case kCases[] = {
    {ID_FILE_EXPORT_PNG, "walk.png", {"walk0000.png", "walk0001.png", "walk0002.png"}, "png",
     "PNG Files (*.png)|*.png|All Files (*.*)|*.*||", "Export PNG series"},
    {ID_FILE_EXPORT_SHEET, "sheet.png", {"sheet.json", "sheet.png"}, "png",
     "PNG Files (*.png)|*.png|All Files (*.*)|*.*||", "Export sprite sheet"},
    {ID_FILE_EXPORT_XBM, "walk.xbm", {"walk.xbm"}, "xbm",
     "XBM Files (*.xbm)|*.xbm|All Files (*.*)|*.*||", "Export XBM"},
    {ID_FILE_EXPORT_C, "walk.h", {"walk.h"}, "h",
     "C Header Files (*.h)|*.h|All Files (*.*)|*.*||", "Export C array"},
};

TEST(PictureExports, EachAsksForANameAndWritesItsFilesUnderProgress) {
    for (const Case& c : kCases) {
        ScratchFolder dir;
        PlayerFixture f(3, CSize(20, 10));
        f.dialogs.paths = {dir / c.pszName};
        EXPECT_TRUE(f.view->OnCommand(c.nID));
        // Compares the complete folder, so a missing file and a leftover temporary one both fail.
        EXPECT_EQ(dir.Names(), c.files) << c.pszName;
        ASSERT_EQ(f.dialogs.fileDialogs.size(), 1u);
        const FileDialogOptions& options = f.dialogs.fileDialogs[0];
        EXPECT_EQ(options.kind, FileDialogKind::Save);
        EXPECT_EQ(options.strDefExt, c.pszDefExt);
        EXPECT_EQ(options.strFilter, c.pszFilter);
        EXPECT_TRUE(options.bOverwritePrompt);
        EXPECT_EQ(f.dialogs.progressCaptions, std::vector<std::string>{c.pszCaption});
        EXPECT_TRUE(f.prompts.messages.empty()) << f.prompts.messages[0];
        EXPECT_FALSE(f.doc.IsModified());

        // The menu item must be handled by the update routine as well as by the command.
        CCmdUI ui;
        EXPECT_TRUE(f.view->OnUpdateCommand(c.nID, ui));
    }
}

TEST(PictureExports, ACancelOrAFailureLeavesTheFolderAsItWas) {
    for (const Case& c : kCases) {
        ScratchFolder dir;
        // Puts an older file where the export would write, so that keeping the folder as it was
        // covers the content and not just the names.
        std::ofstream(dir / c.files[0]) << "previous";
        const std::vector<std::string> before = dir.Names();

        PlayerFixture cancelled(3, CSize(20, 10));
        cancelled.dialogs.paths = {dir / c.pszName};
        cancelled.dialogs.bCancel = true;
        cancelled.view->OnCommand(c.nID);
        EXPECT_TRUE(cancelled.prompts.messages.empty()) << c.pszName;
        EXPECT_EQ(dir.Names(), before) << c.pszName;

        PlayerFixture failed(3, CSize(20, 10));
        failed.dialogs.paths = {dir / ("no-such-folder/" + std::string(c.pszName))};
        failed.view->OnCommand(c.nID);
        ASSERT_EQ(failed.prompts.messages.size(), 1u) << c.pszName;
        // The message names the first file that could not be written.
        const std::string strFirst = c.nID == ID_FILE_EXPORT_SHEET ? c.pszName : c.files[0];
        EXPECT_NE(failed.prompts.messages[0].find("no-such-folder/" + strFirst),
                  std::string::npos)
            << failed.prompts.messages[0];
        EXPECT_EQ(dir.Names(), before) << c.pszName;
        // Read after both the cancelled and the failed run, so neither may have touched the older
        // file.
        std::ifstream in(dir / c.files[0]);
        std::string strContent;
        std::getline(in, strContent);
        EXPECT_EQ(strContent, "previous") << c.pszName;

        // Here the save dialog itself is dismissed, so no progress dialog may appear.
        PlayerFixture dismissed(3);
        dismissed.dialogs.paths = {std::nullopt};
        dismissed.view->OnCommand(c.nID);
        EXPECT_TRUE(dismissed.dialogs.progressCaptions.empty());
    }
}

TEST(PictureExports, TheSheetAsksForItsColumnsAndTheCArrayForItsLayout) {
    ScratchFolder dir;
    PlayerFixture f(5, CSize(20, 10));
    f.dialogs.answers = {std::nullopt, 5};  // Cancel, then 5 columns
    // The first command is cancelled at the columns and takes no path, so this one is still there
    // for the second.
    f.dialogs.paths = {dir / "sheet.png"};
    f.view->OnCommand(ID_FILE_EXPORT_SHEET);
    EXPECT_TRUE(f.dialogs.fileDialogs.empty());  // Cancel asks for no name
    f.view->OnCommand(ID_FILE_EXPORT_SHEET);
    EXPECT_EQ(f.dialogs.sheetPresets,
              (std::vector<std::pair<int, int>>{{3, 5}, {3, 5}}));  // ceil(sqrt(5)) of 5
    std::ifstream json(dir / "sheet.json");
    const std::string strJson{std::istreambuf_iterator<char>(json), {}};
    // Five columns of 20 pixels give a width of 100, and five frames fit in one row of 10.
    EXPECT_NE(strJson.find("\"size\": { \"w\": 100, \"h\": 10 }"), std::string::npos) << strJson;
    // A padding chosen goes between the cells and around them, and is offered again.
    f.dialogs.answers = {5};
    // Five cells have six gaps, so the width is 5 * 20 + 6 * 2 = 112; one row has two, so the
    // height is 10 + 2 * 2 = 14.
    f.dialogs.sheetPaddingAnswer = 2;
    f.dialogs.paths = {dir / "padded.png"};
    f.view->OnCommand(ID_FILE_EXPORT_SHEET);
    f.dialogs.answers = {std::nullopt};
    f.view->OnCommand(ID_FILE_EXPORT_SHEET);
    // The paddings offered by the four dialogs so far. The third still offers 0 and is answered
    // with 2, which the fourth then offers.
    EXPECT_EQ(f.dialogs.sheetPaddings, (std::vector<int>{0, 0, 0, 2}));
    std::ifstream padded(dir / "padded.json");
    const std::string strPadded{std::istreambuf_iterator<char>(padded), {}};
    EXPECT_NE(strPadded.find("\"size\": { \"w\": 112, \"h\": 14 }"), std::string::npos)
        << strPadded;

    const CArrayOptions pages{CArrayLayout::Pages, CArraySetBits::White};
    f.dialogs.cArrayAnswers = {std::nullopt, pages};
    // The first C export is cancelled at its options and uses no path, so the second one writes
    // a.h.
    f.dialogs.paths = {dir / "a.h", dir / "b.h"};
    f.view->OnCommand(ID_FILE_EXPORT_C);
    EXPECT_FALSE(fs::exists(dir / "a.h"));
    f.view->OnCommand(ID_FILE_EXPORT_C);
    std::ifstream in(dir / "a.h");
    const std::string strHeader{std::istreambuf_iterator<char>(in), {}};
    EXPECT_NE(strHeader.find("a set bit white"), std::string::npos);
    EXPECT_NE(strHeader.find("Pages of 8 rows"), std::string::npos);
    // The next export offers the options of the last.
    f.view->OnCommand(ID_FILE_EXPORT_C);
    ASSERT_EQ(f.dialogs.cArrayPresets.size(), 3u);
    // The first dialog offers rows, the default. The third must offer both the layout and the
    // meaning of a set bit from the second, which was the last to be accepted.
    EXPECT_EQ(f.dialogs.cArrayPresets[0].layout, CArrayLayout::Rows);
    EXPECT_EQ(f.dialogs.cArrayPresets[2].layout, CArrayLayout::Pages);
    EXPECT_EQ(f.dialogs.cArrayPresets[2].setBits, CArraySetBits::White);
}

// Gives the whole file as text, or an empty string if it cannot be opened, so a missing file does
// not compare equal to "old".
std::string Content(const std::string& strPath) {
    std::ifstream in(strPath);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A series of 3 frames over one of 5: "Export options" tells of the 2 older files, which stay
// unless the user checks the box; with no older files nothing is asked.
TEST(SeriesExports, OverALongerSeriesAskWhetherToRemoveTheOlderFiles) {
    const struct {
        UINT nID;
        const char* pszExt;
    } cases[] = {{ID_FILE_EXPORT_PNG, ".png"}, {ID_FILE_EXPORT_BMP, ".bmp"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszExt);
        const std::string ext = c.pszExt;
        // Writes walk0000 to walk0004, plus a name that continues the pattern but ends in .txt. A
        // removal that matched just the beginning of names would take that one as well.
        const auto older = [&](const ScratchFolder& dir) {
            for (int i = 0; i < 5; ++i)
                std::ofstream(dir / ("walk000" + std::to_string(i) + ext)) << "old";
            std::ofstream(dir / ("walk0005" + ext + ".txt")) << "other";  // not of the series
        };
        ExportOptionChoice remove;
        remove.bRemoveOlder = true;
        const struct {
            const char* name;
            std::optional<ExportOptionChoice> answer;  // nothing: Cancel
            bool bRemoved;
        } answers[] = {{"as offered", ExportOptionChoice{}, false},
                       {"removed", remove, true},
                       {"cancelled", std::nullopt, false}};
        for (const auto& a : answers) {
            SCOPED_TRACE(a.name);
            // Each answer gets its own folder, since a completed export changes the files the next
            // one has to find.
            ScratchFolder dir;
            older(dir);
            PlayerFixture f(3, CSize(20, 10));
            f.dialogs.paths = {dir / ("walk" + ext)};
            f.dialogs.exportOptionAnswers = {a.answer};
            f.view->OnCommand(c.nID);
            ASSERT_EQ(f.dialogs.exportOptionsShown.size(), 1u);
            const ExportOptionChoice& shown = f.dialogs.exportOptionsShown[0];
            // Three frames replace 0000 to 0002, so 0003 and 0004 are the ones that would remain.
            EXPECT_EQ(shown.strOlderFiles, "2 older files walk0003" + ext + " \u2026 walk0004" +
                                               ext + " remain");
            // The box is offered unchecked, so accepting the dialog as it stands deletes nothing.
            EXPECT_FALSE(shown.bRemoveOlder);
            EXPECT_FALSE(shown.bAskBackdrop);
            // The first file keeps its old content exactly when the options were cancelled; both
            // accepted answers replace it.
            EXPECT_EQ(Content(dir / ("walk0000" + ext)) == "old", !a.answer.has_value());
            for (const char* pszOlder : {"walk0003", "walk0004"})
                EXPECT_EQ(fs::exists(dir / (pszOlder + ext)), !a.bRemoved) << pszOlder;
            EXPECT_EQ(Content(dir / ("walk0005" + ext + ".txt")), "other");
            EXPECT_TRUE(f.prompts.messages.empty());
        }
        // An empty folder has no older files, so the options dialog must not open and the three
        // frames are written straight away.
        ScratchFolder fresh;
        PlayerFixture f(3, CSize(20, 10));
        f.dialogs.paths = {fresh / ("walk" + ext)};
        f.view->OnCommand(c.nID);
        EXPECT_TRUE(f.dialogs.exportOptionsShown.empty());
        EXPECT_EQ(fresh.Names().size(), 3u);
    }
}

}  // namespace

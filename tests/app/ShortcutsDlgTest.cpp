// "Keyboard shortcuts...": the rows (every command with its menu path and keys), the filter, the
// refusal of a key another command has, naming it, the restore of the defaults, and the choice
// kept in the settings store for the next run.
#include <gtest/gtest.h>

#include <QKeySequence>
#include <QMainWindow>
#include <QMenuBar>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>

#include "app/CommandActions.h"
#include "app/KeyMap.h"
#include "app/MenuBar.h"
#include "app/ShortcutsDlg.h"

namespace {

struct ShortcutsFixture : ::testing::Test {
    QMainWindow frame;
    CCommandActions actions;
    CMenuBar menus{*frame.menuBar(), actions};
    CKeyMap keys;
    QTemporaryDir folder;
    QSettings settings{folder.filePath("k.ini"), QSettings::IniFormat};
};

TEST_F(ShortcutsFixture, RowsNameEveryCommandWithItsMenuAndKeys) {
    const std::vector<CShortcutRow> rows = ShortcutRows(*frame.menuBar(), keys);
    const auto find = [&](UINT nID) {
        return std::find_if(rows.begin(), rows.end(), [&](const CShortcutRow& r) { return r.nID == nID; });
    };
    ASSERT_NE(find(ID_EDIT_REDO), rows.end());
    EXPECT_EQ(find(ID_EDIT_REDO)->strCommand, "Redo");
    EXPECT_EQ(find(ID_EDIT_REDO)->strMenu, "Edit");
    EXPECT_EQ(find(ID_FILE_EXPORT_GIF)->strMenu, "File > Export");
    EXPECT_EQ(find(ID_APP_EXIT)->strCommand, "Quit");
    // A command with a key and no menu item is listed by its tooltip.
    ASSERT_NE(find(ID_SWAP_COLORS), rows.end());
    EXPECT_EQ(find(ID_SWAP_COLORS)->strMenu, "");
    EXPECT_EQ(find(ID_FILE_MRU_FIRST), rows.end());
    CShortcutsDlg dlg(nullptr, *frame.menuBar(), keys, &settings);
    EXPECT_EQ(dlg.KeysText(ID_EDIT_REDO), "Ctrl+Y, Ctrl+Shift+Z");
    EXPECT_EQ(dlg.KeysText(ID_TOOL_FILLED_ELLIPSE), "F10, Shift+O");
    EXPECT_EQ(dlg.KeysText(ID_OVERLAY_NEXT), "+");
}

TEST_F(ShortcutsFixture, TheFilterKeepsTheMatchingCommands) {
    CShortcutsDlg dlg(nullptr, *frame.menuBar(), keys, &settings);
    const int nAll = dlg.VisibleRows();
    dlg.SetFilter("fit to");
    EXPECT_EQ(dlg.VisibleRows(), 1);
    dlg.SetFilter("ctrl+shift+z");  // keys are matched too
    EXPECT_EQ(dlg.VisibleRows(), 1);
    dlg.SetFilter("");
    EXPECT_EQ(dlg.VisibleRows(), nAll);
}

TEST_F(ShortcutsFixture, AKeyInUseIsRefusedNamingItsCommandAndDefaultsComeBack) {
    CShortcutsDlg dlg(nullptr, *frame.menuBar(), keys, &settings);
    ASSERT_TRUE(dlg.SelectCommand(ID_VIEW_FIT_TO_WINDOW));
    EXPECT_FALSE(dlg.AssignKey(QKeySequence("Ctrl+S")));
    EXPECT_EQ(dlg.Message(), "Ctrl+S is already the key of File > Save.");
    EXPECT_EQ(keys.CommandOf({QChar(), Qt::Key_S, Qt::ControlModifier, 0}), ID_FILE_SAVE);
    // A free key is added beside the command's own; the same key again changes nothing.
    EXPECT_TRUE(dlg.AssignKey(QKeySequence("Ctrl+9")));
    EXPECT_TRUE(dlg.AssignKey(QKeySequence("Ctrl+9")));
    EXPECT_EQ(dlg.KeysText(ID_VIEW_FIT_TO_WINDOW), "Ctrl+0, Ctrl+9");
    // Changing a key: clear, then the new one; the old key is free for another command.
    dlg.ClearKeys();
    EXPECT_EQ(dlg.KeysText(ID_VIEW_FIT_TO_WINDOW), "");
    ASSERT_TRUE(dlg.SelectCommand(ID_VIEW_ZOOM));
    EXPECT_TRUE(dlg.AssignKey(QKeySequence("Ctrl+0")));
    dlg.RestoreDefaults();
    EXPECT_TRUE(keys.IsDefault());
    EXPECT_EQ(dlg.KeysText(ID_VIEW_FIT_TO_WINDOW), "Ctrl+0");
    EXPECT_EQ(dlg.KeysText(ID_VIEW_ZOOM), "");
}

TEST_F(ShortcutsFixture, TheChoiceIsKeptForTheNextRun) {
    {
        CShortcutsDlg dlg(nullptr, *frame.menuBar(), keys, &settings);
        ASSERT_TRUE(dlg.SelectCommand(ID_FRAME_INSERT));
        dlg.ClearKeys();
        ASSERT_TRUE(dlg.AssignKey(QKeySequence("Ctrl+9")));
        ASSERT_TRUE(dlg.SelectCommand(ID_OVERLAY_NEXT));
        dlg.ClearKeys();
    }
    settings.sync();
    QSettings again(folder.filePath("k.ini"), QSettings::IniFormat);
    CKeyMap next;
    next.Load(again);
    EXPECT_EQ(next.CommandOf({QChar(), Qt::Key_9, Qt::ControlModifier, 0}), ID_FRAME_INSERT);
    EXPECT_EQ(next.CommandOf({QChar(), Qt::Key_Insert, Qt::NoModifier, 0}), std::nullopt);
    EXPECT_TRUE(next.KeysOf(ID_OVERLAY_NEXT).empty());
    EXPECT_EQ(next.KeysOf(ID_FILE_SAVE).size(), 1u);  // the others keep theirs
    // Restored, nothing is stored any more.
    next.RestoreDefaults();
    next.Save(again);
    EXPECT_TRUE(again.childGroups().isEmpty() || again.allKeys().isEmpty());
}

}  // namespace

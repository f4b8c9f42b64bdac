// The menu bar: every menu, item text, separator and submenu, and the actions behind them.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>

#include "app/CommandActions.h"
#include "app/MenuBar.h"

namespace {

// One line per item: "-" for a separator, ">Name" for a submenu and its items indented.
QStringList Describe(const QMenu& menu, const QString& indent = QString()) {
    // Walks the actions in menu order and calls itself for each submenu, adding two spaces to the
    // indent per level, so one list comparison checks order, nesting, numbers and texts together.
    QStringList out;
    for (QAction* a : menu.actions()) {
        if (a->isSeparator())
            out << indent + "-";
        else if (a->menu()) {
            // A submenu's line carries no number, only its text; its items follow at once, before
            // the next item of the parent menu.
            out << indent + ">" + a->text();
            out << Describe(*a->menu(), indent + "  ");
        } else {
            // The number comes from the action's data. toUInt gives 0 when no data is set, so an
            // item without one would show as "0 Text" and fail the comparison.
            out << indent + QString::number(a->data().toUInt()) + " " + a->text();
        }
    }
    return out;
}

// gtest builds a new fixture for each test, so recent files set in one test do not reach another.
// The member order matters: menus is constructed from bar and actions, so both must be declared
// before it, and they are destroyed after it.
class MenuBarTest : public ::testing::Test {
  protected:
    QMenuBar bar;
    CCommandActions actions;
    CMenuBar menus{bar, actions};

    // The index counts from 0 at the left of the bar, so 0 is File and 4 is Help. The callers
    // dereference the result, so each entry asked for must own a menu.
    QMenu* Menu(int i) { return bar.actions().at(i)->menu(); }
};

TEST_F(MenuBarTest, HasTheFiveMenusInOrder) {
    QStringList titles;
    for (QAction* a : bar.actions())
        titles << a->text();
    // The ampersand is part of the text and marks the mnemonic letter; only the first two titles
    // have one.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "Frame", "View", "Help"}));
}

TEST_F(MenuBarTest, EveryItemTextIsExact) {
    // The tab splits an item's name from the shortcut shown at its right. Both parts are compared,
    // as are spaces beside the tab, such as the one in "Redo\t Ctrl+Y".
    const QStringList file{"57600 New\tCtrl+N",
                           "57601 Open...\tCtrl+O",
                           "57603 Save\tCtrl+S",
                           "57604 Save as...",
                           "-",
                           ">Import",
                           "  32823 klv",
                           "  148 gif",
                           "  32950 Import image sequence...",
                          "  32951 Video...",
                           ">Export",
                           "  32771 Animated GIF",
                           "  32810 BMP",
                           "  32901 PNG series",
                           "  32902 Sprite sheet",
                           "  32903 XBM",
                           "  32904 C array",
                           "33170 Reference picture...",
                           "-",
                           "57616 Recent file",
                           "-",
                           "57665 &Quit"};
    EXPECT_EQ(Describe(*Menu(0)), file);
    const QStringList edit{"57643 Undo\tCtrl+Z", "57644 Redo\t Ctrl+Y", "-",
                           "57635 Cut\tCtrl+X",  "57634 Copy\tCtrl+C",  "57637 Paste\tCtrl+V",
                           "32824 Insert bitmap"};
    EXPECT_EQ(Describe(*Menu(1)), edit);
    const QStringList frame{
        "32772 Previous Frame \tLeft", "32773 Next Frame\tRight",   "-",
        "32775 Insert frame\tInser",   "32774 Delete frame\tSuppr", "32776 Clear frame\tFin",
        "32870 Duplicate\tCtrl+D",    "-",
        "33110 Step back\t,",          "33111 Step forward\t.",
        "33112 First frame\tCtrl+Home", "33113 Last frame\tCtrl+End", "-",
        "33140 Edit backdrop",          "33141 Merge backdrop into frames",
        "33142 Lift backdrop from frames"};
    EXPECT_EQ(Describe(*Menu(2)), frame);
    const QStringList view{"59392 Toolbar",      "32777 Toolbox",
                           "59393 Status bar",   "61209 Navigator",
                           "61210 Fill Style",   "61212 Selection options",
                           "61211 Play options", "61240 Timeline",
                           "-",
                           "32778 Zoom...",      "32779 Animation properties...",
                           "32780 Preview...",
                           "-",
                           "33100 Play in canvas\tEnter",
                           "33101 Play the segment only",
                           "33103 Zoom in\tCtrl+=",
                           "33104 Zoom out\tCtrl+-",
                           "33105 Fit to window\tCtrl+0",
                           "-",
                           "33171 Show reference\tCtrl+R",
                           "33175 Onion skin options..."};
    EXPECT_EQ(Describe(*Menu(3)), view);
    EXPECT_EQ(Describe(*Menu(4)),
              (QStringList{"57664 About...", "33130 Keyboard shortcuts..."}));
}

TEST_F(MenuBarTest, ItemAndButtonOfOneIdAreOneAction) {
    // Compares pointers, not texts: a change to the action's enabled state then shows wherever
    // that action is used.
    QAction* undo = Menu(1)->actions().at(0);
    EXPECT_EQ(undo, actions.Action(57643));
}

TEST_F(MenuBarTest, RecentFilesReplaceThePlaceholderAndGoBack) {
    // Where the placeholder stands, after the import and export submenus' items.
    const qsizetype at = Describe(*Menu(0)).indexOf("57616 Recent file");
    // indexOf gives -1 for a missing text; stopping here keeps the lookups below from working with
    // a bad position.
    ASSERT_GT(at, 0);
    // Numbers run on from the placeholder's, so the third path gets 57616 + 2 = 57618, while the
    // shown digit counts from 1. Taking five lines also proves that the separator and Quit follow
    // directly.
    menus.SetRecentFiles({"/a/one.klv", "/b/two.klv", "/c/three.klv"});
    QStringList shown = Describe(*Menu(0)).mid(at, 5);
    EXPECT_EQ(shown, (QStringList{"57616 &1 /a/one.klv", "57617 &2 /b/two.klv",
                                  "57618 &3 /c/three.klv", "-", "57665 &Quit"}));
    // A shorter list must remove the surplus entries: the separator now comes right after the
    // single path.
    menus.SetRecentFiles({"/d/four.klv"});
    EXPECT_EQ(Describe(*Menu(0)).mid(at, 3),
              (QStringList{"57616 &1 /d/four.klv", "-", "57665 &Quit"}));
    // The home folder is shortened to "~", and the ampersand of the file name is doubled because
    // Qt would take a single one as a mnemonic mark.
    menus.SetRecentFiles({QDir::homePath() + "/films/R&D.klv"});
    EXPECT_EQ(Describe(*Menu(0)).at(at), "57616 &1 ~/films/R&&D.klv");
    // An empty list brings the placeholder back, disabled, under the number the first recent file
    // had.
    menus.SetRecentFiles({});
    EXPECT_EQ(Describe(*Menu(0)).at(at), "57616 Recent file");
    EXPECT_FALSE(actions.Action(57616)->isEnabled());
}

}  // namespace

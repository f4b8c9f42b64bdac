/*
 * Builds the menus from a flat table and keeps the recent-file entries of the File menu up to
 * date. The constructor walks the table once, taking each item's action from CCommandActions by
 * id, and refreshes the action states whenever a top-level menu is about to open. SetRecentFiles
 * may then be called again and again: it removes the extra entries of the previous call before it
 * inserts new ones, using the first recent-file action, which never leaves the menu, as its
 * anchor.
 */
#include "app/MenuBar.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>

#include "app/CommandActions.h"
#include "view/CommandIds.h"

namespace {

// Submenus are written inline between two marker items, which keeps the table flat but allows one
// level of nesting only.
struct MenuItem {
    UINT nID;          // 0: separator; kSubmenu: a submenu made of the next items up to kEnd
    const char* text;  // the item text; "\t" separates the key shown at the right
};
// The markers share the number space of the command ids, so no command in the table may use 0 or
// the two highest unsigned values.
constexpr UINT kSubmenu = ~0u;
constexpr UINT kEnd = ~0u - 1;

// An initializer_list does not own its elements; these live as long as the static kMenus table
// that they are written in.
struct MenuDef {
    const char* title;
    std::initializer_list<MenuItem> items;
};

// The File menu has to stay first, as the constructor keeps the first menu for the recent files.
// The key after a tab is display text: nothing here binds it, so a changed key must be changed
// elsewhere too.
const MenuDef kMenus[] = {
    {"&File",
     {{ID_FILE_NEW, "New\tCtrl+N"},
      {ID_FILE_OPEN, "Open...\tCtrl+O"},
      {ID_FILE_SAVE, "Save\tCtrl+S"},
      {ID_FILE_SAVE_AS, "Save as..."},
      {0, nullptr},
      {kSubmenu, "Import"},
      {ID_FILE_IMPORT_KLV, "klv"},
      {ID_FILE_IMPORT_GIF, "gif"},
      {ID_FILE_IMPORT_IMAGES, "Import image sequence..."},
      {ID_FILE_IMPORT_VIDEO, "Video..."},
      {kEnd, nullptr},
      {kSubmenu, "Export"},
      {ID_FILE_EXPORT_GIF, "Animated GIF"},
      {ID_FILE_EXPORT_BMP, "BMP"},
      {ID_FILE_EXPORT_PNG, "PNG series"},
      {ID_FILE_EXPORT_SHEET, "Sprite sheet"},
      {ID_FILE_EXPORT_XBM, "XBM"},
      {ID_FILE_EXPORT_C, "C array"},
      {kEnd, nullptr},
      {ID_FILE_REFERENCE, "Reference picture..."},
      {0, nullptr},
      {ID_FILE_MRU_FIRST, "Recent file"},
      {0, nullptr},
      {ID_APP_EXIT, "&Quit"}}},
    {"&Edit",
     {{ID_EDIT_UNDO, "Undo\tCtrl+Z"},
      {ID_EDIT_REDO, "Redo\t Ctrl+Y"},
      {0, nullptr},
      {ID_EDIT_CUT, "Cut\tCtrl+X"},
      {ID_EDIT_COPY, "Copy\tCtrl+C"},
      {ID_EDIT_PASTE, "Paste\tCtrl+V"},
      {ID_EDIT_INSERT_BITMAP, "Insert bitmap"}}},
    {"Frame",
     {{ID_FRAME_PREVIOUS, "Previous Frame \tLeft"},
      {ID_FRAME_NEXT, "Next Frame\tRight"},
      {0, nullptr},
      {ID_FRAME_INSERT, "Insert frame\tInser"},
      {ID_FRAME_DELETE, "Delete frame\tSuppr"},
      {ID_FRAME_CLEAR, "Clear frame\tFin"},
      {ID_FRAME_DUPLICATE, "Duplicate\tCtrl+D"},
      {0, nullptr},
      {ID_FRAME_STEP_BACK, "Step back\t,"},
      {ID_FRAME_STEP_FORWARD, "Step forward\t."},
      {ID_FRAME_GO_FIRST, "First frame\tCtrl+Home"},
      {ID_FRAME_GO_LAST, "Last frame\tCtrl+End"},
      {0, nullptr},
      {ID_FRAME_EDIT_BACKDROP, "Edit backdrop"},
      {ID_FRAME_MERGE_BACKDROP, "Merge backdrop into frames"},
      {ID_FRAME_LIFT_BACKDROP, "Lift backdrop from frames"}}},
    {"View",
     {{ID_VIEW_TOOLBAR, "Toolbar"},
      {ID_VIEW_TOOLBOX, "Toolbox"},
      {ID_VIEW_STATUS_BAR, "Status bar"},
      {ID_VIEW_NAVIGATOR, "Navigator"},
      {ID_VIEW_FILL_STYLE, "Fill Style"},
      {ID_VIEW_SELECTION_OPTIONS, "Selection options"},
      {ID_VIEW_PLAY_OPTIONS, "Play options"},
      {ID_VIEW_TIMELINE, "Timeline"},
      {0, nullptr},
      {ID_VIEW_ZOOM, "Zoom..."},
      {ID_VIEW_PROPERTIES, "Animation properties..."},
      {ID_VIEW_PREVIEW, "Preview..."},
      {0, nullptr},
      {ID_VIEW_PLAY_IN_CANVAS, "Play in canvas\tEnter"},
      {ID_VIEW_PLAY_SEGMENT, "Play the segment only"},
      {ID_VIEW_ZOOM_IN, "Zoom in\tCtrl+="},
      {ID_VIEW_ZOOM_OUT, "Zoom out\tCtrl+-"},
      {ID_VIEW_FIT_TO_WINDOW, "Fit to window\tCtrl+0"},
      {0, nullptr},
      {ID_VIEW_SHOW_REFERENCE, "Show reference\tCtrl+R"},
      {ID_VIEW_ONION_OPTIONS, "Onion skin options..."}}},
    {"Help", {{ID_APP_ABOUT, "About..."}, {ID_HELP_SHORTCUTS, "Keyboard shortcuts..."}}},
};

}  // namespace

CMenuBar::CMenuBar(QMenuBar& menuBar, CCommandActions& actions) : m_actions(actions) {
    for (const MenuDef& def : kMenus) {
        QMenu* menu = menuBar.addMenu(QString::fromUtf8(def.title));
        // True for the first table row only; SetRecentFiles needs this pointer, so it must be set
        // before the call at the end.
        if (!m_pFile)
            m_pFile = menu;
        QMenu* target = menu;
        for (const MenuItem& item : def.items) {
            if (item.nID == 0) {
                target->addSeparator();
            } else if (item.nID == kSubmenu) {
                // Added to menu, not to target, so a submenu always hangs directly under its
                // top-level menu, and kEnd can simply return there.
                target = menu->addMenu(QString::fromUtf8(item.text));
            } else if (item.nID == kEnd) {
                target = menu;
            } else {
                QAction* action = actions.Action(item.nID);
                // Sets the text on the shared action itself, not on a copy made for the menu.
                action->setText(QString::fromUtf8(item.text));
                target->addAction(action);
            }
        }
        // Menus show the state of the moment they open.
        QObject::connect(menu, &QMenu::aboutToShow, &actions, [&actions] { actions.UpdateAll(); });
    }
    // Puts the placeholder in its disabled state until a list arrives.
    SetRecentFiles({});
}

// Needs an action for each id from ID_FILE_MRU_FIRST up to that plus the list's size less one.
// With four entries shown before, the loop below takes out the actions at offsets 1 to 3 and
// leaves the first in place.
void CMenuBar::SetRecentFiles(const QStringList& paths) {
    QAction* first = m_actions.Action(ID_FILE_MRU_FIRST);
    // The entries after the first follow it in the File menu, before its separator.
    for (int i = 1; i < m_nRecentShown; ++i)
        m_pFile->removeAction(m_actions.Action(ID_FILE_MRU_FIRST + i));
    if (paths.isEmpty()) {
        first->setText(QStringLiteral("Recent file"));
        first->setEnabled(false);
        // With 0 here the next call has no extra entries to remove.
        m_nRecentShown = 0;
        return;
    }
    // Read after the removal, so that the item following the first entry is the separator and not
    // an old recent file.
    const QList<QAction*> items = m_pFile->actions();
    const qsizetype at = items.indexOf(first);
    // Each further entry is inserted before this same item, which keeps them in order: first,
    // second, third, separator. If nothing follows the first entry, null makes insertAction
    // append.
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    for (int i = 0; i < paths.size(); ++i) {
        QAction* action = m_actions.Action(ID_FILE_MRU_FIRST + i);
        // Files under the home folder are shown the short way; "&" is not a mnemonic here.
        QString shown = QDir::toNativeSeparators(paths[i]);
        // The slash is part of the test so that with the home folder "/home/u" the path
        // "/home/u2/a" is left alone, while "/home/u/a" becomes "~/a".
        const QString home = QDir::homePath();
        if (shown.startsWith(home + QLatin1Char('/')))
            shown = QStringLiteral("~") + shown.mid(home.size());
        shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // The "&" before the number makes it the mnemonic, so the doubling above must be done on
        // the path alone, before the two are joined. The path is filled in last, since a "%1"
        // inside it would otherwise be taken for a place marker.
        action->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
        action->setEnabled(true);
        if (i > 0)
            m_pFile->insertAction(before, action);
    }
    // Counts the first entry too, which is why the removal loop starts at 1.
    m_nRecentShown = static_cast<int>(paths.size());
}

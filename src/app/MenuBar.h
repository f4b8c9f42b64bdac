// The menu bar of the main window, built from the menu table; items are the command actions.
#pragma once

#include <QStringList>

class CCommandActions;
class QMenu;
class QMenuBar;

class CMenuBar {
  public:
    // Fills menuBar; every item is the action of its id, so the item, the button and the key of
    // one id share their enabled and checked state.
    CMenuBar(QMenuBar& menuBar, CCommandActions& actions);

    // Replaces the recent-file placeholder by the entries 57616 onwards, most recent first; an
    // empty list shows the greyed "Recent file".
    void SetRecentFiles(const QStringList& paths);


  private:
    CCommandActions& m_actions;
    QMenu* m_pFile = nullptr;
    int m_nRecentShown = 0;
};

// The accelerator table of the main window. A key of the table is a command wherever the focus is
// inside the main window, also in a bar field: the field never sees it. A key whose command is
// disabled is swallowed and does nothing.
#pragma once

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

#include "view/CommandIds.h"

class CCommandActions;
class CKeyMap;
class QKeyEvent;
class QWidget;

struct AccelEntry {
    // A character entry matches the typed character wherever its key sits; otherwise the key and
    // exactly these modifiers match.
    QChar chCharacter;
    int nKey = 0;
    Qt::KeyboardModifiers modifiers;
    UINT nID = 0;
};

// The accelerator table of the menu resource.
const std::vector<AccelEntry>& AcceleratorTable();
// Keys of our own, each on a key that table leaves free.
const std::vector<AccelEntry>& AddedAcceleratorTable();

// The command of a key press, if entries have one (by default both tables).
std::optional<UINT> FindAccelerator(const QKeyEvent& event);
std::optional<UINT> FindAccelerator(const QKeyEvent& event, const std::vector<AccelEntry>& entries);

class CAcceleratorFilter : public QObject {
    Q_OBJECT
  public:
    // Watches the key presses of the application for the widgets inside mainWindow. Not a Qt
    // child of the window: its owner ends it before the actions it refers to.
    CAcceleratorFilter(QWidget* mainWindow, CCommandActions& actions, const CKeyMap& keys);
    ~CAcceleratorFilter() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_pMainWindow;
    CCommandActions& m_actions;
    const CKeyMap& m_keys;
};

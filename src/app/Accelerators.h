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

const std::vector<AccelEntry>& AcceleratorTable();

// The command of a key press, if the table has one.
std::optional<UINT> FindAccelerator(const QKeyEvent& event);

class CAcceleratorFilter : public QObject {
    Q_OBJECT
  public:
    // Watches the key presses of the application for the widgets inside mainWindow. Not a Qt
    // child of the window: its owner ends it before the actions it refers to.
    CAcceleratorFilter(QWidget* mainWindow, CCommandActions& actions);
    ~CAcceleratorFilter() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget* m_pMainWindow;
    CCommandActions& m_actions;
};

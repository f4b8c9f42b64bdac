// "Keyboard shortcuts...": every command with its keys and where it sits in the menus; a filter
// as you type; a key typed into the key field is given to the selected command unless another
// command has it; the keys go back to the defaults on request. Every change is kept in the
// settings store at once.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "view/CommandIds.h"

class CKeyMap;
class QKeySequence;
class QKeySequenceEdit;
class QLabel;
class QLineEdit;
class QMenuBar;
class QSettings;
class QTreeWidget;

struct CShortcutRow {
    UINT nID = 0;
    QString strCommand;  // the menu item's text, or for a command without one its tooltip
    QString strMenu;     // "File > Export", or empty
};

// Every command of the menus (the recent files aside), in menu order, then every other command
// that has a key.
std::vector<CShortcutRow> ShortcutRows(const QMenuBar& menuBar, const CKeyMap& keys);

class CShortcutsDlg : public QDialog {
    Q_OBJECT
  public:
    CShortcutsDlg(QWidget* pParent, const QMenuBar& menuBar, CKeyMap& keys, QSettings* pSettings);

    void SetFilter(const QString& strFilter);
    bool SelectCommand(UINT nID);
    // Gives the selected command the key; false, with the message naming the command that has
    // it, when another command does.
    bool AssignKey(const QKeySequence& sequence);
    void ClearKeys();
    void RestoreDefaults();

    QString Message() const;
    int VisibleRows() const;
    QString KeysText(UINT nID) const;

  private:
    void Fill();
    void Save();
    UINT SelectedCommand() const;
    QString CommandName(UINT nID) const;

    const CKeyMap& Keys() const { return m_keys; }
    CKeyMap& m_keys;
    QSettings* m_pSettings;
    std::vector<CShortcutRow> m_rows;
    QLineEdit* m_pFilter = nullptr;
    QTreeWidget* m_pList = nullptr;
    QKeySequenceEdit* m_pKeyEdit = nullptr;
    QLabel* m_pMessage = nullptr;
};

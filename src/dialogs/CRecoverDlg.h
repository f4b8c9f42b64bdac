#pragma once
// "Recover unsaved work": the recovery copies that a crash or a kill left, one row each (name,
// time, frames), with Recover, Discard and Later. Discard asks first ("Discard", default No).

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;

class CRecoverDlg : public QDialog {
    Q_OBJECT
  public:
    enum class Choice { Recover, Discard, Later };

    explicit CRecoverDlg(const QStringList& rows, QWidget* pParent = nullptr);

    // What the user chose and for which row (the first row is selected at the start).
    Choice GetChoice() const { return m_choice; }
    int GetRow() const { return m_nRow; }

  private:
    void Choose(Choice choice);
    bool ConfirmDiscard(int nRow);

    QListWidget* m_pList = nullptr;
    Choice m_choice = Choice::Later;
    int m_nRow = 0;
};

#pragma once
// Common ground of the three settings dialogs: a fixed layout in dialog units, an OK button
// (id 1, the default) and a Cancel button (id 2), and the check of integer fields on OK.

#include <QDialog>

#include "dialogs/DialogControls.h"

class QLabel;
class QLineEdit;
class QPushButton;

class CSettingsDlg : public QDialog {
    Q_OBJECT
  public:
    // Shows the dialog with the members written into the fields. IDOK after a passed check, with
    // the members holding the new values; IDCANCEL with the members unchanged.
    int DoModal();

  protected:
    CSettingsDlg(QWidget* pParent, const QString& strCaption, int cxDlu, int cyDlu);

    QRect DialogRect(int x, int y, int cx, int cy) const;
    QLabel* AddLabel(const QString& strText, int x, int y, int cx, int cy);
    QLineEdit* AddField(int nID, int x, int y, int cx, int cy);
    QPushButton* AddButton(int nID, const QString& strText, int x, int y, int cx, int cy);

    // Writes the members into the fields.
    virtual void OnInitDialog() = 0;
    // Checks the fields in their order; true when all pass and the members were taken.
    virtual bool OnCheckFields() = 0;

    // One field's check: on failure the message is shown and the field gets the focus with its
    // text selected.
    bool CheckField(QLineEdit* pField, int nMin, int nMax, int& nValue);
    static void SetField(QLineEdit* pField, int nValue);

    // The first control of the tab order, which gets the focus when the dialog opens.
    void SetFirstFocus(QWidget* pControl) { m_pFirstFocus = pControl; }

  public slots:
    void accept() override;

  private:
    DialogBaseUnits m_units;
    QWidget* m_pFirstFocus = nullptr;
};

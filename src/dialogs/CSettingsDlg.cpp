/*
 * Base for small modal dialogs whose controls sit at fixed places given in dialog units. A derived
 * constructor adds labels, fields and buttons; DoModal then has OnInitDialog fill the fields, sets
 * the focus and runs the dialog. OK leads to accept(), which closes it only when OnCheckFields
 * returns true.
 */
#include "dialogs/CSettingsDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include "view/ViewDialogsFieldCheck.h"

// The units are measured once, from the font at construction, and all later rectangles use them; a
// font set afterwards would not move or resize the controls.
CSettingsDlg::CSettingsDlg(QWidget* pParent, const QString& strCaption, int cxDlu, int cyDlu)
    : QDialog(pParent), m_units(GetDialogBaseUnits(font())) {
    // A caption and a close box; no resize grip and no context help.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(strCaption);
    setModal(true);
    setFixedSize(DialogRect(0, 0, cxDlu, cyDlu).size());
}

QRect CSettingsDlg::DialogRect(int x, int y, int cx, int cy) const {
    return MapDialogRect(m_units, x, y, cx, cy);
}

QLabel* CSettingsDlg::AddLabel(const QString& strText, int x, int y, int cx, int cy) {
    auto* pLabel = new QLabel(strText, this);
    pLabel->setWordWrap(true);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pLabel->setGeometry(DialogRect(x, y, cx, cy));
    return pLabel;
}

QLineEdit* CSettingsDlg::AddField(int nID, int x, int y, int cx, int cy) {
    auto* pField = new QLineEdit(this);
    SetControlId(pField, nID);
    pField->setGeometry(DialogRect(x, y, cx, cy));
    return pField;
}

QPushButton* CSettingsDlg::AddButton(int nID, const QString& strText, int x, int y, int cx,
                                     int cy) {
    auto* pButton = new QPushButton(strText, this);
    SetControlId(pButton, nID);
    pButton->setGeometry(DialogRect(x, y, cx, cy));
    // Only these two ids are connected here; a button with another id does nothing until the
    // derived class connects it.
    if (nID == IDOK) {
        pButton->setDefault(true);
        connect(pButton, &QPushButton::clicked, this, &CSettingsDlg::accept);
    } else if (nID == IDCANCEL) {
        connect(pButton, &QPushButton::clicked, this, &CSettingsDlg::reject);
    }
    return pButton;
}

void CSettingsDlg::SetField(QLineEdit* pField, int nValue) {
    pField->setText(QString::number(nValue));
}

// nValue receives the number parsed from the text. The message comes before the focus change, so
// the user returns from it to the selected text and can type over it.
bool CSettingsDlg::CheckField(QLineEdit* pField, int nMin, int nMax, int& nValue) {
    const FieldCheck result = CheckIntField(pField->text().toStdString(), nMin, nMax, nValue);
    if (result == FieldCheck::Ok)
        return true;
    QMessageBox::warning(this, QStringLiteral("Kalvetto"),
                         QString::fromStdString(FieldCheckMessage(result, nMin, nMax)));
    pField->setFocus(Qt::OtherFocusReason);
    pField->selectAll();
    return false;
}

int CSettingsDlg::DoModal() {
    // The fields must be filled before the text is selected, as setText would drop the selection.
    // Calling the pure virtual here rather than in the constructor lets it reach the derived
    // class.
    OnInitDialog();
    if (m_pFirstFocus != nullptr) {
        m_pFirstFocus->setFocus(Qt::TabFocusReason);
        if (auto* pField = qobject_cast<QLineEdit*>(m_pFirstFocus))
            pField->selectAll();
    }
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

// OK and Enter both come here; Cancel, Escape and the close box go to reject() unchecked.
void CSettingsDlg::accept() {
    if (OnCheckFields())
        QDialog::accept();
}

/*
 * Asks for the zoom factor in a single field; the base class runs the dialog and calls the two
 * overrides to fill and to check it.
 */
#include "dialogs/CViewOptionDlg.h"

#include <QLineEdit>
#include <QPushButton>

CViewOptionDlg::CViewOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("Zoom"), 166, 45) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 109, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 109, 24, 50, 14);
    AddLabel(QStringLiteral("Zoom:"), 11, 17, 57, 8);
    m_pEdtZoom = AddField(1002, 72, 16, 24, 12);

    setTabOrder(pOK, pCancel);
    setTabOrder(pCancel, m_pEdtZoom);
    // The field first, its text selected: the first digits typed replace the value.
    SetFirstFocus(m_pEdtZoom);
}

void CViewOptionDlg::OnInitDialog() {
    SetField(m_pEdtZoom, m_nZoomFactor);
}

bool CViewOptionDlg::OnCheckFields() {
    // The member itself receives the value: with one field, no later check can fail after it was
    // written.
    return CheckField(m_pEdtZoom, kMinZoom, kMaxZoom, m_nZoomFactor);
}

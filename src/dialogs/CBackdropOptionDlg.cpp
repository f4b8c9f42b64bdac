/*
 * Asks whether an export leaves out the backdrop. The answer travels in m_backdrop: OnInitDialog
 * copies it into the check box and OnCheckFields copies the box back.
 */
#include "dialogs/CBackdropOptionDlg.h"

#include <QCheckBox>
#include <QPushButton>

CBackdropOptionDlg::CBackdropOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("Export options"), 209, 44) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 152, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 152, 25, 50, 14);
    m_pLeaveOut = new QCheckBox(QStringLiteral("Leave out the backdrop"), this);
    m_pLeaveOut->setGeometry(DialogRect(10, 16, 138, 12));
    SetControlId(m_pLeaveOut, IDC_LEAVE_OUT_BACKDROP);

    setTabOrder(m_pLeaveOut, pOK);
    setTabOrder(pOK, pCancel);
    // The focus starts on OK although the box comes first in the tab order.
    SetFirstFocus(pOK);
}

void CBackdropOptionDlg::OnInitDialog() {
    m_pLeaveOut->setChecked(m_backdrop == BackdropUse::LeaveOut);
}

bool CBackdropOptionDlg::OnCheckFields() {
    m_backdrop = m_pLeaveOut->isChecked() ? BackdropUse::LeaveOut : BackdropUse::Include;
    // Either state of the box is a valid answer, so the check cannot fail.
    return true;
}

#include "dialogs/CAnimPropertyDlg.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "dialogs/DialogControls.h"

CAnimPropertyDlg::CAnimPropertyDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("Animation properties"), 209, 50) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 152, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 152, 25, 50, 14);
    AddLabel(QStringLiteral("Default frame time exposure :"), 14, 15, 87, 16);
    m_pEdtTime = AddField(1003, 103, 16, 40, 14);
    // The buttons stand close beside the field, so its unit goes under it, right-aligned.
    QLabel* pUnit = AddLabel(QString::fromUtf8(kStoredTimeUnit), 93, 32, 50, 10);
    pUnit->setAlignment(Qt::AlignRight | Qt::AlignTop);
    SetControlId(pUnit, IDC_TIME_UNIT);

    setTabOrder(pOK, pCancel);
    setTabOrder(pCancel, m_pEdtTime);
    // The field first, its text selected: the first digits typed replace the value.
    SetFirstFocus(m_pEdtTime);
}

void CAnimPropertyDlg::OnInitDialog() {
    SetField(m_pEdtTime, m_nDefaultTime);
}

bool CAnimPropertyDlg::OnCheckFields() {
    return CheckField(m_pEdtTime, kMinTime, kMaxDefaultTime, m_nDefaultTime);
}

#include "dialogs/CSheetOptionDlg.h"

#include <QLineEdit>
#include <QPushButton>

CSheetOptionDlg::CSheetOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("Sprite sheet"), 209, 50) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 152, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 152, 25, 50, 14);
    AddLabel(QStringLiteral("Columns :"), 14, 18, 87, 16);
    m_pEdtColumns = AddField(IDC_COLUMNS, 103, 16, 40, 14);

    setTabOrder(m_pEdtColumns, pOK);
    setTabOrder(pOK, pCancel);
    SetFirstFocus(m_pEdtColumns);
}

void CSheetOptionDlg::OnInitDialog() {
    SetField(m_pEdtColumns, m_nColumns);
    m_pEdtColumns->selectAll();
}

bool CSheetOptionDlg::OnCheckFields() {
    return CheckField(m_pEdtColumns, 1, m_nMaxColumns > 1 ? m_nMaxColumns : 1, m_nColumns);
}

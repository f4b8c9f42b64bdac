/*
 * Asks for the columns and the padding of a sprite sheet. The caller sets the public members
 * before DoModal and reads them after IDOK; OnInitDialog and OnCheckFields carry them to the
 * fields and back.
 */
#include "dialogs/CSheetOptionDlg.h"

#include <QLineEdit>
#include <QPushButton>

#include "document/export/SpriteSheet.h"

CSheetOptionDlg::CSheetOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("Sprite sheet"), 209, 58) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 152, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 152, 25, 50, 14);
    AddLabel(QStringLiteral("Columns :"), 14, 12, 87, 16);
    m_pEdtColumns = AddField(IDC_COLUMNS, 103, 10, 40, 14);
    AddLabel(QStringLiteral("Padding (pixels) :"), 14, 32, 87, 16);
    m_pEdtPadding = AddField(IDC_PADDING, 103, 30, 40, 14);

    setTabOrder(m_pEdtColumns, m_pEdtPadding);
    setTabOrder(m_pEdtPadding, pOK);
    setTabOrder(pOK, pCancel);
    SetFirstFocus(m_pEdtColumns);
}

void CSheetOptionDlg::OnInitDialog() {
    SetField(m_pEdtColumns, m_nColumns);
    SetField(m_pEdtPadding, m_nPadding);
    m_pEdtColumns->selectAll();
}

bool CSheetOptionDlg::OnCheckFields() {
    // Both values go into locals first, so a good column count is not taken when the padding
    // fails. The first failure ends the check, so one message is shown at a time. A maximum below
    // 1 is raised to 1: with m_nMaxColumns 0 the range is 1 to 1.
    int nColumns = 0;
    int nPadding = 0;
    if (!CheckField(m_pEdtColumns, 1, m_nMaxColumns > 1 ? m_nMaxColumns : 1, nColumns) ||
        !CheckField(m_pEdtPadding, 0, kMaxSheetPadding, nPadding))
        return false;
    m_nColumns = nColumns;
    m_nPadding = nPadding;
    return true;
}

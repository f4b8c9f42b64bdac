/*
 * Takes a width and a height in two fields, filled from m_nWidth and m_nHeight and read back into
 * them. Both entries must pass their check against kMinSize and kMaxSize before either member
 * changes.
 */
#include "dialogs/CNewOptionDlg.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

CNewOptionDlg::CNewOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("New"), 155, 71) {
    auto* pGroup = new QGroupBox(QStringLiteral("Dimensions"), this);
    pGroup->setGeometry(DialogRect(7, 7, 85, 57));
    AddLabel(QStringLiteral("Width:"), 16, 23, 33, 8);
    m_pEdtWidth = AddField(1000, 55, 21, 27, 12);
    AddLabel(QStringLiteral("Height:"), 16, 40, 33, 8);
    m_pEdtHeight = AddField(1001, 55, 38, 27, 12);
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 98, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 98, 24, 50, 14);

    setTabOrder(m_pEdtWidth, m_pEdtHeight);
    setTabOrder(m_pEdtHeight, pOK);
    setTabOrder(pOK, pCancel);
    SetFirstFocus(m_pEdtWidth);
}

void CNewOptionDlg::OnInitDialog() {
    SetField(m_pEdtWidth, m_nWidth);
    SetField(m_pEdtHeight, m_nHeight);
}

// The height is checked before the width.
bool CNewOptionDlg::OnCheckFields() {
    int nHeight = 0;
    int nWidth = 0;
    if (!CheckField(m_pEdtHeight, kMinSize, kMaxSize, nHeight))
        return false;
    if (!CheckField(m_pEdtWidth, kMinSize, kMaxSize, nWidth))
        return false;
    // Stored only now, from the locals: if the height passes and the width does not, m_nHeight
    // keeps its old value too, so the pair never changes by halves.
    m_nWidth = nWidth;
    m_nHeight = nHeight;
    return true;
}

#include "dialogs/CCArrayOptionDlg.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>

CCArrayOptionDlg::CCArrayOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("C array"), 209, 62) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 152, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 152, 25, 50, 14);
    // One parent makes the two radio buttons exclusive.
    m_pRows = new QRadioButton(QStringLiteral("Rows, leftmost pixel in the high bit"), this);
    m_pRows->setGeometry(DialogRect(10, 8, 138, 12));
    SetControlId(m_pRows, IDC_ROWS);
    m_pPages = new QRadioButton(QStringLiteral("Pages of 8 rows (SSD1306)"), this);
    m_pPages->setGeometry(DialogRect(10, 23, 138, 12));
    SetControlId(m_pPages, IDC_PAGES);
    m_pInvert = new QCheckBox(QStringLiteral("Set bits are white (lit pixels)"), this);
    m_pInvert->setGeometry(DialogRect(10, 42, 138, 12));
    SetControlId(m_pInvert, IDC_INVERT);

    setTabOrder(m_pRows, m_pPages);
    setTabOrder(m_pPages, m_pInvert);
    setTabOrder(m_pInvert, pOK);
    setTabOrder(pOK, pCancel);
    SetFirstFocus(pOK);
}

void CCArrayOptionDlg::OnInitDialog() {
    m_pRows->setChecked(m_options.layout == CArrayLayout::Rows);
    m_pPages->setChecked(m_options.layout == CArrayLayout::Pages);
    m_pInvert->setChecked(m_options.setBits == CArraySetBits::White);
}

bool CCArrayOptionDlg::OnCheckFields() {
    m_options.layout = m_pPages->isChecked() ? CArrayLayout::Pages : CArrayLayout::Rows;
    m_options.setBits = m_pInvert->isChecked() ? CArraySetBits::White : CArraySetBits::Black;
    return true;
}

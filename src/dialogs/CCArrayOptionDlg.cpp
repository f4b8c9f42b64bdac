/*
 * Lets the user choose how frames are written as a C array. The constructor builds the controls,
 * OnInitDialog sets them from m_options, and OnCheckFields writes all three choices back. A caller
 * therefore puts its starting values in m_options before the controls are filled and reads the
 * result from the same member.
 */
#include "dialogs/CCArrayOptionDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>

CCArrayOptionDlg::CCArrayOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("C array"), 209, 80) {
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
    AddLabel(QStringLiteral("Compression:"), 10, 62, 48, 10);
    m_pCompression = new QComboBox(this);
    // The position of an entry is its CArrayCompression value, as both methods below cast between
    // the two. A new entry must take the same place here and in the enum.
    m_pCompression->addItem(QStringLiteral("None"));
    m_pCompression->addItem(QStringLiteral("Runs of bytes"));
    m_pCompression->addItem(QStringLiteral("Changes from frame to frame"));
    m_pCompression->setGeometry(DialogRect(60, 60, 142, 14));
    SetControlId(m_pCompression, IDC_COMPRESSION);

    setTabOrder(m_pRows, m_pPages);
    setTabOrder(m_pPages, m_pInvert);
    setTabOrder(m_pInvert, m_pCompression);
    setTabOrder(m_pCompression, pOK);
    setTabOrder(pOK, pCancel);
    SetFirstFocus(pOK);
}

void CCArrayOptionDlg::OnInitDialog() {
    // Exactly one of these two calls passes true for a layout of Rows or Pages, and the buttons'
    // exclusiveness clears the other.
    m_pRows->setChecked(m_options.layout == CArrayLayout::Rows);
    m_pPages->setChecked(m_options.layout == CArrayLayout::Pages);
    m_pInvert->setChecked(m_options.setBits == CArraySetBits::White);
    m_pCompression->setCurrentIndex(static_cast<int>(m_options.compression));
}

bool CCArrayOptionDlg::OnCheckFields() {
    // Reading one button is enough, since the two exclude each other; Rows is also the result if
    // neither is checked.
    m_options.layout = m_pPages->isChecked() ? CArrayLayout::Pages : CArrayLayout::Rows;
    m_options.setBits = m_pInvert->isChecked() ? CArraySetBits::White : CArraySetBits::Black;
    m_options.compression = static_cast<CArrayCompression>(m_pCompression->currentIndex());
    return true;
}

/*
 * Shows up to two questions before an export, on the backdrop and on older files of a series, as
 * m_choice asks for them. The constructor makes every control, but only OnInitDialog knows which
 * are needed, so it shows, fills and places them and sets the height. OnCheckFields writes the
 * answers back to m_choice.
 */
#include "dialogs/CExportOptionDlg.h"

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kWidth = 209;  // dialog units

}  // namespace

CExportOptionDlg::CExportOptionDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("Export options"), kWidth, 44) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 152, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 152, 25, 50, 14);
    m_pLeaveOut = new QCheckBox(QStringLiteral("Leave out the backdrop"), this);
    SetControlId(m_pLeaveOut, IDC_LEAVE_OUT_BACKDROP);
    // The row 0 is provisional: OnInitDialog gives the label its place when it is shown.
    m_pOlderFiles = AddLabel(QString(), 10, 0, 138, 20);
    m_pRemoveOlder = new QCheckBox(QStringLiteral("Remove the older files"), this);
    SetControlId(m_pRemoveOlder, IDC_REMOVE_OLDER);

    setTabOrder(m_pLeaveOut, m_pRemoveOlder);
    setTabOrder(m_pRemoveOlder, pOK);
    setTabOrder(pOK, pCancel);
    SetFirstFocus(pOK);
}

// The questions asked go one below the other; the dialog is as tall as they need.
void CExportOptionDlg::OnInitDialog() {
    // The top of the next question, in dialog units; each question shown moves it down by its own
    // height and a gap.
    int y = 10;
    m_pLeaveOut->setVisible(m_choice.bAskBackdrop);
    if (m_choice.bAskBackdrop) {
        m_pLeaveOut->setGeometry(DialogRect(10, y, 138, 12));
        m_pLeaveOut->setChecked(m_choice.backdrop == BackdropUse::LeaveOut);
        y += 18;
    }
    const bool bOlder = !m_choice.strOlderFiles.empty();
    m_pOlderFiles->setVisible(bOlder);
    m_pRemoveOlder->setVisible(bOlder);
    if (bOlder) {
        m_pOlderFiles->setText(QString::fromStdString(m_choice.strOlderFiles) + QLatin1Char('.'));
        m_pOlderFiles->setGeometry(DialogRect(10, y, 138, 20));
        m_pRemoveOlder->setGeometry(DialogRect(10, y + 22, 138, 12));
        m_pRemoveOlder->setChecked(m_choice.bRemoveOlder);
        y += 40;
    }
    // With both questions y ends at 10 + 18 + 40 = 68 and the height is 72. With the backdrop
    // alone it would be 32, so the minimum of 44 keeps room for Cancel, which ends at 25 + 14 =
    // 39.
    setFixedSize(DialogRect(0, 0, kWidth, std::max(44, y + 4)).size());
}

bool CExportOptionDlg::OnCheckFields() {
    // A question that was not asked leaves the caller's backdrop value as it was.
    if (m_choice.bAskBackdrop)
        m_choice.backdrop = m_pLeaveOut->isChecked() ? BackdropUse::LeaveOut : BackdropUse::Include;
    // Without older files the answer is forced to false, whatever bRemoveOlder held before.
    m_choice.bRemoveOlder = !m_choice.strOlderFiles.empty() && m_pRemoveOlder->isChecked();
    return true;
}

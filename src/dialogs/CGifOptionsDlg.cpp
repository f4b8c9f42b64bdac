/*
 * Edits the options of an animated GIF: the number of plays, optimising and the scale.
 * OnInitDialog fills the controls from m_options and OnCheckFields validates and stores them. A
 * play count of 0 in m_options means for ever, so the number last used is kept apart in m_nTimes.
 */
#include "dialogs/CGifOptionsDlg.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CGifOptionsDlg::CGifOptionsDlg(QWidget* pParent)
    : CSettingsDlg(pParent, QStringLiteral("Animated GIF options"), 209, 80) {
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 152, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 152, 25, 50, 14);
    m_pForever = new QRadioButton(QStringLiteral("Play forever"), this);
    SetControlId(m_pForever, IDC_PLAY_FOREVER);
    m_pForever->setGeometry(DialogRect(14, 9, 120, 12));
    m_pTimes = new QRadioButton(QStringLiteral("Play"), this);
    SetControlId(m_pTimes, IDC_PLAY_TIMES);
    m_pTimes->setGeometry(DialogRect(14, 25, 34, 12));
    m_pEdtTimes = AddField(IDC_TIMES, 50, 24, 36, 14);
    AddLabel(QStringLiteral("times"), 90, 27, 40, 10);
    m_pOptimize = new QCheckBox(QStringLiteral("Optimise"), this);
    SetControlId(m_pOptimize, IDC_OPTIMIZE);
    m_pOptimize->setGeometry(DialogRect(14, 43, 120, 12));
    AddLabel(QStringLiteral("Scale"), 14, 61, 34, 10);
    m_pEdtScale = AddField(IDC_SCALE, 50, 58, 36, 14);
    AddLabel(QStringLiteral("x (1 to 8)"), 90, 61, 50, 10);
    // Fires when the button is checked and also when choosing "Play forever" clears it, so one
    // connection follows both directions.
    connect(m_pTimes, &QRadioButton::toggled, this, [this] { UpdateTimesField(); });

    setTabOrder(pOK, pCancel);
    setTabOrder(pCancel, m_pForever);
    setTabOrder(m_pForever, m_pTimes);
    setTabOrder(m_pTimes, m_pEdtTimes);
    setTabOrder(m_pEdtTimes, m_pOptimize);
    setTabOrder(m_pOptimize, m_pEdtScale);
    SetFirstFocus(pOK);
}

void CGifOptionsDlg::UpdateTimesField() {
    m_pEdtTimes->setEnabled(m_pTimes->isChecked());
}

void CGifOptionsDlg::OnInitDialog() {
    const bool bForever = m_options.nPlays == 0;
    (bForever ? m_pForever : m_pTimes)->setChecked(true);
    // While playing for ever, nPlays is 0, which the field does not accept, so the remembered
    // number is shown instead: with nPlays 0 and m_nTimes 3 the field reads 3.
    SetField(m_pEdtTimes, bForever ? m_nTimes : m_options.nPlays);
    m_pOptimize->setChecked(m_options.optimize == GifOptimize::Yes);
    SetField(m_pEdtScale, m_options.nScale);
    // Needed besides the signal: toggled comes only on a change, and "Play" stays unchecked when a
    // new dialog starts with "Play forever", which would leave the field enabled.
    UpdateTimesField();
}

bool CGifOptionsDlg::OnCheckFields() {
    // The times field is checked only when it counts, so a bad number left in the disabled field
    // does not hold up OK.
    if (m_pTimes->isChecked()) {
        int nTimes = 0;
        if (!CheckField(m_pEdtTimes, 1, GifExportOptions::kMaxPlays, nTimes))
            return false;
        m_nTimes = nTimes;
        m_options.nPlays = nTimes;
    } else {
        m_options.nPlays = 0;
    }
    // Read into a local, so that m_options keeps its scale when the check fails.
    int nScale = 1;
    if (!CheckField(m_pEdtScale, 1, GifExportOptions::kMaxScale, nScale))
        return false;
    m_options.nScale = nScale;
    m_options.optimize = m_pOptimize->isChecked() ? GifOptimize::Yes : GifOptimize::No;
    return true;
}

/*
 * Edits a working copy of the onion skin options, m_shown, while m_options keeps the values the
 * dialog was given. OnInitDialog fills the copy, the colour buttons and Defaults change it, and
 * OnCheckFields writes it back to m_options. The check boxes hold their own state in between: a
 * tick reaches m_shown only in OnCheckFields.
 */
#include "dialogs/COnionSkinDlg.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QPixmap>
#include <QPushButton>

namespace {

// The order ties the arrays together: index i here must match m_pColour[i], its label and its id
// in the constructor, and RoleIndex must return the same i.
constexpr OnionRole kRoles[3] = {OnionRole::Previous, OnionRole::Next, OnionRole::Fixed};

int RoleIndex(OnionRole role) {
    return role == OnionRole::Previous ? 0 : role == OnionRole::Next ? 1 : 2;
}

QColor ToQColor(COLORREF cr) {
    return QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr));
}

}  // namespace

COnionSkinDlg::COnionSkinDlg(QWidget* pParent, double dStrength)
    : CSettingsDlg(pParent, QStringLiteral("Onion skin options"), 220, 112),
      m_dStrength(dStrength) {
    m_chooseColour = [this](const QColor& initial,
                            const QString& strTitle) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(initial, this, strTitle);
        // QColorDialog returns an invalid colour when the user cancels; as nullopt it makes
        // ChooseColour leave the options alone.
        if (!c.isValid())
            return std::nullopt;
        return c;
    };
    QPushButton* pOK = AddButton(IDOK, QStringLiteral("OK"), 163, 7, 50, 14);
    QPushButton* pCancel = AddButton(IDCANCEL, QStringLiteral("Cancel"), 163, 25, 50, 14);
    QPushButton* pDefaults = AddButton(IDC_DEFAULTS, QStringLiteral("Defaults"), 163, 91, 50, 14);
    connect(pDefaults, &QPushButton::clicked, this, [this] { ResetToDefaults(); });

    const QString labels[3] = {QStringLiteral("Frames before:"), QStringLiteral("Frames after:"),
                               QStringLiteral("Always shown frames:")};
    const int ids[3] = {IDC_PREV_COLOUR, IDC_NEXT_COLOUR, IDC_FIXED_COLOUR};
    for (int i = 0; i < 3; ++i) {
        // Rows are 18 units apart, so y is 9, 27 and 45, with each label 2 units below the top of
        // its button.
        const int y = 9 + 18 * i;
        AddLabel(labels[i], 10, y + 2, 90, 10);
        m_pColour[i] = AddButton(ids[i], QString(), 100, y, 50, 14);
        const OnionRole role = kRoles[i];
        connect(m_pColour[i], &QPushButton::clicked, this, [this, role] { ChooseColour(role); });
    }
    m_pFade = new QCheckBox(QStringLiteral("Fade by distance"), this);
    m_pFade->setGeometry(DialogRect(10, 63, 150, 10));
    SetControlId(m_pFade, IDC_FADE);
    m_pLoop = new QCheckBox(QStringLiteral("Loop: the first and last frames see each other"), this);
    m_pLoop->setGeometry(DialogRect(10, 78, 203, 10));
    SetControlId(m_pLoop, IDC_LOOP);
    m_pOnBlack = new QCheckBox(QStringLiteral("Show over black"), this);
    m_pOnBlack->setGeometry(DialogRect(10, 93, 150, 10));
    SetControlId(m_pOnBlack, IDC_ON_BLACK);

    QWidget* order[] = {m_pColour[0], m_pColour[1], m_pColour[2], m_pFade,  m_pLoop,
                        m_pOnBlack,   pOK,          pCancel,      pDefaults};
    // Each call links a neighbouring pair, so nine widgets take eight calls; stopping one short
    // keeps order[i + 1] inside the array.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
    SetFirstFocus(pOK);
}

// Returns a reference into m_shown, so that ChooseColour can assign through it.
std::optional<COLORREF>& COnionSkinDlg::Chosen(OnionRole role) {
    return role == OnionRole::Previous ? m_shown.crPrev
           : role == OnionRole::Next   ? m_shown.crNext
                                       : m_shown.crFixed;
}

COLORREF COnionSkinDlg::ShownColour(OnionRole role) const {
    return OnionColour(m_shown, m_dStrength, role);
}

void COnionSkinDlg::ShowColours() {
    for (int i = 0; i < 3; ++i) {
        const QColor c = ToQColor(ShownColour(kRoles[i]));
        // The swatch leaves a margin inside the button but never shrinks below 8 by 6: a 16 by 12
        // button would leave 4 by 2 and gets 8 by 6.
        const QSize size = m_pColour[i]->size() - QSize(12, 10);
        QPixmap swatch(size.expandedTo(QSize(8, 6)));
        swatch.fill(c);
        m_pColour[i]->setIcon(QIcon(swatch));
        m_pColour[i]->setIconSize(swatch.size());
        m_pColour[i]->setToolTip(c.name());
    }
}

void COnionSkinDlg::ChooseColour(OnionRole role) {
    const QString titles[3] = {QStringLiteral("Frames before"), QStringLiteral("Frames after"),
                               QStringLiteral("Always shown frames")};
    const std::optional<QColor> c =
        m_chooseColour(ToQColor(ShownColour(role)), titles[RoleIndex(role)]);
    if (!c)
        return;
    // Accepting the colour unchanged still stores it, so a role that was unset becomes set.
    Chosen(role) = RGB(c->red(), c->green(), c->blue());
    // Not ShowControls: that would reset the check boxes from m_shown, which does not have the
    // user's latest ticks yet.
    ShowColours();
}

void COnionSkinDlg::ShowControls() {
    m_pFade->setChecked(m_shown.bFade);
    m_pLoop->setChecked(m_shown.bLoop);
    m_pOnBlack->setChecked(m_shown.bOnBlack);
    ShowColours();
}

void COnionSkinDlg::ResetToDefaults() {
    // Only the working copy is reset; m_options stays as it was until OnCheckFields runs.
    m_shown = COnionOptions{};
    ShowControls();
}

void COnionSkinDlg::OnInitDialog() {
    m_shown = m_options;
    ShowControls();
}

bool COnionSkinDlg::OnCheckFields() {
    m_shown.bFade = m_pFade->isChecked();
    m_shown.bLoop = m_pLoop->isChecked();
    m_shown.bOnBlack = m_pOnBlack->isChecked();
    m_options = m_shown;
    return true;
}

/*
 * Builds a list of commands from the menu bar and the key map and lets the user change their keys.
 * Each change follows one path: the key map is altered, then written to the settings, and Fill
 * rebuilds the list from it. The filter hides rows and moves the current row off a hidden one, so
 * a key does not go to a command the user can't see. The key map belongs to the caller and is
 * changed directly, so closing the dialog undoes nothing.
 */
#include "app/ShortcutsDlg.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <set>

#include "app/KeyMap.h"
#include "app/StringTable.h"

namespace {

// "&Quit" → "Quit"; "Save\tCtrl+S" → "Save".
QString PlainText(QString text) {
    const qsizetype nTab = text.indexOf(QLatin1Char('\t'));
    if (nTab >= 0)
        text.truncate(nTab);
    // Removes each ampersand that no other one follows, so of a doubled one the first stays: "Save
    // && Quit" becomes "Save & Quit".
    text.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return text.trimmed();
}

// Walks the menu depth first, so rows come in menu order and a submenu's commands stand where the
// submenu does. The path grows by one part per level, such as "File > Export", and seen is shared
// by the whole walk, so a command found in two menus keeps its first place.
void AddMenuRows(const QMenu& menu, const QString& strPath, std::vector<CShortcutRow>& rows,
                 std::set<UINT>& seen) {
    for (QAction* action : menu.actions()) {
        if (action->isSeparator())
            continue;
        if (action->menu() != nullptr) {
            AddMenuRows(*action->menu(), strPath + QStringLiteral(" > ") + PlainText(action->text()),
                        rows, seen);
            continue;
        }
        // An action without a command number in its data gives 0 and gets no row.
        const UINT nID = action->data().toUInt();
        if (nID == 0 || (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST) || seen.count(nID))
            continue;
        seen.insert(nID);
        rows.push_back({nID, PlainText(action->text()), strPath});
    }
}

}  // namespace

std::vector<CShortcutRow> ShortcutRows(const QMenuBar& menuBar, const CKeyMap& keys) {
    std::vector<CShortcutRow> rows;
    std::set<UINT> seen;
    for (QAction* action : menuBar.actions()) {
        if (action->menu() != nullptr)
            AddMenuRows(*action->menu(), PlainText(action->text()), rows, seen);
    }
    // An entry is one key, so a command with two keys comes by twice; seen lets it in once.
    for (const AccelEntry& e : keys.Entries()) {
        if (seen.count(e.nID))
            continue;
        seen.insert(e.nID);
        // Only a text with a line break has a tooltip; for the rest CommandTooltip is empty and
        // the prompt serves as the name.
        QString strName = CommandTooltip(e.nID);
        if (strName.isEmpty())
            strName = CommandPrompt(e.nID);
        rows.push_back({e.nID, strName, QString()});
    }
    return rows;
}

// The rows are collected once, here, while KeysText reads the keys afresh at each Fill. So a
// command outside the menus keeps its row after its last key is cleared and can be given a new
// one.
CShortcutsDlg::CShortcutsDlg(QWidget* pParent, const QMenuBar& menuBar, CKeyMap& keys,
                             QSettings* pSettings)
    : QDialog(pParent), m_keys(keys), m_pSettings(pSettings), m_rows(ShortcutRows(menuBar, keys)) {
    setWindowTitle(QStringLiteral("Keyboard shortcuts"));
    m_pFilter = new QLineEdit(this);
    m_pFilter->setPlaceholderText(QStringLiteral("Filter"));
    m_pFilter->setClearButtonEnabled(true);
    m_pList = new QTreeWidget(this);
    m_pList->setColumnCount(3);
    m_pList->setHeaderLabels({QStringLiteral("Command"), QStringLiteral("Menu"),
                              QStringLiteral("Keys")});
    m_pList->setRootIsDecorated(false);
    m_pList->setAllColumnsShowFocus(true);
    m_pList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_pKeyEdit = new QKeySequenceEdit(this);
    m_pKeyEdit->setToolTip(QStringLiteral("Press the key to give the selected command"));
    auto* pClear = new QPushButton(QStringLiteral("Clear keys"), this);
    auto* pRestore = new QPushButton(QStringLiteral("Restore defaults"), this);
    // Buttons in a dialog are auto-default unless told otherwise, and Enter typed in the filter
    // could then press one of these two and change keys.
    pClear->setAutoDefault(false);
    pRestore->setAutoDefault(false);
    m_pMessage = new QLabel(this);
    m_pMessage->setWordWrap(true);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto* pKeyRow = new QHBoxLayout;
    pKeyRow->addWidget(new QLabel(QStringLiteral("New key:"), this));
    pKeyRow->addWidget(m_pKeyEdit, 1);
    pKeyRow->addWidget(pClear);
    pKeyRow->addWidget(pRestore);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pFilter);
    pLayout->addWidget(m_pList, 1);
    pLayout->addLayout(pKeyRow);
    pLayout->addWidget(m_pMessage);
    pLayout->addWidget(pButtons);
    resize(640, 520);

    connect(m_pFilter, &QLineEdit::textChanged, this, &CShortcutsDlg::SetFilter);
    // The key is taken once the user has stopped typing it; the filter then has the focus
    // again, ready for the next command.
    connect(m_pKeyEdit, &QKeySequenceEdit::editingFinished, this, [this] {
        if (!m_pKeyEdit->keySequence().isEmpty())
            AssignKey(m_pKeyEdit->keySequence());
        m_pKeyEdit->clear();
        m_pFilter->setFocus(Qt::OtherFocusReason);
    });
    connect(pClear, &QPushButton::clicked, this, &CShortcutsDlg::ClearKeys);
    connect(pRestore, &QPushButton::clicked, this, &CShortcutsDlg::RestoreDefaults);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    Fill();
    m_pFilter->setFocus(Qt::OtherFocusReason);
}

void CShortcutsDlg::Fill() {
    // Read before clear(), which deletes the items and with them the current row.
    const UINT nSelected = SelectedCommand();
    m_pList->clear();
    for (const CShortcutRow& row : m_rows) {
        auto* pItem = new QTreeWidgetItem(m_pList, {row.strCommand, row.strMenu, KeysText(row.nID)});
        pItem->setData(0, Qt::UserRole, row.nID);
    }
    // The new items all start visible, so the filter comes first: SelectCommand passes over hidden
    // rows. If the row no longer matches, as when its key was the match and has been cleared, the
    // first visible row stays current.
    SetFilter(m_pFilter->text());
    if (nSelected != 0)
        SelectCommand(nSelected);
}

void CShortcutsDlg::SetFilter(const QString& strFilter) {
    QTreeWidgetItem* pFirst = nullptr;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_pList->topLevelItem(i);
        bool bMatch = strFilter.isEmpty();
        for (int c = 0; c < 3 && !bMatch; ++c)
            bMatch = pItem->text(c).contains(strFilter, Qt::CaseInsensitive);
        pItem->setHidden(!bMatch);
        if (bMatch && pFirst == nullptr)
            pFirst = pItem;
    }
    // The first command that matches is the one a key goes to.
    QTreeWidgetItem* pCurrent = m_pList->currentItem();
    // With no match pFirst is null, so no row is current and SelectedCommand gives 0.
    if (pCurrent == nullptr || pCurrent->isHidden())
        m_pList->setCurrentItem(pFirst);
}

bool CShortcutsDlg::SelectCommand(UINT nID) {
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* pItem = m_pList->topLevelItem(i);
        if (pItem->data(0, Qt::UserRole).toUInt() == nID && !pItem->isHidden()) {
            m_pList->setCurrentItem(pItem);
            return true;
        }
    }
    return false;
}

UINT CShortcutsDlg::SelectedCommand() const {
    const QTreeWidgetItem* pItem = m_pList->currentItem();
    return pItem != nullptr && !pItem->isHidden() ? pItem->data(0, Qt::UserRole).toUInt() : 0;
}

QString CShortcutsDlg::CommandName(UINT nID) const {
    for (const CShortcutRow& row : m_rows) {
        if (row.nID == nID)
            return row.strMenu.isEmpty() ? row.strCommand
                                         : row.strMenu + QStringLiteral(" > ") + row.strCommand;
    }
    // A command without a row is named by its number, so the message still tells which one holds
    // the key.
    return QString::number(nID);
}

QString CShortcutsDlg::KeysText(UINT nID) const {
    QStringList texts;
    for (const AccelEntry& key : Keys().KeysOf(nID))
        texts << CKeyMap::KeyText(key);
    return texts.join(QStringLiteral(", "));
}

bool CShortcutsDlg::AssignKey(const QKeySequence& sequence) {
    const UINT nID = SelectedCommand();
    const std::optional<AccelEntry> key = CKeyMap::FromSequence(sequence);
    if (nID == 0 || !key) {
        m_pMessage->setText(QStringLiteral("Choose a command, then press its new key."));
        return false;
    }
    // On a refusal AddKey gives back the command that holds the key; then nothing is saved or
    // refilled, and the row stays selected for another try.
    if (const std::optional<UINT> nHolder = m_keys.AddKey(nID, *key)) {
        m_pMessage->setText(QStringLiteral("%1 is already the key of %2.")
                                .arg(CKeyMap::KeyText(*key), CommandName(*nHolder)));
        return false;
    }
    m_pMessage->setText(QStringLiteral("%1 is now a key of %2.")
                            .arg(CKeyMap::KeyText(*key), CommandName(nID)));
    Save();
    Fill();
    return true;
}

void CShortcutsDlg::ClearKeys() {
    const UINT nID = SelectedCommand();
    if (nID == 0)
        return;
    for (const AccelEntry& key : m_keys.KeysOf(nID))
        m_keys.RemoveKey(nID, key);
    m_pMessage->setText(QStringLiteral("%1 has no key now.").arg(CommandName(nID)));
    Save();
    Fill();
}

void CShortcutsDlg::RestoreDefaults() {
    m_keys.RestoreDefaults();
    m_pMessage->setText(QStringLiteral("Every command has its own keys again."));
    Save();
    Fill();
}

// Called after every change. Without a settings store the change lives only in m_keys.
void CShortcutsDlg::Save() {
    if (m_pSettings != nullptr)
        m_keys.Save(*m_pSettings);
}

QString CShortcutsDlg::Message() const {
    return m_pMessage->text();
}

int CShortcutsDlg::VisibleRows() const {
    int n = 0;
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        n += m_pList->topLevelItem(i)->isHidden() ? 0 : 1;
    return n;
}

/*
 * Lists the rows it is given and records one answer about one of them. The three buttons and a
 * double click all go through Choose, which sets m_choice and m_nRow before it closes the dialog;
 * Discard has to get past ConfirmDiscard first. Leaving with Escape bypasses Choose, so the
 * initial answer stands: Later, row 0.
 */
#include "dialogs/CRecoverDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

CRecoverDlg::CRecoverDlg(const QStringList& rows, QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(QStringLiteral("Recover unsaved work"));
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(
        QStringLiteral("Kalvetto ended without saving these animations. Recover one to go on "
                       "with it, discard it, or decide later."),
        this));
    m_pList = new QListWidget(this);
    m_pList->addItems(rows);
    m_pList->setCurrentRow(0);
    m_pList->setMinimumWidth(460);
    pLayout->addWidget(m_pList);

    auto* pButtons = new QHBoxLayout;
    pButtons->addStretch();
    auto* pRecover = new QPushButton(QStringLiteral("Recover"), this);
    auto* pDiscard = new QPushButton(QStringLiteral("Discard"), this);
    auto* pLater = new QPushButton(QStringLiteral("Later"), this);
    pRecover->setDefault(true);
    for (QPushButton* p : {pRecover, pDiscard, pLater})
        pButtons->addWidget(p);
    pLayout->addLayout(pButtons);
    connect(pRecover, &QPushButton::clicked, this, [this] { Choose(Choice::Recover); });
    connect(pDiscard, &QPushButton::clicked, this, [this] { Choose(Choice::Discard); });
    connect(pLater, &QPushButton::clicked, this, [this] { Choose(Choice::Later); });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { Choose(Choice::Recover); });
}

void CRecoverDlg::Choose(Choice choice) {
    // currentRow is -1 when no row is current; row 0 then stands in, even if the list is empty, so
    // m_nRow is never negative but need not name an existing row.
    const int nRow = m_pList->currentRow() < 0 ? 0 : m_pList->currentRow();
    // The copy may be all that is left of that work: it goes only once the user has said so
    // twice; No leaves the choice open.
    if (choice == Choice::Discard && !ConfirmDiscard(nRow))
        return;
    m_choice = choice;
    m_nRow = nRow;
    // Later ends with the same dialog result as Escape; Recover and Discard both accept, so only
    // m_choice tells them apart.
    if (choice == Choice::Later)
        reject();
    else
        accept();
}

bool CRecoverDlg::ConfirmDiscard(int nRow) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Discard"),
                    QStringLiteral("Delete this recovery copy? The unsaved work in it cannot be "
                                   "recovered afterwards."),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    // item gives null for a row that does not exist, as in an empty list; the question is then
    // asked without the row's text.
    if (const QListWidgetItem* pItem = m_pList->item(nRow))
        box.setInformativeText(pItem->text());
    return box.exec() == QMessageBox::Yes;
}

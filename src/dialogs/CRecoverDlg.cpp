#include "dialogs/CRecoverDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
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
    m_choice = choice;
    m_nRow = m_pList->currentRow() < 0 ? 0 : m_pList->currentRow();
    if (choice == Choice::Later)
        reject();
    else
        accept();
}

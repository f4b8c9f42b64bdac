/*
 * Builds the About box in one constructor: credit rows from kAboutRows at the top, the OK button
 * under them, and the help text taking the remaining height. The help text starts as raw bytes of
 * a Qt resource, passes through the Windows-1252 decoder, has its line breaks shortened and ends
 * in a read-only text box. The link and OK buttons are kept in members, and the tab order is set
 * from them last, once the widgets it joins exist.
 */
#include "app/AboutDlg.h"

#include <QDesktopServices>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/AboutSettings.h"
#include "app/ButtonImages.h"

// A resource that cannot be opened gives empty bytes, so the box then comes up with an empty help
// text instead of failing.
QByteArray LoadHelpText() {
    QFile f(QStringLiteral(":/kalvetto/help.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// Each byte becomes one QChar, so reserving bytes.size() is enough. 0x80 reads kHigh[0] and gives
// U+20AC, 0x81 finds a 0 and gives the replacement character U+FFFD, and 0xE4 lies outside the
// table and keeps its value as U+00E4.
QString DecodeWindows1252(const QByteArray& bytes) {
    // 0x80 to 0x9F are where the code page differs from Latin-1; 0 marks an unused byte.
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QString text;
    text.reserve(bytes.size());
    for (char c : bytes) {
        // Plain char may be signed: without the cast 0x80 could arrive as -128 and miss the range
        // test.
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 && b < 0xA0)
            text.append(kHigh[b - 0x80] ? QChar(kHigh[b - 0x80]) : QChar(0xFFFD));
        else
            text.append(QChar(b));
    }
    return text;
}

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("About Kalvetto"));
    auto* top = new QVBoxLayout(this);

    auto* head = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIconImage(32));
    icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    icon->setFixedWidth(48);
    head->addWidget(icon);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(14);
    // kAboutRows and m_pLinks both have 4 elements; the three numbers must change together.
    for (int i = 0; i < 4; ++i) {
        const AboutRow& row = kAboutRows[i];
        grid->addWidget(new QLabel(QString::fromUtf8(row.name), this), i, 0);
        auto* link = new QPushButton(QString::fromUtf8(row.address), this);
        // Buttons in a dialog are auto-default unless told otherwise, and a focused link would
        // then take Enter away from OK.
        link->setAutoDefault(false);
        link->setMinimumWidth(link->fontMetrics().horizontalAdvance(link->text()) + 24);
        const QUrl url(QString::fromUtf8(row.address));
        // The box stays open; a page that cannot be opened is not reported.
        connect(link, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(url); });
        grid->addWidget(link, i, 1);
        QString credit = QString::fromUtf8(row.line1);
        // Reads the first character, so a row without a second line needs an empty string here,
        // not null.
        if (*row.line2)
            credit += QStringLiteral("  ") + QString::fromUtf8(row.line2);
        grid->addWidget(new QLabel(credit, this), i, 2);
        m_pLinks[i] = link;
    }
    grid->setColumnStretch(2, 1);
    head->addLayout(grid, 1);
    top->addLayout(head);

    m_pOk = new QPushButton(QStringLiteral("OK"), this);
    m_pOk->setDefault(true);
    connect(m_pOk, &QPushButton::clicked, this, &QDialog::accept);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch();
    okRow->addWidget(m_pOk);
    okRow->addStretch();
    top->addLayout(okRow);

    m_richText = new QPlainTextEdit(this);
    m_richText->setReadOnly(true);
    m_richText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_richText->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_richText->setTabStopDistance(m_richText->fontMetrics().horizontalAdvance(QLatin1Char('x')) *
                                   8);
    // The stored text keeps its CRLF breaks; the box shows lines.
    QString text = DecodeWindows1252(LoadHelpText());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_richText->setPlainText(text);
    m_richText->moveCursor(QTextCursor::Start);
    m_richText->setMinimumHeight(230);
    top->addWidget(m_richText, 1);

    // Tab order: OK, the first, second and fourth link, the help text, the third link.
    setTabOrder(m_pOk, m_pLinks[0]);
    // Each call places its second widget right after its first, so the calls follow the chain from
    // its start.
    setTabOrder(m_pLinks[0], m_pLinks[1]);
    setTabOrder(m_pLinks[1], m_pLinks[3]);
    setTabOrder(m_pLinks[3], m_richText);
    setTabOrder(m_richText, m_pLinks[2]);
    m_pOk->setFocus();
    resize(640, 440);
}

#include "dialogs/CFontDlgKv.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <climits>
#include <cstdlib>

// The face's upright style of normal weight and width: "Regular", "Book", "Roman" rather than
// "Condensed Italic" or "Oblique", whichever the face lists first.
QString RegularStyleOf(const QString& strFamily) {
    static const char* const kWidthWords[] = {"Condensed", "Narrow", "Compressed", "Expanded",
                                              "Extended",  "Wide",   "Semi",       "Extra",
                                              "Ultra",     "Demi",   "Oblique",    "Italic"};
    QString strBest;
    int nBest = INT_MAX;
    for (const QString& strStyle : QFontDatabase::styles(strFamily)) {
        int nScore = QFontDatabase::italic(strFamily, strStyle) ? 100000 : 0;
        nScore += 10 * std::abs(QFontDatabase::weight(strFamily, strStyle) - QFont::Normal);
        for (const char* pszWord : kWidthWords)
            if (strStyle.contains(QLatin1String(pszWord), Qt::CaseInsensitive))
                nScore += 1000;
        nScore += static_cast<int>(strStyle.size());  // "Regular" before "Regular Text"
        if (nScore < nBest) {
            nBest = nScore;
            strBest = strStyle;
        }
    }
    return strBest;
}

CFontDlgKv::CFontDlgKv(QWidget* pParent) : QDialog(pParent) {
    setWindowTitle(tr("Font"));
    // The platform's chooser, kept inside this dialog as a plain widget; OK and Cancel are
    // this dialog's own.
    m_pFontChooser = new QFontDialog(this);
    m_pFontChooser->setWindowFlags(Qt::Widget);
    m_pFontChooser->setOptions(QFontDialog::DontUseNativeDialog | QFontDialog::NoButtons);
    m_stcText = new QLabel(QStringLiteral("Texte à insérer :"), this);
    m_editText = new QPlainTextEdit(this);
    m_editText->setObjectName(QStringLiteral("m_editText"));
    m_editText->setTabChangesFocus(false);
    m_editText->setMinimumHeight(100);
    m_stcText->setBuddy(m_editText);
    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pFontChooser);
    pLayout->addWidget(m_stcText);
    pLayout->addWidget(m_editText);
    pLayout->addWidget(pButtons);

    connect(pButtons, &QDialogButtonBox::accepted, this, &CFontDlgKv::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &CFontDlgKv::reject);
    // Escape inside the chooser closes only the chooser widget: it closes the whole dialog.
    connect(m_pFontChooser, &QDialog::rejected, this, &CFontDlgKv::reject);
    connect(m_pFontChooser, &QDialog::accepted, this, &CFontDlgKv::accept);
    connect(m_pFontChooser, &QFontDialog::currentFontChanged, this, &CFontDlgKv::OnFontChoice);
    // The chooser alone would start on the first face and size of its lists; the default choice
    // is the desktop's own font.
    m_pFontChooser->setCurrentFont(QApplication::font());
    // The chooser's lists are its face, style and size lists, in that order.
    const QList<QListView*> lists = m_pFontChooser->findChildren<QListView*>();
    if (!lists.isEmpty() && lists.front()->selectionModel() != nullptr) {
        m_pFaceList = lists.front();
        m_pFaceList->installEventFilter(this);
        m_pFaceList->viewport()->installEventFilter(this);
        connect(m_pFaceList->selectionModel(), &QItemSelectionModel::currentChanged, this,
                &CFontDlgKv::OnFamilyPicked);
    }
    m_fontText = m_pFontChooser->currentFont();
    m_editText->setFont(m_fontText);
}

QFont CFontDlgKv::GetCurrentFont() const {
    return m_pFontChooser->currentFont();
}

// Runs after the chooser's own handling of a face picked in its list, which keeps the previous
// style's name when the face has it and otherwise takes the face's first style, often a
// slanted or condensed one: a face picked starts in its regular style.
void CFontDlgKv::OnFamilyPicked() {
    // Only a face the user picks: a font set by a caller keeps its style.
    if (!m_bUserInList)
        return;
    const QFont current = m_pFontChooser->currentFont();
    const QString strRegular = RegularStyleOf(current.family());
    if (strRegular.isEmpty() || strRegular == current.styleName())
        return;
    QFont regular = QFontDatabase::font(current.family(), strRegular,
                                        current.pointSize() > 0 ? current.pointSize() : 12);
    regular.setUnderline(current.underline());
    regular.setStrikeOut(current.strikeOut());
    m_pFontChooser->setCurrentFont(regular);
}

bool CFontDlgKv::eventFilter(QObject* pWatched, QEvent* pEvent) {
    switch (pEvent->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
            m_bUserInList = true;
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::KeyRelease:
        case QEvent::FocusOut:
            m_bUserInList = false;
            break;
        default:
            break;
    }
    return QDialog::eventFilter(pWatched, pEvent);
}

void CFontDlgKv::OnFontChoice(const QFont& font) {
    m_fontText = font;
    m_editText->setFont(m_fontText);
    // While a size or a name is being typed the keys stay where they are; a choice made in a
    // list sends them to the text.
    if (qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr)
        return;
    m_editText->setFocus(Qt::OtherFocusReason);
}

void CFontDlgKv::accept() {
    m_strText = m_editText->toPlainText();
    QDialog::accept();
}

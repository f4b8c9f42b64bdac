#include "dialogs/CFontDlgKv.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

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
    m_fontText = m_pFontChooser->currentFont();
    m_editText->setFont(m_fontText);
}

QFont CFontDlgKv::GetCurrentFont() const {
    return m_pFontChooser->currentFont();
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

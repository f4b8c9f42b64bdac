/*
 * Runs the font dialog and translates its QFont and text into a CFontChoice; a dialog that is not
 * accepted gives nullopt.
 */
#include "app/QtFontPort.h"

#include <cmath>

#include "dialogs/CFontDlgKv.h"

CFontChoice FontChoiceFromQt(const QFont& font, const QString& strText) {
    CFontChoice choice;
    // pointSizeF is -1 for a font sized in pixels, and the pixel size is taken then.
    const double dPoints = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
    // 10.5 points become 105.
    choice.nPointSize = static_cast<int>(std::lround(dPoints * 10));
    choice.nWeight = font.weight();
    choice.bItalic = font.italic();
    choice.bUnderline = font.underline();
    choice.bStrikeOut = font.strikeOut();
    choice.strFaceName = font.family().toStdString();
    QString text = strText;
    // Reduced to "\n" first, or an existing "\r\n" would become "\r\r\n" in the next step.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    choice.strText = text.toStdString();
    return choice;
}

std::optional<CFontChoice> CQtFontPort::RunFontDialog() {
    // A new dialog each time: it opens with the default choice and an empty text box.
    CFontDlgKv dialog(m_pParent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return FontChoiceFromQt(dialog.GetCurrentFont(), dialog.GetText());
}

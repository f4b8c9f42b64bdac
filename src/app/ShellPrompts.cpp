/*
 * Puts the questions and failures of the file commands to the user through Qt message boxes and
 * file dialogs. Each call builds its dialog on the stack, blocks until it is closed and turns the
 * result into a plain answer, so callers see an enum or an optional path and no Qt button codes.
 */
#include "app/ShellPrompts.h"

#include <QFileDialog>
#include <QMessageBox>

#include "app/FileFolders.h"
#include "app/StringTable.h"

SaveAnswer CQtShellPrompts::AskSaveChanges(const QString& strName) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kAppTitle),
                    QStringLiteral("Save changes to %1?").arg(strName),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, m_pParent);
    box.setDefaultButton(QMessageBox::Yes);
    // Escape and the box's close button give Cancel, so dismissing the box is not taken as No.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
        case QMessageBox::Yes:
            return SaveAnswer::Yes;
        case QMessageBox::No:
            return SaveAnswer::No;
        default:
            return SaveAnswer::Cancel;
    }
}

void CQtShellPrompts::ShowFileError(const QString& strText, const QString& strDetail) {
    QMessageBox box(QMessageBox::Warning, QString::fromUtf8(kAppTitle), strText, QMessageBox::Ok,
                    m_pParent);
    // A detail equal to the main text is left out, or the box would show the same sentence twice.
    if (!strDetail.isEmpty() && strDetail != strText)
        box.setInformativeText(strDetail);
    box.exec();
}

void CQtShellPrompts::ShowError(const QString& strText) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Error"), strText, QMessageBox::Ok,
                    m_pParent);
    box.exec();
}

std::optional<QString> CQtShellPrompts::GetOpenPath() {
    QFileDialog dlg(m_pParent);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({QStringLiteral("Kalvetto Files (*.klv)"),
                        QStringLiteral("GIF Files (*.gif)"), QStringLiteral("All Files (*)")});
    // A typed name without an extension means a GIF file.
    dlg.setDefaultSuffix(QStringLiteral("gif"));
    const QString strPath = ExecFileDialog(dlg, FileFolder::Document);
    // An empty path is taken as no file chosen, so a caller that gets a value has a path with text
    // in it.
    if (strPath.isEmpty())
        return std::nullopt;
    return strPath;
}

std::optional<QString> CQtShellPrompts::GetSavePath(const QString& strProposed) {
    QFileDialog dlg(m_pParent);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters({QStringLiteral("Kalvetto (*.klv)"), QStringLiteral("All Files (*)")});
    // A name typed without an extension gets this one: "walk" becomes "walk.klv".
    dlg.setDefaultSuffix(QStringLiteral("klv"));
    // A proposal with a folder of its own (the file opened) starts there; a bare name starts
    // in the folder last saved to or opened from.
    const QString strPath = ExecFileDialog(dlg, FileFolder::Document, strProposed);
    if (strPath.isEmpty())
        return std::nullopt;
    return strPath;
}

/*
 * Keeps the last used folder of each kind of file dialog in a settings store that
 * SetFileFolderSettings must supply first. ExecFileDialog reads the folder before the dialog runs
 * and writes it only after a file is accepted, so Cancel leaves it unchanged.
 */
#include "app/FileFolders.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QSettings>

namespace {

// Does not own the store. A QPointer becomes null when the store is destroyed, and later calls
// then act as if none had been set.
QPointer<QSettings> g_pSettings;

QString Key(FileFolder folder) {
    switch (folder) {
        case FileFolder::Document:
            return QStringLiteral("Folders/Document");
        case FileFolder::Export:
            return QStringLiteral("Folders/Export");
        case FileFolder::Import:
            return QStringLiteral("Folders/Import");
        case FileFolder::InsertBitmap:
            return QStringLiteral("Folders/InsertBitmap");
    }
    return {};
}

}  // namespace

void SetFileFolderSettings(QSettings* pSettings) {
    g_pSettings = pSettings;
}

QString RememberedFolder(FileFolder folder) {
    if (!g_pSettings)
        return {};
    const QString strFolder = g_pSettings->value(Key(folder)).toString();
    if (strFolder.isEmpty() || !QFileInfo(strFolder).isDir())
        return {};
    return strFolder;
}

void RememberFolder(FileFolder folder, const QString& strChosenPath) {
    if (!g_pSettings || strChosenPath.isEmpty())
        return;
    // Stores the parent folder: "/a/b/c.gif" is kept as "/a/b".
    g_pSettings->setValue(Key(folder), QFileInfo(strChosenPath).absolutePath());
}

QString ExecFileDialog(QFileDialog& dlg, FileFolder folder, const QString& strProposed) {
    const QString strStart = RememberedFolder(folder);
    if (!strStart.isEmpty() && !strProposed.contains(QLatin1Char('/')))
        dlg.setDirectory(strStart);
    // Follows setDirectory, so a bare name is taken within the remembered folder.
    if (!strProposed.isEmpty())
        dlg.selectFile(strProposed);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    const QString strChosen = dlg.selectedFiles().first();
    RememberFolder(folder, strChosen);
    return strChosen;
}

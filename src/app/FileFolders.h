// The folder each kind of file dialog starts in: the last one the user chose a file in for that
// kind (open and save, export, import, insert bitmap), kept in the settings store under
// [Folders]. Without a settings store (tests, or before start-up) nothing is remembered.
#pragma once

#include <QString>

#include "view/ports/ViewDialogsPort.h"

class QFileDialog;
class QSettings;

// The store the folders are kept in; null forgets nothing and remembers nothing.
void SetFileFolderSettings(QSettings* pSettings);

// The remembered folder of that kind, or an empty string when there is none or it is gone.
QString RememberedFolder(FileFolder folder);
// Keeps the folder of strChosenPath as the folder of that kind.
void RememberFolder(FileFolder folder, const QString& strChosenPath);

// Starts dlg in the remembered folder of its kind (it keeps its own start otherwise), runs it,
// and remembers the folder of the file chosen. A proposed name is put in the name field; one
// with a folder of its own starts there instead. The chosen path, or an empty one on Cancel.
QString ExecFileDialog(QFileDialog& dlg, FileFolder folder, const QString& strProposed = {});

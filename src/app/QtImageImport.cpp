/*
 * Leads the user through an image import: a file dialog, then the options dialog, with one picture
 * decoded in between for the preview. Cancelling either dialog, or a failed read, gives nullopt
 * and leaves the remembered settings untouched.
 */
#include "app/QtImageImport.h"

#include <QFileDialog>
#include <QMessageBox>

#include "dialogs/CImageImportDlg.h"
#include "dialogs/PictureChoices.h"
#include "document/MemoryBudget.h"

std::optional<CImageImportChoice> CQtImageImport::AskImageImport(CSize sizeFrame,
                                                                 int nInsertBefore) {
    QFileDialog files(m_pParent, QStringLiteral("Choose pictures to import"));
    files.setFileMode(QFileDialog::ExistingFiles);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilter(QString::fromUtf8(kPictureNameFilters));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return std::nullopt;
    std::vector<std::string> chosen;
    for (const QString& strPath : files.selectedFiles())
        chosen.push_back(strPath.toStdString());

    // The preview's picture: the first of the first file, within what the budget leaves beside
    // one frame more.
    CGreyPicture first;
    try {
        // front() is valid because an empty selection has already returned. Only the first file is
        // decoded here, so a bad file further down the list does not show at this point.
        m_reader.ReadPictures(chosen.front(), GetDecodePixelLimit(1, sizeFrame, 1),
                              [&first](CGreyPicture&& picture) {
                                  first = std::move(picture);
                                  // Returning false ends the reading, so an animated file is not
                                  // decoded to its end for one preview.
                                  return false;
                              });
    } catch (const std::exception& e) {
        QMessageBox::critical(
            m_pParent, QStringLiteral("Error"),
            QString::fromStdString(std::string(e.what()) + " Nothing was imported."));
        return std::nullopt;
    }

    CImageImportDlg dlg(m_pParent, sizeFrame, nInsertBefore, chosen, std::move(first), m_settings);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    // Stored only after acceptance; the next import starts from these.
    m_settings = dlg.GetSettings();
    return CImageImportChoice{dlg.GetFiles(), m_settings, dlg.IsNewAnimation(),
                              dlg.GetFrameSize()};
}

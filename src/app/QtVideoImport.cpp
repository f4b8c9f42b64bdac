/*
 * Leads the user through a video import: a file dialog, a first look at the video for its details,
 * then the options dialog with a preview. Cancelling or an unreadable video gives nullopt, and the
 * remembered settings change only on acceptance.
 */
#include "app/QtVideoImport.h"

#include <QFileDialog>
#include <QMessageBox>

#include "dialogs/CVideoImportDlg.h"

namespace {

constexpr char kNameFilters[] =
    "Videos (*.mp4 *.m4v *.mkv *.webm *.mov *.avi *.mpg *.mpeg *.ogv *.wmv *.flv *.gif);;"
    "All Files (*)";

}  // namespace

std::optional<CVideoImportChoice> CQtVideoImport::AskVideoImport(CSize sizeFrame, int nInsertBefore,
                                                                 int nFrameCount) {
    QFileDialog files(m_pParent, QStringLiteral("Choose a video to import"));
    files.setFileMode(QFileDialog::ExistingFile);
    files.setAcceptMode(QFileDialog::AcceptOpen);
    files.setNameFilter(QString::fromUtf8(kNameFilters));
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return std::nullopt;
    const std::string strPath = files.selectedFiles().front().toStdString();

    // The preview's pictures, each from a reader of its own, within what the budget leaves
    // beside the animation; the reader refuses anything but a regular file before opening it.
    const std::uint64_t nMaxPixels = GetVideoPixelLimit(nFrameCount, sizeFrame);
    CVideoInfo info;
    try {
        // Opening the video here reports an unreadable one before the options dialog appears. The
        // temporary reader is gone once the details are copied out.
        info = CVideoReader(strPath, nMaxPixels).GetInfo();
    } catch (const std::exception& e) {
        QMessageBox::critical(
            m_pParent, QStringLiteral("Error"),
            QString::fromStdString(std::string(e.what()) + " Nothing was imported."));
        return std::nullopt;
    }
    // Holds strPath by reference, so it must not be called after this function returns; the dialog
    // that receives it is a local declared later and goes first.
    const auto pictureAt = [&strPath, nMaxPixels](double dStart) {
        CVideoReader reader(strPath, nMaxPixels);
        // Only the start time is set; the other settings keep their defaults, whatever the dialog
        // shows.
        CVideoImportSettings at;
        at.dStart = dStart;
        return ReadVideoPreview(reader, at);
    };

    CVideoImportDlg dlg(m_pParent, sizeFrame, nInsertBefore, nFrameCount, strPath, info, pictureAt,
                        m_settings);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    m_settings = dlg.GetSettings();
    return CVideoImportChoice{strPath, m_settings, dlg.IsNewAnimation(), dlg.GetFrameSize()};
}

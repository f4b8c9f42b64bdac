#pragma once
// The view's dialogs on Qt: "Zoom", "Animation properties", "Preview", the file dialogs, "Animated
// GIF options" and the progress dialog of long exports and imports; and "New" for the document.

#include <QPointer>
#include <QSettings>
#include <QString>
#include <QWidget>

#include <optional>

#include "raster/Types.h"
#include "view/ports/ViewDialogsPort.h"

class CQtViewDialogs : public IViewDialogsPort {
  public:
    explicit CQtViewDialogs(QWidget* pParent = nullptr) : m_pParent(pParent) {}
    // The window the dialogs are centred on and modal to.

    // "New" with the presets; the checked size after OK, none after Cancel.
    std::optional<CSize> RunNewOptionDlg(CSize sizePreset);

    bool DoViewOptionDlg(int& nZoomFactor) override;
    bool DoAnimPropertyDlg(int& nDefaultTime) override;
    void DoPlayDlg(CKalvettoDoc& doc, int nScale, int nFirst, int nLast) override;
    std::optional<std::string> DoFileDialog(const FileDialogOptions& options) override;
    bool DoGifOptionsDlg(GifExportOptions& options) override;
    bool RunWithProgress(const std::string& strCaption,
                         const std::function<void(IProgressSink&)>& work) override;
    bool DoSheetOptionDlg(int& nColumns, int& nPadding, int nFrames) override;
    bool DoCArrayOptionDlg(CArrayOptions& options) override;
    bool DoExportOptionDlg(ExportOptionChoice& choice) override;
    bool DoOnionSkinDlg(COnionOptions& options, double dStrength) override;

    // Where the choices of "Animated GIF options" and "Onion skin options" are remembered; none:
    // not remembered.
    void SetSettings(QSettings* pSettings) { m_pSettings = pSettings; }

    // How long work runs before its progress dialog appears.
    void SetProgressDelay(int nMs) { m_nProgressDelayMs = nMs; }

  private:
    QPointer<QWidget> m_pParent;
    QSettings* m_pSettings = nullptr;
    int m_nProgressDelayMs = 500;
};

// "Name (*.ext)|*.ext|All Files (*.*)|*.*||" as Qt's name filters, "Name (*.ext);;All Files (*)":
// on Linux "*.*" would hide every file whose name has no dot.
QString ToQtNameFilters(const std::string& strFilter);

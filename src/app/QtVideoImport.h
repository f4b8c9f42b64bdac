#pragma once
// "Video..." on Qt: a file dialog for one video, then the options dialog with its preview; the
// video is read by FFmpeg's libraries.

#include <QPointer>
#include <QWidget>

#include "view/ports/VideoImportPort.h"

class CQtVideoImport : public IVideoImportPort {
  public:
    explicit CQtVideoImport(QWidget* pParent) : m_pParent(pParent) {}

    std::optional<CVideoImportChoice> AskVideoImport(CSize sizeFrame, int nInsertBefore,
                                                     int nFrameCount) override;

  private:
    QPointer<QWidget> m_pParent;
    // The options chosen last time are offered again.
    CVideoImportSettings m_settings;
};

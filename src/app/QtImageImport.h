#pragma once
// "Import image sequence..." on Qt: a file dialog for one or more pictures, then the options
// dialog with its preview; the pictures are decoded by Qt's image readers.

#include <QPointer>
#include <QWidget>

#include "app/QtPictureReader.h"
#include "view/ports/ImageImportPort.h"

class CQtImageImport : public IImageImportPort {
  public:
    explicit CQtImageImport(QWidget* pParent) : m_pParent(pParent) {}

    std::optional<CImageImportChoice> AskImageImport(CSize sizeFrame, int nInsertBefore) override;
    IPictureReader& GetPictureReader() override { return m_reader; }

  private:
    QPointer<QWidget> m_pParent;
    CQtPictureReader m_reader;
    // The options chosen last time are offered again.
    CImageImportSettings m_settings;
};

#pragma once
// What the document needs from the application when it makes a new animation: whether this is
// the first new animation since start-up (made without asking), and the "New" size dialog.
// The shell implements it; tests use a fake.

#include "raster/Types.h"

class INewDocumentPort {
  public:
    virtual ~INewDocumentPort() = default;

    // The application's m_bFirstNewDocument.
    virtual bool IsFirstNewDocument() const = 0;
    virtual void SetFirstNewDocument(bool bFirst) = 0;
    // Runs CNewOptionDlg modally with its width and height preset to sizePreset and returns the
    // width and height it holds when it closes, whatever button closed it (the presets after
    // Cancel; values within 8 to 1024 after OK).
    virtual CSize RunNewOptionDlg(CSize sizePreset) = 0;
};

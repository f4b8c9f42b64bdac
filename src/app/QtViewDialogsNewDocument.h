#pragma once
// The document's side of a new animation on Qt: whether it is the first one since start-up (made
// without asking), and the "New" size dialog.

#include <QPointer>
#include <QWidget>

#include "document/KalvettoDocPort.h"

class CQtNewDocumentPort : public INewDocumentPort {
  public:
    explicit CQtNewDocumentPort(QWidget* pParent = nullptr) : m_pParent(pParent) {}
    void SetParentWidget(QWidget* pParent) { m_pParent = pParent; }

    bool IsFirstNewDocument() const override { return m_bFirstNewDocument; }
    void SetFirstNewDocument(bool bFirst) override { m_bFirstNewDocument = bFirst; }
    CSize RunNewOptionDlg(CSize sizePreset) override;

  private:
    QPointer<QWidget> m_pParent;
    bool m_bFirstNewDocument = true;
};

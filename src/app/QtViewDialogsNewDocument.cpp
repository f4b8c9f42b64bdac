#include "app/QtViewDialogsNewDocument.h"

#include "dialogs/CNewOptionDlg.h"

// Whatever button closes it, the dialog's members are the size: the presets after Cancel.
CSize CQtNewDocumentPort::RunNewOptionDlg(CSize sizePreset) {
    CNewOptionDlg dlg(m_pParent);
    dlg.m_nWidth = sizePreset.cx;
    dlg.m_nHeight = sizePreset.cy;
    dlg.DoModal();
    return CSize(dlg.m_nWidth, dlg.m_nHeight);
}

// Zoom, animation properties and the previews.

#include "document/KalvettoDoc.h"
#include "view/history/TimeChange.h"
#include "view/KalvettoView.h"

bool CKalvettoView::RouteZoomPreviewCommand(UINT nID, CCmdUI* pUI) {
    void (CKalvettoView::*pHandler)() = nullptr;
    switch (nID) {
        case ID_VIEW_ZOOM:
            pHandler = &CKalvettoView::OnViewZoom;
            break;
        case ID_VIEW_PROPERTIES:
            pHandler = &CKalvettoView::OnViewProperties;
            break;
        case ID_VIEW_PREVIEW:
            pHandler = &CKalvettoView::OnViewPreview;
            break;
        case ID_VIEW_PREVIEW_SEGMENT:
            pHandler = &CKalvettoView::OnViewPreviewSegment;
            break;
        default:
            return false;
    }
    // Always enabled.
    if (pUI != nullptr)
        pUI->Enable(true);
    else
        (this->*pHandler)();
    return true;
}

void CKalvettoView::OnViewProperties() {
    if (m_pViewDialogs == nullptr)
        return;
    const int nBefore = m_pDoc->GetDefaultFrameTime();
    int nDefaultTime = nBefore;
    if (!m_pViewDialogs->DoAnimPropertyDlg(nDefaultTime))
        return;
    m_pDoc->SetDefaultFrameTime(nDefaultTime);
    m_pDoc->SetModifiedFlag();
    if (nDefaultTime != nBefore)
        RecordChange(std::make_shared<CTimeChange>(0, nBefore, nDefaultTime), HISTORY_FRAME_LIST,
                     "default time");
}

void CKalvettoView::OnViewPreview() {
    if (m_pViewDialogs == nullptr)
        return;
    CommitForOutput();
    m_pViewDialogs->DoPlayDlg(*m_pDoc, m_nZoom, 0, m_pDoc->GetFrameCount() - 1);
}

// The segment fields are 1-based; a first after the last, or numbers past the frame count, are
// passed as they are and played as the player plays them.
void CKalvettoView::OnViewPreviewSegment() {
    if (m_pViewDialogs == nullptr)
        return;
    CommitForOutput();
    m_pViewDialogs->DoPlayDlg(*m_pDoc, m_nZoom, m_pFrameWnd->GetSegmentFrom() - 1,
                              m_pFrameWnd->GetSegmentTo() - 1);
}

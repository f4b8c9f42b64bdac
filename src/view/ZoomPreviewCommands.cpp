// Zoom, animation properties and the previews.

#include "document/KalvettoDoc.h"
#include "view/history/TimeChange.h"
#include "view/KalvettoView.h"

CKalvettoView::CommandMap CKalvettoView::ZoomPreviewCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_VIEW_ZOOM, &CKalvettoView::OnViewZoom, &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_VIEW_PROPERTIES, &CKalvettoView::OnViewProperties,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_VIEW_PREVIEW, &CKalvettoView::OnViewPreview, &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_VIEW_PREVIEW_SEGMENT, &CKalvettoView::OnViewPreviewSegment,
         &CKalvettoView::OnUpdateAlwaysEnabled},
    };
    return kMap;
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

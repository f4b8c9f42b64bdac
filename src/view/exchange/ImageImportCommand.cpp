// File > Import > "Import image sequence...": pictures of other programs as new frames, read
// aside under the progress dialog and inserted before the current frame in one step.

#include "document/import/ImageSequence.h"
#include "document/WorkerThreads.h"
#include "document/KalvettoDoc.h"
#include "view/ports/ImageImportPort.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnFileImportImages() {
    if (m_pImageImport == nullptr || m_pViewDialogs == nullptr)
        return;
    const int nCount = m_pDoc->GetFrameCount();
    const int nInsertBefore = m_nCurFrame >= 0 && m_nCurFrame < nCount ? m_nCurFrame : 0;
    const std::optional<CImageImportChoice> choice =
        m_pImageImport->AskImageImport(m_pDoc->GetFrameSize(), nInsertBefore);
    if (choice && !choice->files.empty()) {
        CKalvettoDoc imported;
        imported.SetFrameSize(m_pDoc->GetFrameSize());
        IPictureReader& reader = m_pImageImport->GetPictureReader();
        CImageImportResult result;
        const bool bDone =
            m_pViewDialogs->RunWithProgress("Import image sequence", [&](IProgressSink& sink) {
                result = ImportImageSequence(
                    imported, nCount, choice->files, choice->settings, reader,
                    [&sink](int nDone, int nTotal) { return sink.Step(nDone, nTotal); },
                    GetWorkerThreads());
            });
        if (bDone && result.outcome == CImageImportResult::Outcome::Refused) {
            m_pPrompts->MessageBox(result.strMessage, "Error");
        } else if (bDone && result.outcome == CImageImportResult::Outcome::Imported) {
            if (InsertImportedFrames(imported, choice->files.front()))
                m_pFrameWnd->SetSegmentRange(m_pDoc->GetFrameCount());
        }
    }
    m_pWnd->Invalidate(EraseBackground::No);
}

// File > Import > "Import image sequence..." and "Video...": pictures of other programs as new
// frames, read aside under the progress dialog and inserted before the current frame in one
// step, or made a new animation of their own.

#include "document/KalvettoDoc.h"
#include "document/WorkerThreads.h"
#include "document/import/ImageSequence.h"
#include "document/import/VideoImport.h"
#include "view/KalvettoView.h"
#include "view/ports/ImageImportPort.h"
#include "view/ports/NewAnimationPort.h"
#include "view/ports/VideoImportPort.h"

namespace {

// What an import reads into: an empty animation of the frames' size.
void PrepareFrames(CKalvettoDoc& imported, CSize sizeFrame) {
    imported.SetFrameSize(sizeFrame);
    imported.SetModifiedFlag(false);
}

}  // namespace

// Common ending of both import commands, run once the progress dialog has closed. strPath serves
// only to name the source in the messages of InsertImportedFrames.
void CKalvettoView::FinishImport(bool bDone, const CImageImportResult& result,
                                 CKalvettoDoc& imported, const std::string& strPath,
                                 bool bNewAnimation) {
    // A Cancel may show in the dialog's answer or in the import's outcome; either way the frames
    // read aside are dropped without a message.
    if (!bDone || result.outcome == CImageImportResult::Outcome::Cancelled)
        return;
    if (result.outcome == CImageImportResult::Outcome::Refused) {
        m_pPrompts->MessageBox(result.strMessage, "Error");
        return;
    }
    // The port needs no null test here: both commands go ahead with a new animation only after
    // finding the port and getting true from SaveModified.
    if (bNewAnimation) {
        m_pNewAnimation->OpenAsNewAnimation(imported);
        return;
    }
    // When the frame limit or the memory budget refuses the frames, the segment fields stay as
    // they are.
    if (InsertImportedFrames(imported, strPath))
        m_pFrameWnd->SetSegmentRange(m_pDoc->GetFrameCount());
}

void CKalvettoView::OnFileImportImages() {
    if (m_pImageImport == nullptr || m_pViewDialogs == nullptr)
        return;
    const int nCount = m_pDoc->GetFrameCount();
    // Same fallback as in InsertImportedFrames, so the position handed to the dialog is the one
    // used later: with 5 frames, a current index of -1 or 5 gives 0.
    const int nInsertBefore = m_nCurFrame >= 0 && m_nCurFrame < nCount ? m_nCurFrame : 0;
    const std::optional<CImageImportChoice> choice =
        m_pImageImport->AskImageImport(m_pDoc->GetFrameSize(), nInsertBefore);
    const bool bNew = choice && choice->bNewAnimation;
    // SaveModified is asked only for a new animation, and before any picture is read; a false
    // answer skips the import.
    if (choice && !choice->files.empty() &&
        (!bNew || (m_pNewAnimation != nullptr && m_pNewAnimation->SaveModified()))) {
        CKalvettoDoc imported;
        // Inserted frames must have the open animation's size; only a new animation takes the size
        // chosen in the dialog.
        PrepareFrames(imported, bNew ? choice->sizeFrame : m_pDoc->GetFrameSize());
        IPictureReader& reader = m_pImageImport->GetPictureReader();
        CImageImportResult result;
        const bool bDone =
            m_pViewDialogs->RunWithProgress("Import image sequence", [&](IProgressSink& sink) {
                result = ImportImageSequence(
                    imported, bNew ? 0 : nCount, choice->files, choice->settings, reader,
                    [&sink](int nDone, int nTotal) { return sink.Step(nDone, nTotal); },
                    GetWorkerThreads());
            });
        // front() relies on the empty list having been turned away above; the first file stands
        // for the whole sequence in messages.
        FinishImport(bDone, result, imported, choice->files.front(), bNew);
    }
    m_pWnd->Invalidate(EraseBackground::No);
}

void CKalvettoView::OnFileImportVideo() {
    if (m_pVideoImport == nullptr || m_pViewDialogs == nullptr)
        return;
    const int nCount = m_pDoc->GetFrameCount();
    const int nInsertBefore = m_nCurFrame >= 0 && m_nCurFrame < nCount ? m_nCurFrame : 0;
    const std::optional<CVideoImportChoice> choice =
        m_pVideoImport->AskVideoImport(m_pDoc->GetFrameSize(), nInsertBefore, nCount);
    const bool bNew = choice && choice->bNewAnimation;
    if (choice && (!bNew || (m_pNewAnimation != nullptr && m_pNewAnimation->SaveModified()))) {
        CKalvettoDoc imported;
        PrepareFrames(imported, bNew ? choice->sizeFrame : m_pDoc->GetFrameSize());
        // With 40 frames open, an insertion counts 40 and a new animation 0. The reader's pixel
        // limit and the import both use this number.
        const int nExisting = bNew ? 0 : nCount;
        CImageImportResult result;
        const bool bDone =
            m_pViewDialogs->RunWithProgress("Import video", [&](IProgressSink& sink) {
                // Failures are caught inside the callback, so none passes through RunWithProgress;
                // they become a refusal that FinishImport shows like any other.
                try {
                    // Opened here, not in the dialog: a file replaced meanwhile is read as it is
                    // now, and anything but a regular file is refused before it is opened.
                    CVideoReader reader(choice->strPath,
                                        GetVideoPixelLimit(nExisting, imported.GetFrameSize()));
                    result = ImportVideo(
                        imported, nExisting, reader, choice->settings,
                        [&sink](int nDone, int nTotal) { return sink.Step(nDone, nTotal); });
                } catch (const std::exception& e) {
                    result = {CImageImportResult::Outcome::Refused,
                              std::string(e.what()) + " Nothing was imported."};
                }
            });
        FinishImport(bDone, result, imported, choice->strPath, bNew);
    }
    // Reached also when the dialog was dismissed or the import failed; only a missing port returns
    // without a repaint.
    m_pWnd->Invalidate(EraseBackground::No);
}

// Exports and imports through file dialogs.

#include <exception>
#include <string>

#include "document/AnimationImport.h"
#include "document/Archive.h"
#include "document/ArchiveFile.h"
#include "document/GifImport.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "view/KalvettoView.h"

namespace {

constexpr char kGifFilter[] = "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||";
constexpr char kBmpFilter[] = "BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
constexpr char kKlvFilter[] = "ext Files (*.klv)|*.klv|All Files (*.*)|*.*||";
constexpr char kErrorCaption[] = "Error";

FileDialogOptions Dialog(FileDialogKind kind, const char* pszDefExt, const char* pszFilter) {
    FileDialogOptions options;
    options.kind = kind;
    options.strDefExt = pszDefExt;
    options.strFilter = pszFilter;
    options.bHideReadOnly = true;
    options.bOverwritePrompt = true;
    return options;
}

}  // namespace

bool CKalvettoView::RouteFileExchangeCommand(UINT nID, CCmdUI* pUI) {
    switch (nID) {
        case ID_FILE_EXPORT_GIF:
        case ID_FILE_EXPORT_BMP:
        case ID_FILE_IMPORT_GIF:
        case ID_FILE_IMPORT_KLV:
            break;
        default:
            return false;
    }
    // Always enabled.
    if (pUI != nullptr) {
        pUI->Enable(true);
        return true;
    }
    switch (nID) {
        case ID_FILE_EXPORT_GIF:
            OnFileExportGif();
            break;
        case ID_FILE_EXPORT_BMP:
            OnFileExportBmp();
            break;
        case ID_FILE_IMPORT_GIF:
            OnFileImportGif();
            break;
        case ID_FILE_IMPORT_KLV:
            OnFileImportAnimation();
            break;
    }
    return true;
}

// The exports write each file completely or not at all; a failure is shown with the file's
// name instead of ending in silence.
void CKalvettoView::OnFileExportGif() {
    if (m_pViewDialogs == nullptr)
        return;
    // An open-kind dialog, as the command always had.
    const std::optional<std::string> path =
        m_pViewDialogs->DoFileDialog(Dialog(FileDialogKind::Open, "gif", kGifFilter));
    if (!path)
        return;
    try {
        m_pDoc->ExportGif(*path);
    } catch (const std::exception& e) {
        m_pPrompts->MessageBox(e.what(), kErrorCaption);
    }
}

void CKalvettoView::OnFileExportBmp() {
    if (m_pViewDialogs == nullptr)
        return;
    const std::optional<std::string> path =
        m_pViewDialogs->DoFileDialog(Dialog(FileDialogKind::Save, "bmp", kBmpFilter));
    if (!path)
        return;
    try {
        m_pDoc->ExportBmpSeries(*path);
    } catch (const std::exception& e) {
        m_pPrompts->MessageBox(e.what(), kErrorCaption);
    }
}

// Inserts the GIF's pictures before the current frame, which keeps its number. The history is
// forgotten after frames came in: its steps name frames by index, and those have moved.
void CKalvettoView::OnFileImportGif() {
    if (m_pViewDialogs == nullptr)
        return;
    FileDialogOptions options = Dialog(FileDialogKind::Open, "gif", kGifFilter);
    options.bOverwritePrompt = false;
    const std::optional<std::string> path = m_pViewDialogs->DoFileDialog(options);
    if (path) {
        CFile file;
        try {
            file = CFile(*path, CFile::OpenMode::Read);
        } catch (const CFileException& e) {
            // The command ends here, without a repaint.
            m_pPrompts->MessageBox(e.what(), kErrorCaption);
            return;
        }
        try {
            CArchive ar(file, CArchive::Mode::Load);
            const int nTaken = m_pDoc->ImportGif(ar, FALSE, m_nCurFrame);
            m_pFrameWnd->SetSegmentRange(m_pDoc->GetFrameCount());
            if (nTaken > 0)
                ClearHistory();
        } catch (const CGifImportRefusal& e) {
            for (const std::string& strMessage : e.GetMessages()) {
                m_pPrompts->MessageBox(strMessage, kErrorCaption);
            }
        } catch (const CArchiveException&) {
            m_pPrompts->MessageBox("Unexpected file format.\n" + file.GetFilePath(), kErrorCaption);
        } catch (const std::exception& e) {
            m_pPrompts->MessageBox(e.what(), kErrorCaption);
        }
    }
    m_pWnd->Invalidate(EraseBackground::No);
}

// Inserts the frames of another animation of the same size before the current frame. An import
// that takes nothing says why.
void CKalvettoView::OnFileImportAnimation() {
    if (m_pViewDialogs == nullptr)
        return;
    const std::optional<std::string> path =
        m_pViewDialogs->DoFileDialog(Dialog(FileDialogKind::Open, "klv", kKlvFilter));
    if (path) {
        const AnimationImportResult result = m_pDoc->ImportAnimation(*path, m_nCurFrame);
        m_pFrameWnd->SetSegmentRange(m_pDoc->GetFrameCount());
        if (result.outcome != AnimationImportResult::Outcome::Imported) {
            m_pPrompts->MessageBox(result.strMessage, kErrorCaption);
        } else if (result.nFrames > 0) {
            ClearHistory();
        }
    }
    m_pWnd->Invalidate(EraseBackground::No);
}

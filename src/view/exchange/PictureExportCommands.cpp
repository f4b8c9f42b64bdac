// File > Export of 1-bit pictures: PNG series, sprite sheet, XBM and C array.
//
// Each writes its files under temporary names while the progress dialog runs, and renames them
// into place only once the work has ended without a Cancel or a failure.

#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "document/io/AtomicFileSeries.h"
#include "document/export/CArrayWriter.h"
#include "document/KalvettoDoc.h"
#include "document/export/PngSeries.h"
#include "document/export/SpriteSheet.h"
#include "document/export/XbmWriter.h"
#include "view/KalvettoView.h"

namespace {

constexpr char kPngFilter[] = "PNG Files (*.png)|*.png|All Files (*.*)|*.*||";
constexpr char kErrorCaption[] = "Error";

struct PictureExport {
    UINT nID;
    const char* pszCaption;  // of the progress dialog
    const char* pszDefExt;
    const char* pszFilter;
};

constexpr PictureExport kExports[] = {
    {ID_FILE_EXPORT_PNG, "Export PNG series", "png", kPngFilter},
    {ID_FILE_EXPORT_SHEET, "Export sprite sheet", "png", kPngFilter},
    {ID_FILE_EXPORT_XBM, "Export XBM", "xbm", "XBM Files (*.xbm)|*.xbm|All Files (*.*)|*.*||"},
    {ID_FILE_EXPORT_C, "Export C array", "h", "C Header Files (*.h)|*.h|All Files (*.*)|*.*||"},
};

const PictureExport* FindExport(UINT nID) {
    for (const PictureExport& e : kExports) {
        if (e.nID == nID)
            return &e;
    }
    return nullptr;
}

struct ExportChoices {
    int nColumns = 0;
    CArrayOptions cArray;
};

std::unique_ptr<CAtomicFileSeries> Prepare(UINT nID, const CKalvettoDoc& doc,
                                           const std::string& strPath,
                                           const ExportChoices& choices,
                                           const ExportProgress& progress) {
    switch (nID) {
        case ID_FILE_EXPORT_PNG:
            return PreparePngSeries(doc, strPath, progress);
        case ID_FILE_EXPORT_SHEET:
            return PrepareSpriteSheet(doc, strPath, choices.nColumns, progress);
        case ID_FILE_EXPORT_XBM:
            return PrepareXbm(doc, strPath, progress);
        default:
            return PrepareCArray(doc, strPath, choices.cArray, progress);
    }
}

// What the user reads when an export fails: the file that could not be written, and why.
std::string Failure(const std::string& strChosen, const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CFileException& e) {
        return "Cannot write \"" + e.GetPath() + "\": " +
               (e.GetErrno() != 0 ? std::strerror(e.GetErrno()) : e.what()) +
               ". Nothing was exported.";
    } catch (const std::exception& e) {
        return "Cannot export \"" + strChosen + "\": " + e.what() + " Nothing was exported.";
    } catch (...) {
        return "Cannot export \"" + strChosen + "\". Nothing was exported.";
    }
}

}  // namespace

CKalvettoView::CommandMap CKalvettoView::PictureExportCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_FILE_EXPORT_PNG, &CKalvettoView::OnFileExportPicture,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_EXPORT_SHEET, &CKalvettoView::OnFileExportPicture,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_EXPORT_XBM, &CKalvettoView::OnFileExportPicture,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_EXPORT_C, &CKalvettoView::OnFileExportPicture,
         &CKalvettoView::OnUpdateAlwaysEnabled},
    };
    return kMap;
}

void CKalvettoView::OnFileExportPicture(UINT nID) {
    const PictureExport* pExport = FindExport(nID);
    if (m_pViewDialogs == nullptr || pExport == nullptr)
        return;
    ExportChoices choices;
    choices.cArray = m_cArrayOptions;
    if (nID == ID_FILE_EXPORT_SHEET) {
        const int nFrames = m_pDoc->GetFrameCount();
        choices.nColumns = GetSpriteSheetLayout(nFrames > 0 ? nFrames : 1, CSize(1, 1), 0).nColumns;
        if (!m_pViewDialogs->DoSheetOptionDlg(choices.nColumns, nFrames))
            return;
    } else if (nID == ID_FILE_EXPORT_C) {
        if (!m_pViewDialogs->DoCArrayOptionDlg(choices.cArray))
            return;
        m_cArrayOptions = choices.cArray;
    }
    FileDialogOptions options;
    options.kind = FileDialogKind::Save;
    options.strDefExt = pExport->pszDefExt;
    options.strFilter = pExport->pszFilter;
    options.bHideReadOnly = true;
    options.bOverwritePrompt = true;
    const std::optional<std::string> path = m_pViewDialogs->DoFileDialog(options);
    if (!path)
        return;

    std::unique_ptr<CAtomicFileSeries> pFiles;
    std::exception_ptr error;
    const bool bDone =
        m_pViewDialogs->RunWithProgress(pExport->pszCaption, [&](IProgressSink& sink) {
            try {
                pFiles = Prepare(nID, *m_pDoc, *path, choices,
                                 [&sink](int nDone, int nTotal) { return sink.Step(nDone, nTotal); });
            } catch (...) {
                error = std::current_exception();
            }
        });
    // After a Cancel the temporary files go with pFiles.
    if (!bDone)
        return;
    if (!error) {
        try {
            pFiles->Commit();
            return;
        } catch (...) {
            error = std::current_exception();
        }
    }
    m_pPrompts->MessageBox(Failure(*path, error), kErrorCaption);
}

// File > Export of 1-bit pictures: PNG series, sprite sheet, XBM and C array.
//
// Each writes its files under temporary names while the progress dialog runs, and renames them
// into place only once the work has ended without a Cancel or a failure.

#include <string>

#include "document/KalvettoDoc.h"
#include "document/export/ExportPipeline.h"
#include "document/export/SpriteSheet.h"
#include "view/KalvettoView.h"

namespace {

constexpr char kPngFilter[] = "PNG Files (*.png)|*.png|All Files (*.*)|*.*||";

struct PictureExport {
    UINT nID;
    ExportFormat format;
    const char* pszCaption;  // of the progress dialog
    const char* pszDefExt;
    const char* pszFilter;
};

constexpr PictureExport kExports[] = {
    {ID_FILE_EXPORT_PNG, ExportFormat::PngSeries, "Export PNG series", "png", kPngFilter},
    {ID_FILE_EXPORT_SHEET, ExportFormat::SpriteSheet, "Export sprite sheet", "png", kPngFilter},
    {ID_FILE_EXPORT_XBM, ExportFormat::Xbm, "Export XBM", "xbm",
     "XBM Files (*.xbm)|*.xbm|All Files (*.*)|*.*||"},
    {ID_FILE_EXPORT_C, ExportFormat::CArray, "Export C array", "h",
     "C Header Files (*.h)|*.h|All Files (*.*)|*.*||"},
};

const PictureExport* FindExport(UINT nID) {
    for (const PictureExport& e : kExports) {
        if (e.nID == nID)
            return &e;
    }
    return nullptr;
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
    ExportRequest request;
    request.format = pExport->format;
    request.cArray = m_cArrayOptions;
    if (nID == ID_FILE_EXPORT_SHEET) {
        const int nFrames = m_pDoc->GetFrameCount();
        request.nColumns = GetSpriteSheetLayout(nFrames > 0 ? nFrames : 1, CSize(1, 1), 0).nColumns;
        request.nPadding = m_nSheetPadding;
        if (!m_pViewDialogs->DoSheetOptionDlg(request.nColumns, request.nPadding, nFrames))
            return;
        m_nSheetPadding = request.nPadding;
    } else if (nID == ID_FILE_EXPORT_C) {
        if (!m_pViewDialogs->DoCArrayOptionDlg(request.cArray))
            return;
        m_cArrayOptions = request.cArray;
    }
    // A series asks once its file is chosen, since it tells of the older files there.
    const bool bSeries = request.format == ExportFormat::PngSeries;
    if (!bSeries && !AskExportOptions(request))
        return;
    FileDialogOptions options;
    options.kind = FileDialogKind::Save;
    options.strDefExt = pExport->pszDefExt;
    options.strFilter = pExport->pszFilter;
    options.bHideReadOnly = true;
    options.bOverwritePrompt = true;
    const std::optional<std::string> path = m_pViewDialogs->DoFileDialog(options);
    if (!path)
        return;
    request.strPath = *path;
    if (bSeries && !AskExportOptions(request))
        return;
    RunExport(pExport->pszCaption, request);
}

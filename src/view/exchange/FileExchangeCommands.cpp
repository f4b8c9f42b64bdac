// Exports and imports through file dialogs.
//
// Each exchange runs under a progress dialog with Cancel, so its work keeps its results aside
// and they are applied only once it has ended without a Cancel: an export writes atomic files
// and commits them only then; an import reads into a document of its own and moves the frames
// over.

#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/import/AnimationImport.h"
#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/export/ExportPipeline.h"
#include "document/export/OlderSeriesFiles.h"
#include "document/gif/GifImport.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"
#include "view/KalvettoView.h"
#include "view/exchange/WrittenFiles.h"

namespace fs = std::filesystem;

namespace {

constexpr char kGifFilter[] = "GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||";
constexpr char kBmpFilter[] = "BMP Files (*.bmp)|*.bmp|All Files (*.*)|*.*||";
constexpr char kKlvFilter[] = "ext Files (*.klv)|*.klv|All Files (*.*)|*.*||";
constexpr char kErrorCaption[] = "Error";
// The signature and the screen's width and height.
constexpr std::size_t kGifScreenEnd = 10;

FileDialogOptions Dialog(FileFolder folder, FileDialogKind kind, const char* pszDefExt,
                         const char* pszFilter, bool bOverwritePrompt) {
    FileDialogOptions options;
    options.folder = folder;
    options.kind = kind;
    options.strDefExt = pszDefExt;
    options.strFilter = pszFilter;
    options.bHideReadOnly = true;
    options.bOverwritePrompt = bOverwritePrompt;
    return options;
}

std::string Quoted(const std::string& strPath) {
    return "\"" + strPath + "\"";
}

// "<name>.gif" beside the animation's file, or "Untitled.gif" for one never saved.
std::string ProposedGifName(const std::string& strPath) {
    if (strPath.empty())
        return "Untitled.gif";
    return fs::path(strPath).replace_extension(".gif").string();
}

// The document an import reads into: empty, of the animation's frame size.
void PrepareImportTarget(CKalvettoDoc& imported, const CKalvettoDoc& doc) {
    imported.SetFrameSize(doc.GetFrameSize());
    imported.SetModifiedFlag(false);
}

}  // namespace

CKalvettoView::CommandMap CKalvettoView::FileExchangeCommandMap() {
    static constexpr CommandEntry kMap[] = {
        {ID_FILE_EXPORT_GIF, &CKalvettoView::OnFileExportGif,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_EXPORT_BMP, &CKalvettoView::OnFileExportBmp,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_IMPORT_GIF, &CKalvettoView::OnFileImportGif,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_IMPORT_KLV, &CKalvettoView::OnFileImportAnimation,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_IMPORT_IMAGES, &CKalvettoView::OnFileImportImages,
         &CKalvettoView::OnUpdateAlwaysEnabled},
        {ID_FILE_IMPORT_VIDEO, &CKalvettoView::OnFileImportVideo,
         &CKalvettoView::OnUpdateAlwaysEnabled},
    };
    return kMap;
}

void CKalvettoView::OnFileExportGif() {
    if (m_pViewDialogs == nullptr)
        return;
    // A save-kind dialog, so that an existing file is written over only once the user agreed,
    // proposing the animation's name.
    FileDialogOptions dialog =
        Dialog(FileFolder::Export, FileDialogKind::Save, "gif", kGifFilter, true);
    dialog.strFileName = ProposedGifName(m_pDoc->GetPathName());
    const std::optional<std::string> path = m_pViewDialogs->DoFileDialog(dialog);
    if (!path)
        return;
    // The editor optimises unless the user said otherwise.
    GifExportOptions options;
    options.optimize = GifOptimize::Yes;
    ExportRequest request;
    request.format = ExportFormat::Gif;
    request.strPath = *path;
    if (!m_pViewDialogs->DoGifOptionsDlg(options) || !AskExportOptions(request))
        return;
    CommitForOutput();
    request.gif = options;
    RunExport("Export animated GIF", request);
}

// The numbered names come from the chosen path as it is; the whole series is staged first, so a
// failure or a Cancel leaves none of it.
void CKalvettoView::OnFileExportBmp() {
    if (m_pViewDialogs == nullptr)
        return;
    const std::optional<std::string> path = m_pViewDialogs->DoFileDialog(
        Dialog(FileFolder::Export, FileDialogKind::Save, "bmp", kBmpFilter, true));
    if (!path)
        return;
    ExportRequest request;
    request.format = ExportFormat::BmpSeries;
    request.strPath = *path;
    if (!AskExportOptions(request))
        return;
    CommitForOutput();
    RunExport("Export BMP series", request);
}

bool CKalvettoView::AskExportOptions(ExportRequest& request) {
    ExportOptionChoice choice;
    choice.bAskBackdrop = GetDocument()->HasBackdrop();
    choice.backdrop = choice.bAskBackdrop ? m_exportBackdrop : BackdropUse::Include;
    choice.strOlderFiles =
        DescribeOlderSeriesFiles(FindOlderExportFiles(request, GetDocument()->GetFrameCount()));
    if ((choice.bAskBackdrop || !choice.strOlderFiles.empty()) && m_pViewDialogs != nullptr) {
        if (!m_pViewDialogs->DoExportOptionDlg(choice))
            return false;
        if (choice.bAskBackdrop)
            m_exportBackdrop = choice.backdrop;
    }
    request.backdrop = choice.bAskBackdrop ? choice.backdrop : BackdropUse::Include;
    request.bReplaceSeries = !choice.strOlderFiles.empty() && choice.bRemoveOlder;
    return true;
}

// Every export runs under the progress dialog and commits its files only once it has ended
// without a Cancel or a failure; after a Cancel the temporary files go with the staged series.
// Once they are in place the message pane says what was written.
void CKalvettoView::RunExport(const std::string& strCaption, const ExportRequest& request) {
    std::unique_ptr<CAtomicFileSeries> pFiles;
    std::exception_ptr error;
    const bool bDone = m_pViewDialogs->RunWithProgress(strCaption, [&](IProgressSink& sink) {
        try {
            pFiles = PrepareExport(*m_pDoc, request, [&sink](int nDone, int nTotal) {
                return sink.Step(nDone, nTotal);
            });
        } catch (...) {
            error = std::current_exception();
        }
    });
    if (!bDone)
        return;
    if (!error) {
        try {
            pFiles->Commit();
        } catch (...) {
            error = std::current_exception();
        }
    }
    if (error) {
        m_pPrompts->MessageBox(GetExportFailureMessage(request.strPath, error), kErrorCaption);
        return;
    }
    std::vector<std::string> written;
    for (std::size_t i = 0; i < pFiles->GetCount(); ++i)
        written.push_back(pFiles->GetTargetPath(i));
    m_pFrameWnd->FlashStatusMessage(
        DescribeWrittenFiles("Exported", written, m_pDoc->GetFrameCount()));
}

// The frames of an imported GIF take the animation's size: a GIF of another size is cropped or
// padded at its top-left corner, which the user agrees to before anything changes. A header
// too short to tell is left to the import, which refuses it.
bool CKalvettoView::ConfirmGifFrameSize(std::span<const BYTE> header) {
    if (header.size() < kGifScreenEnd || !IsGifSignature(header))
        return true;
    // GIF89a Logical Screen Descriptor: width and height, 16 bits little-endian, after the
    // 6-byte signature.
    const int cx = header[6] | (header[7] << 8);
    const int cy = header[8] | (header[9] << 8);
    const CSize size = m_pDoc->GetFrameSize();
    if (cx == size.cx && cy == size.cy)
        return true;
    const std::string strText = "The GIF's frames are " + std::to_string(cx) + " \u00d7 " +
                                std::to_string(cy) + ", the animation's " +
                                std::to_string(size.cx) + " \u00d7 " + std::to_string(size.cy) +
                                ": they will be cropped or padded at the top-left corner.";
    return m_pPrompts->ConfirmOkCancel(strText, "Import GIF") == PromptAnswer::Ok;
}

// Moves the frames read into `imported` before the current frame (the front when it names no
// frame), if the whole animation still fits the memory budget: one step of the history, which
// holds nothing but those frames once undone.
bool CKalvettoView::InsertImportedFrames(CKalvettoDoc& imported, const std::string& strPath) {
    const int nTaken = imported.GetFrameCount();
    if (nTaken == 0)
        return true;
    if (!m_pDoc->CanAddFrames(static_cast<std::uint64_t>(nTaken))) {
        m_pPrompts->MessageBox(
            "Cannot import " + Quoted(strPath) + ": " +
                FrameLimitMessage(static_cast<std::uint64_t>(m_pDoc->GetFrameCount() + nTaken)) +
                " Nothing was imported.",
            kErrorCaption);
        return false;
    }
    try {
        CheckMemoryBudget(m_pDoc->GetPictureCount() + nTaken,
                          m_pDoc->GetFrameSize());
    } catch (const std::exception& e) {
        m_pPrompts->MessageBox("Cannot import " + Quoted(strPath) + ": " + e.what(), kErrorCaption);
        return false;
    }
    const int nPos = m_nCurFrame >= 0 && m_nCurFrame < m_pDoc->GetFrameCount() ? m_nCurFrame : 0;
    // The current index now names the first imported frame: its time and its neighbours show.
    SpliceFrames(nPos, 0, imported.TakeFrames(), nPos, HISTORY_FRAME_LIST,
                 nTaken == 1 ? std::string("import frame #")
                             : "import " + std::to_string(nTaken) + " frames");
    RefreshCurrentFrame();
    return true;
}

void CKalvettoView::OnFileImportGif() {
    if (m_pViewDialogs == nullptr)
        return;
    const std::optional<std::string> path = m_pViewDialogs->DoFileDialog(
        Dialog(FileFolder::Import, FileDialogKind::Open, "gif", kGifFilter, false));
    if (path) {
        CFile file;
        try {
            file = CFile(*path, CFile::OpenMode::Read);
        } catch (const CFileException& e) {
            // The command ends here, without a repaint.
            m_pPrompts->MessageBox(e.what(), kErrorCaption);
            return;
        }
        CArchive ar(file, CArchive::Mode::Load);
        if (!ConfirmGifFrameSize(ar.Peek(kGifScreenEnd))) {
            m_pWnd->Invalidate(EraseBackground::No);
            return;
        }
        CKalvettoDoc imported;
        PrepareImportTarget(imported, *m_pDoc);
        std::exception_ptr error;
        const bool bDone = m_pViewDialogs->RunWithProgress("Import GIF", [&](IProgressSink& sink) {
            try {
                imported.ImportGif(ar, FALSE, 0, [&sink](int nDone, int nTotal) {
                    return sink.Step(nDone, nTotal);
                });
            } catch (...) {
                error = std::current_exception();
            }
        });
        if (bDone && !error) {
            if (InsertImportedFrames(imported, *path)) {
                m_pFrameWnd->SetSegmentRange(m_pDoc->GetFrameCount());
            }
        } else if (bDone) {
            try {
                std::rethrow_exception(error);
            } catch (const CGifImportRefusal& e) {
                for (const std::string& strMessage : e.GetMessages()) {
                    m_pPrompts->MessageBox(strMessage, kErrorCaption);
                }
            } catch (const CArchiveException&) {
                m_pPrompts->MessageBox("Unexpected file format.\n" + *path, kErrorCaption);
            } catch (const std::exception& e) {
                m_pPrompts->MessageBox(e.what(), kErrorCaption);
            }
        }
    }
    m_pWnd->Invalidate(EraseBackground::No);
}

// Inserts the frames of another animation of the same size before the current frame. An import
// that takes nothing says why.
void CKalvettoView::OnFileImportAnimation() {
    if (m_pViewDialogs == nullptr)
        return;
    const std::optional<std::string> path = m_pViewDialogs->DoFileDialog(
        Dialog(FileFolder::Import, FileDialogKind::Open, "klv", kKlvFilter, true));
    if (path) {
        CKalvettoDoc imported;
        PrepareImportTarget(imported, *m_pDoc);
        AnimationImportResult result;
        const bool bDone =
            m_pViewDialogs->RunWithProgress("Import animation", [&](IProgressSink& sink) {
                result = imported.ImportAnimation(*path, 0, [&sink](int nDone, int nTotal) {
                    return sink.Step(nDone, nTotal);
                });
            });
        if (bDone) {
            if (result.outcome != AnimationImportResult::Outcome::Imported) {
                m_pPrompts->MessageBox(result.strMessage, kErrorCaption);
            } else if (result.nFrames == 0) {
                m_pPrompts->MessageBox(Quoted(*path) + " holds no frames. Nothing was imported.",
                                       kErrorCaption);
            } else {
                InsertImportedFrames(imported, *path);
            }
            m_pFrameWnd->SetSegmentRange(m_pDoc->GetFrameCount());
        }
    }
    m_pWnd->Invalidate(EraseBackground::No);
}

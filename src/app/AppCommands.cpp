/*
 * Carries out the file commands on one document and keeps the view, the window title, the recent
 * files and the settings in step with it. A command is offered to the view first, then to the ids
 * handled here, then to an optional further target. New, Open and the recent files go through
 * SaveModified before the document is replaced, and after success through AfterLoad and the change
 * and settled handlers. A cancelled prompt or a failed load or save comes back as false, which
 * stops the step that depended on it.
 */
#include "app/AppCommands.h"

#include <QFileInfo>
#include <QSettings>

#include <exception>

#include "app/AboutDlg.h"
#include "app/ShortcutsDlg.h"
#include "app/MenuBar.h"
#include "app/ShellPrompts.h"
#include "app/StringTable.h"
#include "dialogs/CNewOptionDlg.h"
#include "document/io/Archive.h"
#include "document/io/ArchiveFile.h"
#include "document/gif/GifImport.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "view/KalvettoView.h"
#include "view/exchange/WrittenFiles.h"

namespace {

// ReadLastNewSize reads these two keys and RunNewOptionDlg writes them; renaming one loses the
// size stored under the old name.
constexpr char kNewWidthKey[] = "NewAnimation/Width";
constexpr char kNewHeightKey[] = "NewAnimation/Height";

bool IsNewSide(int n) {
    return n >= CNewOptionDlg::kMinSize && n <= CNewOptionDlg::kMaxSize;
}

// The last size chosen in "New", if the store holds one that the dialog would accept.
std::optional<CSize> ReadLastNewSize(const QSettings& settings) {
    bool bWidth = false;
    bool bHeight = false;
    const int cx = settings.value(QLatin1String(kNewWidthKey)).toInt(&bWidth);
    const int cy = settings.value(QLatin1String(kNewHeightKey)).toInt(&bHeight);
    // One missing, non-numeric or out-of-range side discards both, so a stored width is not paired
    // with a made-up height.
    if (!bWidth || !bHeight || !IsNewSide(cx) || !IsNewSide(cy))
        return std::nullopt;
    return CSize(cx, cy);
}

}  // namespace

CAppCommands::CAppCommands(CKalvettoDoc& doc, CKalvettoView& view, CMainFrame& frame,
                           IShellPrompts& prompts)
    : m_doc(doc), m_view(view), m_frame(frame), m_prompts(prompts) {
    // The document reaches RunNewOptionDlg and the first-document flag through this pointer, so it
    // must not use the port after this object is gone.
    m_doc.SetNewDocumentPort(this);
}

// The pointer is kept and written through on later changes, so the store must outlive its use here
// or be replaced by null. The menu is filled in either case, with null from the list held in
// memory. A store without a valid size also clears the size remembered so far.
void CAppCommands::SetSettings(QSettings* pSettings) {
    m_pSettings = pSettings;
    if (m_pSettings) {
        m_recent.ReadList(*m_pSettings);
        m_lastNewSize = ReadLastNewSize(*m_pSettings);
    }
    m_frame.Menus().SetRecentFiles(m_recent.Paths());
}

// The remembered size is only the proposal. With 64 by 64 remembered and a preset of 100 by 80,
// the dialog opens at 64 by 64, yet Cancel returns 100 by 80. Only OK changes the remembered size
// and the store.
CSize CAppCommands::RunNewOptionDlg(CSize sizePreset) {
    if (!m_newOptionDlg)
        return sizePreset;
    const std::optional<CSize> chosen = m_newOptionDlg(m_lastNewSize.value_or(sizePreset));
    if (!chosen)
        return sizePreset;
    m_lastNewSize = *chosen;
    if (m_pSettings) {
        m_pSettings->setValue(QLatin1String(kNewWidthKey), chosen->cx);
        m_pSettings->setValue(QLatin1String(kNewHeightKey), chosen->cy);
    }
    return *chosen;
}

bool CAppCommands::OnCommand(UINT nID) {
    // The view hears every command first: it ends the gesture in progress on the canvas, for a
    // file command as for any other, and knows none of the ids below.
    if (m_view.OnCommand(nID))
        return true;
    // The results of the file commands are dropped here: true says the id was known, even if the
    // user cancelled or the file could not be opened.
    switch (nID) {
        case ID_FILE_NEW:
            OnFileNew();
            return true;
        case ID_FILE_OPEN:
            OnFileOpen();
            return true;
        case ID_FILE_SAVE:
            OnFileSave();
            return true;
        case ID_FILE_SAVE_AS:
            OnFileSaveAs();
            return true;
        case ID_APP_EXIT:
            m_frame.close();
            return true;
        case ID_APP_ABOUT:
            OnAppAbout();
            return true;
        // The braces end the scope of dlg before the default label; a jump past its initialisation
        // would not compile.
        case ID_HELP_SHORTCUTS: {
            CShortcutsDlg dlg(&m_frame, *m_frame.menuBar(), m_frame.Keys(), m_pSettings);
            dlg.exec();
            return true;
        }
        default:
            break;
    }
    // The ids count list positions from 0, so ID_FILE_MRU_FIRST + 2 opens the third entry.
    // OnOpenRecentFile turns down positions beyond the list.
    if (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST) {
        OnOpenRecentFile(static_cast<int>(nID - ID_FILE_MRU_FIRST));
        return true;
    }
    return m_pMoreCommands != nullptr && m_pMoreCommands->OnCommand(nID);
}

void CAppCommands::TellAnimationChange(AnimationChange change, const QString& strPath) {
    if (m_onAnimationChange)
        m_onAnimationChange(change, strPath);
}

bool CAppCommands::OnUpdateCommand(UINT nID, CCmdUI& ui) {
    if (nID >= ID_FILE_MRU_FIRST && nID <= ID_FILE_MRU_LAST) {
        // With an empty list the first entry is the greyed "Recent file".
        ui.Enable(static_cast<int>(nID - ID_FILE_MRU_FIRST) < m_recent.Paths().size());
        return true;
    }
    // Unlike in OnCommand, the further target is asked before the view, and the view's answer is
    // final.
    if (m_pMoreCommands != nullptr && m_pMoreCommands->OnUpdateCommand(nID, ui))
        return true;
    return m_view.OnUpdateCommand(nID, ui);
}

QString CAppCommands::GetTitle() const {
    const std::string& path = m_doc.GetPathName();
    if (path.empty())
        return QStringLiteral("Untitled");
    return QFileInfo(QString::fromStdString(path)).fileName();
}

void CAppCommands::UpdateFrameTitle() {
    m_frame.SetDocumentTitle(GetTitle());
    m_frame.setWindowModified(m_doc.IsModified());
}

void CAppCommands::AddToRecentFileList(const QString& strPath) {
    m_recent.Add(strPath);
    if (m_pSettings)
        m_recent.WriteList(*m_pSettings);
    m_frame.Menus().SetRecentFiles(m_recent.Paths());
}

// Callers set the contents, path and modified flag beforehand, because the title is built from
// them here.
void CAppCommands::AfterLoad() {
    // A new or opened animation starts the view afresh: images, history, fields.
    m_view.OnInitialUpdate();
    m_view.m_pWnd->Invalidate(EraseBackground::Yes);
    UpdateFrameTitle();
    m_frame.ScheduleIdleUpdate();
}

// True means the caller may replace the animation: it was unmodified, the user chose No, or the
// save worked. After Yes the result is that of OnFileSave, so cancelling the Save As prompt or a
// write error also stops the caller and the changes stay open.
bool CAppCommands::SaveModified() {
    if (!m_doc.IsModified())
        return true;
    switch (m_prompts.AskSaveChanges(GetTitle())) {
        case SaveAnswer::Cancel:
            return false;
        case SaveAnswer::No:
            return true;
        case SaveAnswer::Yes:
            return OnFileSave();
    }
    return false;
}

bool CAppCommands::OnFileNew() {
    if (!SaveModified())
        return false;
    // If the document refuses, the view is not restarted and no handler is told.
    if (!m_doc.OnNewDocument())
        return false;
    AfterLoad();
    TellAnimationChange(AnimationChange::New, QString());
    if (m_onSettled)
        m_onSettled();
    return true;
}

void CAppCommands::OpenAsNewAnimation(CKalvettoDoc& imported) {
    // No save prompt is made here. The caller must have asked SaveModified already, since this
    // replaces the open animation at once.
    m_doc.TakeContents(imported);
    m_doc.SetPathName(std::string());
    m_doc.SetDocumentFormat(DocumentFormat::None);
    // Nothing of it is on disk yet: closing asks to save it.
    m_doc.SetModifiedFlag(true);
    AfterLoad();
    TellAnimationChange(AnimationChange::New, QString());
    // The animation the save prompt let go needs no recovery copy any more.
    if (m_onSettled)
        m_onSettled();
}

// m_onSettled is not called here, unlike after New and Open: the recovered animation is still
// unsaved, so its copy is still of use.
void CAppCommands::TakeRecovered(CKalvettoDoc& recovered, const std::string& strOriginalPath,
                                 DocumentFormat format) {
    m_doc.TakeContents(recovered);
    m_doc.SetPathName(strOriginalPath);
    m_doc.SetDocumentFormat(format);
    m_doc.SetModifiedFlag(true);
    AfterLoad();
    if (strOriginalPath.empty())
        TellAnimationChange(AnimationChange::New, QString());
    else
        TellAnimationChange(AnimationChange::Opened, QString::fromStdString(strOriginalPath));
}

bool CAppCommands::OnFileOpen() {
    // The path is asked for before the save prompt, so cancelling the file choice ends the command
    // without a question about changes.
    const std::optional<QString> path = m_prompts.GetOpenPath();
    if (!path)
        return false;
    return OpenDocumentFile(*path);
}

bool CAppCommands::OpenDocumentFile(const QString& strPath) {
    if (!SaveModified())
        return false;
    return LoadFile(strPath);
}

bool CAppCommands::LoadFile(const QString& strPath) {
    // The leading :: selects the document's function; the member of the same name would prompt and
    // call LoadFile again. The catch clauses are tried in order, so the general one has to stay
    // last.
    try {
        ::OpenDocumentFile(m_doc, strPath.toStdString());
    } catch (const CGifImportRefusal& e) {
        // A GIF of more than two colours has its own messages; the open animation stays.
        for (const std::string& strMessage : e.GetMessages())
            m_prompts.ShowError(QString::fromStdString(strMessage));
        return false;
    } catch (const CArchiveException& e) {
        m_prompts.ShowFileError(QString::fromUtf8(e.what()), QString());
        return false;
    } catch (const std::exception& e) {  // the memory budget's refusal among them
        m_prompts.ShowFileError(QStringLiteral("Failed to open document."),
                                QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only after a successful load, so a file that failed neither restarts the view nor
    // enters the recent list.
    AfterLoad();
    AddToRecentFileList(strPath);
    TellAnimationChange(AnimationChange::Opened, strPath);
    if (m_onSettled)
        m_onSettled();
    return true;
}

bool CAppCommands::OnOpenRecentFile(int nIndex) {
    if (nIndex < 0 || nIndex >= m_recent.Paths().size())
        return false;
    // The path is copied before the prompt because answering Yes saves, and saving adds to the
    // recent list. Entries may then have moved and nIndex may name another file, which is why the
    // removal below looks the path up again.
    const QString path = m_recent.Paths()[nIndex];
    if (!SaveModified())
        return false;
    // The prompt has been answered once; an entry whose file cannot be opened leaves the list.
    if (LoadFile(path))
        return true;
    m_recent.Remove(static_cast<int>(m_recent.Paths().indexOf(path)));
    if (m_pSettings)
        m_recent.WriteList(*m_pSettings);
    m_frame.Menus().SetRecentFiles(m_recent.Paths());
    return false;
}

bool CAppCommands::DoSave(const QString& strPath) {
    // Also reached from the save prompt of New, Open and Quit, which run no command first.
    m_view.CommitForOutput();
    try {
        SaveDocumentFile(m_doc, strPath.toStdString());
    } catch (const std::exception& e) {
        // Returning here leaves the title, recent list and handlers alone. SaveModified passes the
        // false on, so New or Open stops before the unsaved changes are replaced.
        m_prompts.ShowFileError(QStringLiteral("Failed to save document."),
                                QString::fromUtf8(e.what()));
        return false;
    }
    UpdateFrameTitle();
    AddToRecentFileList(strPath);
    TellAnimationChange(AnimationChange::Saved, strPath);
    m_frame.FlashStatusMessage(
        DescribeWrittenFiles("Saved", {strPath.toStdString()}, m_doc.GetFrameCount()));
    if (m_onSettled)
        m_onSettled();
    return true;
}

bool CAppCommands::OnFileSave() {
    // An animation opened from a GIF has no native file yet: saving goes through Save As.
    if (!m_doc.HasNativePath())
        return OnFileSaveAs();
    return DoSave(QString::fromStdString(m_doc.GetPathName()));
}

bool CAppCommands::OnFileSaveAs() {
    QString proposed;
    if (m_doc.GetPathName().empty())
        proposed = QStringLiteral("Untitled.klv");
    else
        proposed = QString::fromStdString(m_doc.GetProposedSaveName());
    const std::optional<QString> path = m_prompts.GetSavePath(proposed);
    if (!path)
        return false;
    return DoSave(*path);
}

// Without files there is no save prompt and no call of m_onSettled, unlike OnFileNew. With several
// files only the first is opened.
bool CAppCommands::ProcessShellCommand(const QStringList& files) {
    if (files.isEmpty()) {
        if (!m_doc.OnNewDocument())
            return false;
        AfterLoad();
        TellAnimationChange(AnimationChange::New, QString());
        return true;
    }
    return OpenDocumentFile(files.first());
}

// Results are ignored: a Cancel or a failed load skips that path only, and the next one is still
// tried, with its own save prompt if the animation is modified.
void CAppCommands::OnDropFiles(const QStringList& paths) {
    // Each in turn; the last one stays open.
    for (const QString& path : paths)
        OpenDocumentFile(path);
}

void CAppCommands::OnAppAbout() {
    // exec() returns once the box is closed, so this local dialog is destroyed before its parent
    // frame.
    CAboutDlg dlg(&m_frame);
    dlg.exec();
}

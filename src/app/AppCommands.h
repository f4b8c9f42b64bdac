// The application's commands: File New, Open, Save, Save As, the recent files, Quit, About and
// files dropped on the window, with the save prompt before anything replaces or closes a
// modified animation. Commands it does not know go to the view.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <string>

#include "app/MainFrame.h"
#include "app/RecentFileList.h"
#include "document/KalvettoDocPort.h"
#include "view/ports/NewAnimationPort.h"

class CKalvettoDoc;
enum class DocumentFormat;
class CKalvettoView;
class IShellPrompts;
class QSettings;

// What became of the animation open in the window, for what the shell keeps with its file.
enum class AnimationChange { New, Opened, Saved };

class CAppCommands : public ICommandTarget, public INewDocumentPort, public INewAnimationPort {
  public:
    CAppCommands(CKalvettoDoc& doc, CKalvettoView& view, CMainFrame& frame, IShellPrompts& prompts);

    // The settings store of the recent-file list and of the last size chosen in "New"
    //   [NewAnimation]  Width, Height: 8 to 1024 each
    // null keeps them in memory only.
    void SetSettings(QSettings* pSettings);
    // The "New" size dialog, shown with the size proposed: the size after OK, none after
    // Cancel. Without one the presets stay.
    void SetNewOptionDialog(std::function<std::optional<CSize>(CSize)> dialog) {
        m_newOptionDlg = std::move(dialog);
    }

    // A target for commands that neither the view nor these file commands know, heard after
    // them; null for none.
    void SetMoreCommands(ICommandTarget* pTarget) { m_pMoreCommands = pTarget; }
    // Told after every New, open (also of a recovered copy) and save that succeeded, with the
    // file's path (empty for a new animation).
    void SetAnimationChangeHandler(std::function<void(AnimationChange, const QString&)> handler) {
        m_onAnimationChange = std::move(handler);
    }

    // ICommandTarget.
    bool OnCommand(UINT nID) override;
    bool OnUpdateCommand(UINT nID, CCmdUI& ui) override;

    // INewDocumentPort.
    bool IsFirstNewDocument() const override { return m_bFirstNewDocument; }
    void SetFirstNewDocument(bool bFirst) override { m_bFirstNewDocument = bFirst; }
    // "New" proposes the size last chosen there (sizePreset before any); after Cancel the
    // animation takes sizePreset all the same.
    CSize RunNewOptionDlg(CSize sizePreset) override;

    // The file commands; each returns whether it was carried out.
    bool OnFileNew();
    bool OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    bool OnOpenRecentFile(int nIndex);
    // Opens strPath as File Open's second step: save prompt, load, initial update.
    bool OpenDocumentFile(const QString& strPath);
    // Start-up: a new animation without asking, or the file of the command line.
    bool ProcessShellCommand(const QStringList& files);
    void OnDropFiles(const QStringList& paths);
    // Asks "Save changes to %1?" for a modified animation; false when the user cancels or the
    // save fails.
    bool SaveModified() override;
    // An import's frames as a new animation: untitled, modified, the view started afresh.
    void OpenAsNewAnimation(CKalvettoDoc& imported) override;
    void OnAppAbout();

    // Called after every save, New and open that succeeded: the animation on disk, or a fresh
    // one, needs no recovery copy any more.
    void SetDocumentSettledHandler(std::function<void()> handler) {
        m_onSettled = std::move(handler);
    }
    // Replaces the animation by one recovered from a copy (recovered is left empty): modified,
    // under its original path (empty for an untitled one) and format, so that Save writes
    // where the user meant after the usual prompts.
    void TakeRecovered(CKalvettoDoc& recovered, const std::string& strOriginalPath,
                       DocumentFormat format);

    // "Untitled" or the file's name.
    QString GetTitle() const;
    const CRecentFileList& RecentFiles() const { return m_recent; }

  private:
    // Loads strPath into the document and starts the view afresh; no save prompt.
    bool LoadFile(const QString& strPath);
    bool DoSave(const QString& strPath);
    void AfterLoad();
    void AddToRecentFileList(const QString& strPath);
    void UpdateFrameTitle();

    CKalvettoDoc& m_doc;
    CKalvettoView& m_view;
    CMainFrame& m_frame;
    IShellPrompts& m_prompts;
    QSettings* m_pSettings = nullptr;
    CRecentFileList m_recent;
    std::function<std::optional<CSize>(CSize)> m_newOptionDlg;
    std::optional<CSize> m_lastNewSize;  // chosen in "New" by OK, here or in an earlier run
    std::function<void()> m_onSettled;
    ICommandTarget* m_pMoreCommands = nullptr;
    std::function<void(AnimationChange, const QString&)> m_onAnimationChange;
    void TellAnimationChange(AnimationChange change, const QString& strPath);
    bool m_bFirstNewDocument = true;
};

// The whole shell, as the application composes it, with scripted answers to the file prompts.
#pragma once

#include <QApplication>
#include <QTemporaryDir>
#include <QWindow>

#include <deque>
#include <memory>
#include <optional>

#include "app/AppCommands.h"
#include "app/CanvasWidget.h"
#include "app/CompositionRoot.h"
#include "app/MainFrame.h"
#include "app/ShellPrompts.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

class CFakeShellPrompts : public IShellPrompts {
  public:
    SaveAnswer AskSaveChanges(const QString& strName) override {
        asked << strName;
        return saveAnswer;
    }
    void ShowFileError(const QString& strText, const QString& strDetail) override {
        errors << strText;
        (void)strDetail;
    }
    void ShowError(const QString& strText) override { errorBoxes << strText; }
    std::optional<QString> GetOpenPath() override { return Next(openPaths); }
    std::optional<QString> GetSavePath(const QString& strProposed) override {
        proposed << strProposed;
        return Next(savePaths);
    }

    SaveAnswer saveAnswer = SaveAnswer::Cancel;
    // Scripted answers of the file dialogs; an empty one, or none left, is Cancel.
    std::deque<QString> openPaths;
    std::deque<QString> savePaths;
    QStringList asked;
    QStringList errors;
    QStringList errorBoxes;  // messages shown with the caption "Error"
    QStringList proposed;

  private:
    static std::optional<QString> Next(std::deque<QString>& q) {
        if (q.empty())
            return std::nullopt;
        const QString v = q.front();
        q.pop_front();
        if (v.isEmpty())
            return std::nullopt;
        return v;
    }
};

// The title as the desktop shows it: "[*]" gives way to the mark of unsaved changes ("*")
// while the window is modified. The native window, made here, holds it.
inline QString ShownTitle(QWidget& window) {
    window.winId();
    return window.windowHandle()->title();
}

class ShellFixture {
  public:
    ShellFixture() : parts(ComposeShell(&prompts)) {}

    // Start-up without a file: the first animation, no size dialog.
    void Start() {
        parts->pCommands->ProcessShellCommand({});
        Idle();
    }
    void Idle() {
        QApplication::processEvents();
        parts->pFrame->OnIdleUpdate();
    }
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    CKalvettoDoc& Doc() { return *parts->pDoc; }
    CKalvettoView& View() { return *parts->pView; }
    CMainFrame& Frame() { return *parts->pFrame; }
    CAppCommands& Commands() { return *parts->pCommands; }

    QTemporaryDir dir;
    CFakeShellPrompts prompts;
    std::unique_ptr<CShellParts> parts;
};

// Where the application makes the document, the main window, the canvas, the view and the Qt
// implementations of their ports, and connects them.
#pragma once

#include <memory>

class CAppCommands;
class CCanvasPlayer;
class CCanvasWidget;
class CKalvettoDoc;
class CKalvettoView;
class CMainFrame;
class CQtClipboard;
class CQtFontPort;
class CQtGlyphSource;
class CQtImageImport;
class CQtVideoImport;
class CQtPictureFile;
class CQtPrompts;
class CQtSelectionMarks;
class CQtShellPrompts;
class CQtViewDialogs;
class CRecoveryShell;
class CReferenceShell;
class CTimelineStrip;
class IShellPrompts;
class QSettings;

struct CShellParts {
    CShellParts();
    ~CShellParts();
    CShellParts(const CShellParts&) = delete;
    CShellParts& operator=(const CShellParts&) = delete;

    // Declared in the order of making; the view goes before the windows it draws into.
    std::unique_ptr<CKalvettoDoc> pDoc;
    std::unique_ptr<CMainFrame> pFrame;
    CCanvasWidget* pCanvas = nullptr;  // owned by pFrame
    std::unique_ptr<CQtPrompts> pPrompts;
    std::unique_ptr<CQtShellPrompts> pShellPrompts;
    std::unique_ptr<CKalvettoView> pView;
    std::unique_ptr<CAppCommands> pCommands;

    // The selection's ports.
    std::unique_ptr<CQtClipboard> pClipboard;
    std::unique_ptr<CQtPictureFile> pPictureFile;
    std::unique_ptr<CQtFontPort> pFontPort;
    std::unique_ptr<CQtGlyphSource> pGlyphs;
    std::unique_ptr<CQtSelectionMarks> pSelMarks;

    // The frame strip in the Timeline bar (owned by the bar).
    CTimelineStrip* pTimeline = nullptr;

    // The view's dialogs: zoom, properties, preview player, import and export files.
    std::unique_ptr<CQtViewDialogs> pViewDialogs;

    // "Import image sequence...": its file and options dialogs and Qt's picture decoders.
    std::unique_ptr<CQtImageImport> pImageImport;
    std::unique_ptr<CQtVideoImport> pVideoImport;

    // The picture to trace under the canvas, kept with each animation's file.
    std::unique_ptr<CReferenceShell> pReference;

    // The ticks of play in the canvas.
    std::unique_ptr<CCanvasPlayer> pCanvasPlayer;

    // The autosave and recovery (ComposeRecovery); it reaches into the parts above and goes
    // first.
    std::unique_ptr<CRecoveryShell> pRecovery;
};

// Builds and connects the whole shell. pShellPrompts replaces the Qt message boxes and file
// dialogs of the file commands (tests script them); null uses the Qt ones.
std::unique_ptr<CShellParts> ComposeShell(IShellPrompts* pShellPrompts = nullptr);

// Starts the autosave on the shell's document and commands, with the settings' interval.
void ComposeRecovery(CShellParts& parts, const QSettings& settings);

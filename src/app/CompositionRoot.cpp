// The composition root: the one place where the shell's objects are made and wired. A new port
// of the view is made here, beside the others, and handed to the view.
#include "app/CompositionRoot.h"

#include "app/AppCommands.h"
#include "app/CanvasPlayer.h"
#include "app/CanvasWidget.h"
#include "app/MainFrame.h"
#include "app/QtClipboard.h"
#include "app/QtFontPort.h"
#include "app/QtGlyphSource.h"
#include "app/QtImageImport.h"
#include "app/QtVideoImport.h"
#include "app/QtPrompts.h"
#include "app/QtSelectionMarks.h"
#include "app/QtViewDialogs.h"
#include "app/RecoveryShell.h"
#include "app/ReferenceShell.h"
#include "app/ShellPrompts.h"
#include "app/TimelineBar.h"
#include "app/TimelineStrip.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

CShellParts::CShellParts() = default;
CShellParts::~CShellParts() {
    pRecovery.reset();
    // The view may still hold the pointer; the window and its canvas go after it.
    if (pCanvas) {
        pCanvas->ReleaseCapture();
        pCanvas->SetView(nullptr);
        pCanvas->SetOverlayPainter(nullptr);
        pCanvas->SetPresentListener(nullptr);
    }
    if (pFrame) {
        pFrame->SetCommandTarget(nullptr);
        pFrame->SetActiveView(nullptr, nullptr);
    }
    pCommands.reset();
    pReference.reset();
    pView.reset();
}

std::unique_ptr<CShellParts> ComposeShell(IShellPrompts* pShellPrompts) {
    auto parts = std::make_unique<CShellParts>();
    parts->pDoc = std::make_unique<CKalvettoDoc>();
    parts->pFrame = std::make_unique<CMainFrame>();
    parts->pCanvas = new CCanvasWidget(parts->pFrame.get());
    parts->pFrame->setCentralWidget(parts->pCanvas);
    parts->pPrompts = std::make_unique<CQtPrompts>(parts->pFrame.get());
    parts->pShellPrompts = std::make_unique<CQtShellPrompts>(parts->pFrame.get());

    parts->pView = std::make_unique<CKalvettoView>(*parts->pDoc, *parts->pCanvas, *parts->pFrame,
                                                   *parts->pPrompts);
    parts->pCanvas->SetView(parts->pView.get());

    parts->pCommands =
        std::make_unique<CAppCommands>(*parts->pDoc, *parts->pView, *parts->pFrame,
                                       pShellPrompts ? *pShellPrompts : *parts->pShellPrompts);
    parts->pFrame->SetCommandTarget(parts->pCommands.get());
    parts->pFrame->SetActiveView(parts->pView.get(), parts->pDoc.get());
    CAppCommands* commands = parts->pCommands.get();
    parts->pFrame->SetCloseHandler([commands] { return commands->SaveModified(); });
    QObject::connect(parts->pFrame.get(), &CMainFrame::filesDropped, parts->pFrame.get(),
                     [commands](const QStringList& paths) { commands->OnDropFiles(paths); });

    // The selection's ports: clipboard, picture files, font dialog and glyphs. Its marks are
    // painted over the canvas by the overlay painter.
    parts->pClipboard = std::make_unique<CQtClipboard>();
    parts->pPictureFile = std::make_unique<CQtPictureFile>(parts->pFrame.get());
    parts->pFontPort = std::make_unique<CQtFontPort>(parts->pFrame.get());
    parts->pGlyphs = std::make_unique<CQtGlyphSource>();
    parts->pSelMarks = std::make_unique<CQtSelectionMarks>(parts->pCanvas);
    parts->pView->SetSelectionPorts(parts->pClipboard.get(), parts->pPictureFile.get(),
                                    parts->pFontPort.get(), parts->pGlyphs.get(),
                                    parts->pSelMarks.get());
    {
        CKalvettoView* pView = parts->pView.get();
        parts->pCanvas->SetOverlayPainter([pView](QPainter& painter) {
            PaintSelectionMarks(painter, pView->GetSelectionMarks());
        });
    }

    // The dialogs of the view: zoom, properties, preview player and the import and export file
    // dialogs; the "New" size dialog is the file commands'.
    parts->pViewDialogs = std::make_unique<CQtViewDialogs>(parts->pFrame.get());
    parts->pView->SetViewDialogsPort(parts->pViewDialogs.get());
    // Runs with scripted prompts keep the presets of "New".
    if (!pShellPrompts) {
        parts->pCommands->SetNewOptionDialog([dialogs = parts->pViewDialogs.get()](CSize size) {
            return dialogs->RunNewOptionDlg(size);
        });
    }

    parts->pImageImport = std::make_unique<CQtImageImport>(parts->pFrame.get());
    parts->pView->SetImageImportPort(parts->pImageImport.get());
    parts->pVideoImport = std::make_unique<CQtVideoImport>(parts->pFrame.get());
    parts->pView->SetVideoImportPort(parts->pVideoImport.get());
    // An import as new animation asks the file commands' save prompt and takes their place.
    parts->pView->SetNewAnimationPort(parts->pCommands.get());

    parts->pReference = std::make_unique<CReferenceShell>(*parts->pView, parts->pFrame.get());
    parts->pCommands->SetMoreCommands(parts->pReference.get());
    parts->pCommands->SetAnimationChangeHandler(
        [pReference = parts->pReference.get()](AnimationChange change, const QString& strPath) {
            switch (change) {
                case AnimationChange::New:
                    pReference->OnNewAnimation();
                    break;
                case AnimationChange::Opened:
                    pReference->OnAnimationOpened(strPath);
                    break;
                case AnimationChange::Saved:
                    pReference->OnAnimationSaved(strPath);
                    break;
            }
        });

    // The timeline bar, which repaints its current cell after each presented picture.
    parts->pTimeline = MakeTimelineBar(*parts->pFrame, *parts->pDoc, *parts->pView);
    {
        CTimelineStrip* pStrip = parts->pTimeline;
        parts->pCanvas->SetPresentListener([pStrip] { pStrip->OnPicturePresented(); });
    }

    // Play in the canvas: the idle pass after each frame moves the Timeline's current cell.
    parts->pCanvasPlayer = std::make_unique<CCanvasPlayer>(*parts->pView, *parts->pCanvas);
    parts->pView->SetPlaybackPorts(parts->pCanvasPlayer.get(), &parts->pCanvasPlayer->Clock());
    parts->pCanvasPlayer->SetShownCallback(
        [pFrame = parts->pFrame.get()](int) { pFrame->ScheduleIdleUpdate(); });

    return parts;
}

void ComposeRecovery(CShellParts& parts, const QSettings& settings) {
    parts.pRecovery = std::make_unique<CRecoveryShell>(
        *parts.pDoc, *parts.pCommands,
        [pView = parts.pView.get()] { return pView->IsPictureSettled(); }, settings,
        parts.pFrame.get());
}

#include "app/KalvettoApp.h"

#include <QScreen>
#include <QSettings>
#include <QTimer>

#include "app/AppCommands.h"
#include "app/ButtonImages.h"
#include "app/CanvasWidget.h"
#include "app/CompositionRoot.h"
#include "app/FileFolders.h"
#include "app/KeyMap.h"
#include "app/MainFrame.h"
#include "app/OnionSkinSettings.h"
#include "app/QtViewDialogs.h"
#include "app/RecoveryShell.h"
#include "app/ReferenceShell.h"
#include "app/ResourceLimits.h"
#include "app/Resources.h"
#include "app/StringTable.h"
#include "view/KalvettoView.h"

CKalvettoApp::CKalvettoApp(int& argc, char** argv) : QApplication(argc, argv) {
    setOrganizationName(QStringLiteral("Local AppWizard-Generated Applications"));
    setApplicationName(QString::fromUtf8(kAppTitle));
    setApplicationVersion(QStringLiteral(KALVETTO_VERSION));
    setDesktopFileName(QStringLiteral("org.kalvetto.Kalvetto"));
}

CKalvettoApp::~CKalvettoApp() {
    m_pShell.reset();
}

bool CKalvettoApp::InitInstance() {
    InitKalvettoResources();
    setWindowIcon(AppIcon());
    // The per-user settings hold the recent-file list, the memory limits, the onion skin's
    // options and the folders the file dialogs start in.
    m_pSettings = std::make_unique<QSettings>(organizationName(), applicationName());
    m_pShell = ComposeShell();
    ApplyResourceLimits(*m_pSettings, *m_pShell->pView);
    ReadOnionSkinSettings(*m_pSettings, m_pShell->pView->m_onion);
    m_pShell->pCommands->SetSettings(m_pSettings.get());
    // The keys the user chose in "Keyboard shortcuts...".
    m_pShell->pFrame->Keys().Load(*m_pSettings);
    SetFileFolderSettings(m_pSettings.get());
    m_pShell->pViewDialogs->SetSettings(m_pSettings.get());
    // Before the first animation opens: its reference picture comes back with it.
    m_pShell->pReference->SetSettings(m_pSettings.get());

    QStringList files = arguments();
    files.removeFirst();
    if (!m_pShell->pCommands->ProcessShellCommand(files))
        return false;

    CMainFrame& frame = *m_pShell->pFrame;
    // Room for the bars (as wide as their rows and the status panes need in the font and scale
    // in use) and a zoomed frame, within the screen's free area.
    QSize size = QSize(1100, 780).expandedTo(frame.sizeHint());
    if (const QScreen* screen = primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() - QSize(40, 60));
    frame.resize(size);
    frame.show();
    // Typing goes to the canvas, not into the first bar field.
    m_pShell->pCanvas->setFocus(Qt::OtherFocusReason);

    // The autosave starts, and what an earlier run left unsaved is offered once the window is up.
    ComposeRecovery(*m_pShell, *m_pSettings);
    QTimer::singleShot(0, this,
                       [this] { m_pShell->pRecovery->OfferRecovery(m_pShell->pFrame.get()); });
    // The window closed after the save prompt: nothing is left to recover.
    connect(this, &QCoreApplication::aboutToQuit, this,
            [this] { m_pShell->pRecovery->OnCleanQuit(); });
    return true;
}

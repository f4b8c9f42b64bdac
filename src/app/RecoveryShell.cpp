#include "app/RecoveryShell.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <unistd.h>

#include <exception>
#include <vector>

#include "app/AppCommands.h"
#include "dialogs/CRecoverDlg.h"
#include "document/KalvettoDoc.h"
#include "document/recovery/RecoveryService.h"
#include "document/recovery/RecoveryStore.h"

namespace {

// A tick a quarter of the pause: a copy follows a pause within about 2.5 s.
constexpr int kTickMs = 500;
constexpr std::int64_t kMaxIntervalSeconds = 24 * 60 * 60;

class CQtClock : public IRecoveryClock {
  public:
    CQtClock() { m_timer.start(); }
    std::int64_t NowMs() const override { return m_timer.elapsed(); }

  private:
    QElapsedTimer m_timer;
};

QString RecoveryFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

QString DisplayName(const RecoveryEntry& entry) {
    if (entry.sidecar.strOriginalPath.empty())
        return QStringLiteral("Untitled");
    return QFileInfo(QString::fromStdString(entry.sidecar.strOriginalPath)).fileName();
}

QString TimeText(const RecoveryEntry& entry) {
    return QDateTime::fromSecsSinceEpoch(entry.sidecar.nTime)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString Row(const RecoveryEntry& entry, int nFrames) {
    return QStringLiteral("%1    %2    %3 %4")
        .arg(DisplayName(entry), TimeText(entry), QString::number(nFrames),
             nFrames == 1 ? QStringLiteral("frame") : QStringLiteral("frames"));
}

}  // namespace

CRecoveryShell::CRecoveryShell(CKalvettoDoc& doc, CAppCommands& commands,
                               std::function<bool()> busy, const QSettings& settings)
    : m_doc(doc),
      m_commands(commands),
      m_busy(std::move(busy)),
      m_pClock(std::make_unique<CQtClock>()) {
    m_pStore = std::make_unique<CRecoveryStore>(
        RecoveryFolder().toStdString(), static_cast<long>(::getpid()),
        QDateTime::currentMSecsSinceEpoch());
    m_pService = std::make_unique<CRecoveryService>(m_doc, *m_pClock, *m_pStore,
                                                    ReadIntervalMs(settings));
    m_commands.SetDocumentSettledHandler([this] { m_pService->Forget(); });
    connect(&m_timer, &QTimer::timeout, this,
            [this] { m_pService->Tick(m_busy()); });
    if (ReadIntervalMs(settings) > 0)
        m_timer.start(kTickMs);
}

CRecoveryShell::~CRecoveryShell() {
    m_timer.stop();
    m_commands.SetDocumentSettledHandler(nullptr);
    m_pService.reset();
}

std::int64_t CRecoveryShell::ReadIntervalMs(const QSettings& settings) {
    bool bOk = false;
    const qlonglong nSeconds =
        settings.value(QStringLiteral("Recovery/IntervalSeconds")).toLongLong(&bOk);
    if (!bOk || nSeconds < 0 || nSeconds > kMaxIntervalSeconds)
        return CAutosaveSchedule::kDefaultIntervalMs;
    return nSeconds * 1000;
}

void CRecoveryShell::OfferRecovery(QWidget* pParent) {
    std::vector<RecoveryEntry> entries = m_pStore->FindOrphans();
    // Each copy is read through before it is offered: a damaged one is set aside with a word.
    QStringList rows;
    std::vector<RecoveryEntry> good;
    for (const RecoveryEntry& entry : entries) {
        CKalvettoDoc check;
        try {
            CRecoveryStore::LoadCopy(entry, check);
        } catch (const std::exception& e) {
            QString strWhy = QString::fromUtf8(e.what());
            if (!strWhy.endsWith(QLatin1Char('.')))
                strWhy += QLatin1Char('.');
            QString strText = QStringLiteral("The recovery copy of %1 from %2 cannot be read: %3")
                                  .arg(DisplayName(entry), TimeText(entry), strWhy);
            try {
                strText += QStringLiteral("\nIt was moved to \"%1\".")
                               .arg(QString::fromStdString(m_pStore->MoveAside(entry)));
            } catch (const std::exception& eMove) {
                strText += QStringLiteral("\nIt stays at \"%1\" (%2).")
                               .arg(QString::fromStdString(entry.strCopyPath),
                                    QString::fromUtf8(eMove.what()));
            }
            QMessageBox::warning(pParent, QStringLiteral("Error"), strText);
            continue;
        }
        rows << Row(entry, check.GetFrameCount());
        good.push_back(entry);
    }
    while (!good.empty()) {
        CRecoverDlg dlg(rows, pParent);
        dlg.exec();
        const int nRow = dlg.GetRow();
        if (dlg.GetChoice() == CRecoverDlg::Choice::Later || nRow >= static_cast<int>(good.size()))
            return;
        const RecoveryEntry entry = good[static_cast<std::size_t>(nRow)];
        if (dlg.GetChoice() == CRecoverDlg::Choice::Discard) {
            CRecoveryStore::Discard(entry);
            good.erase(good.begin() + nRow);
            rows.removeAt(nRow);
            continue;
        }
        // Recover: the open animation is offered for saving first, as before any open.
        if (!m_commands.SaveModified())
            return;
        CKalvettoDoc recovered;
        try {
            CRecoveryStore::LoadCopy(entry, recovered);
        } catch (const std::exception& e) {
            QMessageBox::warning(pParent, QStringLiteral("Error"), QString::fromUtf8(e.what()));
            return;
        }
        m_commands.TakeRecovered(recovered, entry.sidecar.strOriginalPath, entry.sidecar.format);
        try {
            m_pService->Adopt(entry);
        } catch (const std::exception&) {
            // The old copy stays where it was; the next autosave writes this process's own.
        }
        return;
    }
}

void CRecoveryShell::OnCleanQuit() {
    m_timer.stop();
    m_pService->Forget();
    m_pService->WaitIdle();
}

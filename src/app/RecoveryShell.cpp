/*
 * Ties the recovery service to the running application. A timer calls OnTick, which lets the
 * service do its work and turns a change between failing and working into one message.
 * OfferRecovery checks the copies found at start-up, then shows a dialog in a loop until one is
 * recovered, the user stops, or none is left. The store, the clock and the service are built in
 * that dependency order, and the document, the commands object and the parent are borrowed and
 * must outlive this object.
 */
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
#include "app/StringTable.h"
#include "dialogs/CRecoverDlg.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/recovery/RecoveryMessages.h"
#include "document/recovery/RecoveryService.h"
#include "document/recovery/RecoveryStore.h"

namespace {

// A tick a quarter of the pause: a copy follows a pause within about 2.5 s.
constexpr int kTickMs = 500;
// One day. ReadIntervalMs replaces a longer setting by the default rather than cutting it down to
// this.
constexpr std::int64_t kMaxIntervalSeconds = 24 * 60 * 60;

// Milliseconds since construction, not the time of day: only differences between two readings mean
// anything.
class CQtClock : public IRecoveryClock {
  public:
    CQtClock() { m_timer.start(); }
    std::int64_t NowMs() const override { return m_timer.elapsed(); }

  private:
    QElapsedTimer m_timer;
};

QString DisplayName(const RecoveryEntry& entry) {
    if (entry.sidecar.strOriginalPath.empty())
        return QStringLiteral("Untitled");
    return QFileInfo(QString::fromStdString(entry.sidecar.strOriginalPath)).fileName();
}

// The stored time is in seconds since the epoch and is shown in local time.
QString TimeText(const RecoveryEntry& entry) {
    return QDateTime::fromSecsSinceEpoch(entry.sidecar.nTime)
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// All four values go into one arg call, which fills the places in a single pass: a file name that
// itself contains "%2" is not filled in again.
QString Row(const RecoveryEntry& entry, int nFrames) {
    return QStringLiteral("%1    %2    %3 %4")
        .arg(DisplayName(entry), TimeText(entry), QString::number(nFrames),
             nFrames == 1 ? QStringLiteral("frame") : QStringLiteral("frames"));
}

}  // namespace

CRecoveryShell::CRecoveryShell(CKalvettoDoc& doc, CAppCommands& commands,
                               std::function<bool()> settled, const QSettings& settings,
                               QWidget* pParent, QString strFolder,
                               std::unique_ptr<IRecoveryClock> pClock)
    : m_doc(doc),
      m_commands(commands),
      m_settled(std::move(settled)),
      m_pParent(pParent),
      m_strFolder(strFolder.isEmpty() ? UserFolder() : std::move(strFolder)),
      m_pClock(pClock ? std::move(pClock) : std::make_unique<CQtClock>()) {
    // The store and the clock must exist before the service, which is constructed with both.
    m_pStore = std::make_unique<CRecoveryStore>(
        m_strFolder.toStdString(), static_cast<long>(::getpid()),
        QDateTime::currentMSecsSinceEpoch());
    m_pService = std::make_unique<CRecoveryService>(m_doc, *m_pClock, *m_pStore,
                                                    ReadIntervalMs(settings));
    // The handler captures this object, so the destructor has to take it back.
    m_commands.SetDocumentSettledHandler([this] { m_pService->Forget(); });
    connect(&m_timer, &QTimer::timeout, this, [this] { OnTick(); });
    // With an interval of 0 the timer is never started, so no copies are timed; OfferRecovery
    // works all the same.
    if (ReadIntervalMs(settings) > 0)
        m_timer.start(kTickMs);
}

// The timer and the handler both lead into the service, so they are cut off before it is
// destroyed. The service goes while the store and the clock it was built on are still there.
CRecoveryShell::~CRecoveryShell() {
    m_timer.stop();
    m_commands.SetDocumentSettledHandler(nullptr);
    m_pService.reset();
}

QString CRecoveryShell::UserFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) +
           QStringLiteral("/recovery");
}

void CRecoveryShell::OnTick() {
    // The argument is the negation of "settled": true while a gesture or a floating picture makes
    // the frames unfit to copy.
    m_pService->Tick(!m_settled());
    // Said once when copies start failing, and once when one is written again; the service
    // keeps trying in between.
    const std::optional<RecoveryFailure> failure = m_pService->GetLastFailure();
    const std::string strFolder = m_strFolder.toStdString();
    // m_bFailing remembers what the user was last told. A failure on three ticks in a row gives
    // one warning on the first; when it is gone on the fourth, and the service has counted a
    // write, one notice follows.
    if (failure && !m_bFailing) {
        m_bFailing = true;
        Tell(QStringLiteral("Error"), QString::fromStdString(RecoveryFailureText(*failure, strFolder)),
             true);
    } else if (!failure && m_bFailing && m_pService->GetWriteCount() > 0) {
        m_bFailing = false;
        Tell(QString::fromUtf8(kAppTitle), QString::fromStdString(RecoveryResumedText(strFolder)),
             false);
    }
}

void CRecoveryShell::Tell(const QString& strCaption, const QString& strText, bool bWarning) {
    // At most one notice is open, so a new message replaces the old one. The pointer is null once
    // the box has been deleted.
    if (m_pNotice)
        m_pNotice->close();
    // Neither modal nor taking the keyboard: the user goes on drawing, and the autosave goes on
    // trying.
    auto* pBox = new QMessageBox(bWarning ? QMessageBox::Warning : QMessageBox::Information,
                                 strCaption, strText, QMessageBox::Ok, m_pParent);
    // Nobody else deletes the box after show returns at once; it deletes itself when closed, and
    // m_pNotice then turns null.
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->setAttribute(Qt::WA_ShowWithoutActivating);
    // Dismissed: the keyboard goes back to the drawing.
    if (m_pParent) {
        connect(pBox, &QMessageBox::finished, m_pParent, [pParent = m_pParent] {
            pParent->activateWindow();
        });
    }
    pBox->setModal(false);
    pBox->show();
    m_pNotice = pBox;
}

// A missing, unreadable, negative or too large value gives the default. 30 gives 30000, 0 stays 0
// and means off, and 90000 is over the 86400 seconds of a day, so the default is used.
std::int64_t CRecoveryShell::ReadIntervalMs(const QSettings& settings) {
    bool bOk = false;
    const qlonglong nSeconds =
        settings.value(QStringLiteral("Recovery/IntervalSeconds")).toLongLong(&bOk);
    if (!bOk || nSeconds < 0 || nSeconds > kMaxIntervalSeconds)
        return CAutosaveSchedule::kDefaultIntervalMs;
    return nSeconds * 1000;
}

void CRecoveryShell::OfferRecovery(QWidget* pParent) {
    // Each copy's structure is checked before it is offered (its pixels are read once, when it
    // is recovered): a damaged one is set aside with a word, one too large for the present
    // memory budget is offered with the reason and stays where it is.
    QStringList rows;
    // rows, good and tooLarge run in parallel: one index means the same copy in all three, so
    // entries are added and removed in all of them together.
    std::vector<RecoveryEntry> good;
    std::vector<QString> tooLarge;  // the reason, or empty, for each of good
    // Tells the user why a copy cannot be read and where it is now. A failed move is caught and
    // becomes part of the message, so it does not stop the handling of the other copies.
    const auto setAside = [&](const RecoveryEntry& entry, const QString& strReason) {
        QString strWhy = strReason;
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
    };
    for (const RecoveryEntry& entry : m_pStore->FindOrphans()) {
        const RecoveryCopyCheck check = CRecoveryStore::CheckCopy(entry);
        if (check.verdict == RecoveryCopyCheck::Verdict::Damaged) {
            setAside(entry, QString::fromStdString(check.strReason));
            continue;
        }
        QString strRow = Row(entry, check.nFrames);
        QString strLarge;
        if (check.verdict == RecoveryCopyCheck::Verdict::TooLarge) {
            strLarge = QString::fromStdString(check.strReason);
            strRow += QStringLiteral("    (too large for the memory budget)");
        }
        rows << strRow;
        good.push_back(entry);
        tooLarge.push_back(strLarge);
    }
    // The dialog comes back after a discard, a copy that is too large and a damaged one, so that
    // the user can choose another. Later, a refused save, a lack of memory and a successful
    // recovery end the loop.
    while (!good.empty()) {
        CRecoverDlg dlg(rows, pParent);
        dlg.exec();
        // A negative row becomes a huge unsigned number, so the one comparison with the size
        // catches "no row" as well.
        const std::size_t nRow = static_cast<std::size_t>(dlg.GetRow());
        if (dlg.GetChoice() == CRecoverDlg::Choice::Later || nRow >= good.size())
            return;
        // A copy, not a reference: drop erases the element from good.
        const RecoveryEntry entry = good[nRow];
        const auto drop = [&] {
            good.erase(good.begin() + static_cast<std::ptrdiff_t>(nRow));
            tooLarge.erase(tooLarge.begin() + static_cast<std::ptrdiff_t>(nRow));
            rows.removeAt(static_cast<int>(nRow));
        };
        if (dlg.GetChoice() == CRecoverDlg::Choice::Discard) {
            CRecoveryStore::Discard(entry);
            drop();
            continue;
        }
        const auto keptForLater = [&](const QString& strReason) {
            QMessageBox::warning(
                pParent, QStringLiteral("Error"),
                QStringLiteral("%1\nThe recovery copy stays at \"%2\": raise MemoryBudgetMiB in "
                               "the settings, or free memory, to recover it.")
                    .arg(strReason, QString::fromStdString(entry.strCopyPath)));
        };
        // The reason was found when the list was made, so the copy is not loaded. Its row stays in
        // the list.
        if (!tooLarge[nRow].isEmpty()) {
            keptForLater(tooLarge[nRow]);
            continue;
        }
        // Recover: the open animation is offered for saving first, as before any open.
        if (!m_commands.SaveModified())
            return;
        // Loaded into a document of its own, so a load that fails leaves the open animation
        // untouched.
        CKalvettoDoc recovered;
        try {
            CRecoveryStore::LoadCopy(entry, recovered);
        } catch (const CMemoryBudgetException& e) {
            keptForLater(QString::fromUtf8(e.what()));
            return;
        } catch (const std::exception& e) {
            setAside(entry, QString::fromUtf8(e.what()));
            drop();
            continue;
        }
        m_commands.TakeRecovered(recovered, entry.sidecar.strOriginalPath, entry.sidecar.format);
        try {
            // Done only after the recovered content has been handed to the application; until then
            // the entry remains a copy that can be offered again.
            m_pService->Adopt(entry);
        } catch (const std::exception&) {
            // The old copy stays where it was; the next autosave writes this process's own.
        }
        return;
    }
}

// The timer stops first so that no tick can start another copy after Forget; the wait comes last,
// to let the service finish what is still in progress.
void CRecoveryShell::OnCleanQuit() {
    m_timer.stop();
    m_pService->Forget();
    m_pService->WaitIdle();
}

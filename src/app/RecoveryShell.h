// The shell's side of the autosave and recovery: the timer that ticks the core's service, the
// recovery folder under the user's state folder (AppLocalDataLocation/recovery), the setting
//   [Recovery] IntervalSeconds   the longest time between copies while changes keep coming;
//                                0 turns the autosave off (default 60)
// and, at start-up, the "Recover unsaved work" dialog for the copies a crash left.
#pragma once

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

class CAppCommands;
class CKalvettoDoc;
class CRecoveryService;
class CRecoveryStore;
class IRecoveryClock;
class QSettings;
class QWidget;

class CRecoveryShell : public QObject {
    Q_OBJECT
  public:
    // busy() tells whether the frames are not what the user sees yet: a gesture in progress,
    // or a floating picture not yet put down. No copy is taken then.
    CRecoveryShell(CKalvettoDoc& doc, CAppCommands& commands, std::function<bool()> busy,
                   const QSettings& settings);
    ~CRecoveryShell() override;

    // Start-up: damaged copies are reported and moved aside, the others offered in the dialog.
    void OfferRecovery(QWidget* pParent);
    // A clean quit: the copy goes, after any write in flight.
    void OnCleanQuit();

    // The setting's value in milliseconds.
    static std::int64_t ReadIntervalMs(const QSettings& settings);

  private:
    CKalvettoDoc& m_doc;
    CAppCommands& m_commands;
    std::function<bool()> m_busy;
    std::unique_ptr<IRecoveryClock> m_pClock;
    std::unique_ptr<CRecoveryStore> m_pStore;
    std::unique_ptr<CRecoveryService> m_pService;
    QTimer m_timer;
};

// The shell's side of the autosave and recovery: the timer that ticks the core's service, the
// recovery folder under the user's state folder (AppLocalDataLocation/recovery), the setting
//   [Recovery] IntervalSeconds   the longest time between copies while changes keep coming;
//                                0 turns the autosave off (default 60)
// the word to the user when copies cannot be written (once) and when they can again, and, at
// start-up, the "Recover unsaved work" dialog for the copies a crash left.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>

#include "document/recovery/RecoverySchedule.h"

class CAppCommands;
class CKalvettoDoc;
class CRecoveryService;
class CRecoveryStore;
class QMessageBox;
class QSettings;
class QWidget;

class CRecoveryShell : public QObject {
    Q_OBJECT
  public:
    // settled() tells whether the frames are what the user sees (no gesture in progress, no
    // floating picture waiting); no copy is taken otherwise. pParent owns the messages.
    // strFolder: the recovery folder, empty for the user's own; pClock: null for the real one.
    CRecoveryShell(CKalvettoDoc& doc, CAppCommands& commands, std::function<bool()> settled,
                   const QSettings& settings, QWidget* pParent, QString strFolder = {},
                   std::unique_ptr<IRecoveryClock> pClock = nullptr);
    ~CRecoveryShell() override;

    // Start-up: damaged copies are reported and moved aside, the others offered in the dialog.
    void OfferRecovery(QWidget* pParent);
    // A clean quit: the copy goes, after any write in flight.
    void OnCleanQuit();
    // One tick of the timer (the timer calls it; tests too).
    void OnTick();
    CRecoveryService& GetService() { return *m_pService; }

    static std::int64_t ReadIntervalMs(const QSettings& settings);
    // The user's recovery folder.
    static QString UserFolder();

  private:
    void Tell(const QString& strCaption, const QString& strText, bool bWarning);

    CKalvettoDoc& m_doc;
    CAppCommands& m_commands;
    std::function<bool()> m_settled;
    QWidget* m_pParent;
    QString m_strFolder;
    std::unique_ptr<IRecoveryClock> m_pClock;
    std::unique_ptr<CRecoveryStore> m_pStore;
    std::unique_ptr<CRecoveryService> m_pService;
    QTimer m_timer;
    bool m_bFailing = false;  // the user has been told that copies fail
    QPointer<QMessageBox> m_pNotice;
};

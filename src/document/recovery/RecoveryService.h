#pragma once
// The autosave: on each tick of the shell's timer, when the schedule says so, a snapshot of the
// animation is taken on the calling (UI) thread and written into the recovery folder by a
// worker thread. Save, Save As, New, Open and a clean quit remove the copy (Forget); work is
// done in the order it was asked for, so a copy being written when the animation is saved is
// removed right after.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "document/recovery/RecoverySchedule.h"
#include "document/recovery/RecoverySnapshot.h"
#include "document/recovery/RecoveryStore.h"

class CKalvettoDoc;

class CRecoveryService {
  public:
    // An interval of 0 or less turns the autosave off; the store is still there for recovery.
    CRecoveryService(const CKalvettoDoc& doc, const IRecoveryClock& clock, CRecoveryStore& store,
                     std::int64_t nIntervalMs);
    CRecoveryService(const CRecoveryService&) = delete;
    CRecoveryService& operator=(const CRecoveryService&) = delete;
    // Finishes what was asked, then ends the worker. The copy stays: only Forget removes it.
    ~CRecoveryService();

    // bGesture: a gesture is in progress on the canvas (its picture is not the frame's yet).
    void Tick(bool bGesture);
    // The animation was saved, replaced or closed: its copy goes.
    void Forget();
    // An orphan was recovered into the document: it becomes this process's copy.
    void Adopt(const RecoveryEntry& entry);
    // Waits until the worker has done everything asked so far.
    void WaitIdle();
    // The last write's failure, empty after a success.
    std::string GetLastError() const;
    // How many copies were written (for tests and the status).
    int GetWriteCount() const;

  private:
    void Run();

    const CKalvettoDoc& m_doc;
    CRecoveryStore& m_store;
    CAutosaveSchedule m_schedule;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<RecoverySnapshot> m_pending;  // the next copy to write
    std::optional<RecoverySnapshot> m_spare;    // a written snapshot, its buffer for the next
    std::size_t m_nWarmBytes = 0;  // a buffer of this size to make ready for the next snapshot
    bool m_bRemovePending = false;
    bool m_bBusy = false;
    bool m_bStop = false;
    int m_nWrites = 0;
    std::string m_strLastError;
    std::thread m_worker;  // last: it starts when everything above is ready
};

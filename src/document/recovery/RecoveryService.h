#pragma once
// The autosave: on each tick of the shell's timer, when the schedule says so, a snapshot of the
// animation is taken on the calling (UI) thread, sharing the frames' bits copy-on-write, and
// written into the recovery folder by a worker thread. Save, Save As, New, Open and a clean quit
// remove the copy (Forget); work is done in the order it was asked for, so a copy being written
// when the animation is saved is removed right after. A copy that cannot be written (a full or
// read-only folder, no memory) is reported through GetLastError and tried again.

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

// Why the last copy could not be written.
struct RecoveryFailure {
    std::string strMessage;  // what the writer said
    int nErrno = 0;          // ENOSPC, EROFS, EACCES, EFBIG, EDQUOT, ENOMEM ...; 0 unknown
};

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
    std::optional<RecoveryFailure> GetLastFailure() const;
    // How many copies were written (for tests and the status).
    int GetWriteCount() const;

  private:
    void Run();
    void Write(RecoverySnapshot& snapshot);

    const CKalvettoDoc& m_doc;
    CRecoveryStore& m_store;
    CAutosaveSchedule m_schedule;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::optional<RecoverySnapshot> m_pending;  // the next copy to write
    bool m_bRemovePending = false;
    bool m_bBusy = false;
    bool m_bStop = false;
    bool m_bFailureUnseen = false;  // a failed write the schedule has not heard of yet
    int m_nWrites = 0;
    std::optional<RecoveryFailure> m_failure;
    std::thread m_worker;  // last: it starts when everything above is ready
};

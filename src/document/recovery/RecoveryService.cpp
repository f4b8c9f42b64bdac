/*
 * Moves recovery copies from the document to the store through one pending slot and one worker
 * thread. Tick consults the schedule, takes a snapshot on the calling thread and puts it in the
 * slot; Run takes it out, writes it without holding the mutex and records the result. A failed
 * write travels back as a flag that the next Tick hands to the schedule, because the schedule has
 * no lock of its own and the worker does not touch it. Tick and Adopt both use the schedule and
 * therefore belong on the same thread.
 */
#include "document/recovery/RecoveryService.h"

#include <cerrno>
#include <exception>
#include <new>
#include <utility>

#include "document/KalvettoDoc.h"
#include "document/io/ArchiveFile.h"

namespace {

// Whatever the writer throws becomes a report: the worker must never end the editor.
template <typename Fn>
std::optional<RecoveryFailure> Attempt(Fn&& fn) noexcept {
    try {
        fn();
        return std::nullopt;
    } catch (const CFileException& e) {
        return RecoveryFailure{e.what(), e.GetErrno()};
    } catch (const std::bad_alloc&) {
        // ENOMEM lets the user message name memory as the cause, as bad_alloc carries no errno.
        return RecoveryFailure{"not enough memory for a recovery copy", ENOMEM};
    } catch (const std::exception& e) {
        return RecoveryFailure{e.what(), 0};
    } catch (...) {
        return RecoveryFailure{"the recovery copy could not be written", 0};
    }
}

}  // namespace

CRecoveryService::CRecoveryService(const CKalvettoDoc& doc, const IRecoveryClock& clock,
                                   CRecoveryStore& store, std::int64_t nIntervalMs)
    : m_doc(doc), m_store(store), m_schedule(clock, nIntervalMs), m_worker([this] { Run(); }) {}

CRecoveryService::~CRecoveryService() {
    {
        std::lock_guard lock(m_mutex);
        // Setting the flag does not cut work short: Run tests it last, after a pending removal or
        // copy.
        m_bStop = true;
    }
    m_cv.notify_all();
    m_worker.join();
}

void CRecoveryService::Tick(bool bGesture) {
    {
        std::lock_guard lock(m_mutex);
        if (m_bFailureUnseen) {
            m_bFailureUnseen = false;
            m_schedule.Failed();
        }
    }
    if (!m_schedule.IsDue(m_doc.GetChangeCount(), m_doc.IsModified(), bGesture))
        return;
    {
        std::lock_guard lock(m_mutex);
        // One copy at a time: while the last one is being written, the next waits for a tick.
        if (m_bBusy || m_pending)
            return;
    }
    std::optional<RecoverySnapshot> snapshot;
    if (auto failure = Attempt([&] { snapshot = TakeRecoverySnapshot(m_doc); })) {
        std::lock_guard lock(m_mutex);
        m_failure = std::move(failure);
        m_schedule.Failed();
        return;
    }
    // Counted as copied before it is written, so the same change is not snapshotted again; a
    // failed write undoes this through m_bFailureUnseen on a later tick.
    m_schedule.Copied(snapshot->nChange);
    {
        std::lock_guard lock(m_mutex);
        m_pending = std::move(snapshot);
    }
    m_cv.notify_all();
}

void CRecoveryService::Forget() {
    {
        std::lock_guard lock(m_mutex);
        m_pending.reset();
        m_bRemovePending = true;
    }
    m_cv.notify_all();
}

void CRecoveryService::Adopt(const RecoveryEntry& entry) {
    // The store is used on this thread below, so the worker must have finished with it.
    WaitIdle();
    RecoveryEntry own = entry;
    own.sidecar.nFrames = m_doc.GetFrameCount();
    own.sidecar.sizeFrame = m_doc.GetFrameSize();
    m_store.Adopt(own);
    // The copy on disk is the animation as recovered.
    m_schedule.Copied(m_doc.GetChangeCount());
}

void CRecoveryService::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return !m_bBusy && !m_pending && !m_bRemovePending; });
}

std::string CRecoveryService::GetLastError() const {
    std::lock_guard lock(m_mutex);
    return m_failure ? m_failure->strMessage : std::string();
}

std::optional<RecoveryFailure> CRecoveryService::GetLastFailure() const {
    std::lock_guard lock(m_mutex);
    return m_failure;
}

int CRecoveryService::GetWriteCount() const {
    std::lock_guard lock(m_mutex);
    return m_nWrites;
}

void CRecoveryService::Write(RecoverySnapshot& snapshot) {
    std::optional<RecoveryFailure> failure = Attempt([&] { m_store.WriteCopy(snapshot); });
    // Done with the frames' bits: the document writes into them in place again.
    snapshot.lease.Release();
    snapshot = {};
    std::lock_guard lock(m_mutex);
    if (failure) {
        m_bFailureUnseen = true;
    } else {
        ++m_nWrites;
    }
    m_failure = std::move(failure);
}

void CRecoveryService::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] { return m_bStop || m_pending || m_bRemovePending; });
        // Removal goes first: Forget empties the slot, so a snapshot found beside the flag was
        // taken afterwards and must survive.
        if (m_bRemovePending) {
            m_bRemovePending = false;
            m_bBusy = true;
            lock.unlock();
            Attempt([&] { m_store.RemoveCopy(); });
            lock.lock();
        } else if (m_pending) {
            RecoverySnapshot snapshot = std::move(*m_pending);
            // The slot is emptied and m_bBusy set under one lock, so WaitIdle never sees a gap
            // between them.
            m_pending.reset();
            m_bBusy = true;
            lock.unlock();
            Write(snapshot);
            lock.lock();
        } else if (m_bStop) {
            return;
        }
        m_bBusy = false;
        m_cv.notify_all();
    }
}

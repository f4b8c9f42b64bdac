#include "document/recovery/RecoveryService.h"

#include <exception>
#include <utility>

#include "document/KalvettoDoc.h"

CRecoveryService::CRecoveryService(const CKalvettoDoc& doc, const IRecoveryClock& clock,
                                   CRecoveryStore& store, std::int64_t nIntervalMs)
    : m_doc(doc), m_store(store), m_schedule(clock, nIntervalMs), m_worker([this] { Run(); }) {}

CRecoveryService::~CRecoveryService() {
    {
        std::lock_guard lock(m_mutex);
        m_bStop = true;
    }
    m_cv.notify_all();
    m_worker.join();
}

void CRecoveryService::Tick(bool bGesture) {
    if (!m_schedule.IsDue(m_doc.GetChangeCount(), m_doc.IsModified(), bGesture)) {
        // Allocating and first touching a buffer of a big animation takes far longer than the
        // copy into it: the worker makes it ready while the user still draws.
        if (m_schedule.IsOn() && m_doc.IsModified()) {
            const std::size_t nBytes = static_cast<std::size_t>(m_doc.GetFrameByteSize()) *
                                       static_cast<std::size_t>(m_doc.GetFrameCount());
            bool bWake = false;
            {
                std::lock_guard lock(m_mutex);
                if (!m_bBusy && !m_pending && (!m_spare || m_spare->bits.capacity() < nBytes) &&
                    m_nWarmBytes < nBytes) {
                    m_nWarmBytes = nBytes;
                    bWake = true;
                }
            }
            if (bWake)
                m_cv.notify_all();
        }
        return;
    }
    RecoverySnapshot snapshot;
    {
        std::lock_guard lock(m_mutex);
        // One copy at a time: while the last one is being written, the next waits for a tick.
        if (m_bBusy || m_pending)
            return;
        if (m_spare)
            snapshot = std::move(*m_spare);
        m_spare.reset();
    }
    TakeRecoverySnapshot(m_doc, snapshot);
    m_schedule.Copied(snapshot.nChange);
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
    WaitIdle();
    RecoverySnapshot facts;
    facts.sizeFrame = m_doc.GetFrameSize();
    facts.strOriginalPath = m_doc.GetPathName();
    facts.format = m_doc.GetDocumentFormat();
    facts.frameTimes.resize(static_cast<std::size_t>(m_doc.GetFrameCount()));
    m_store.Adopt(entry, m_store.MakeSidecar(facts));
    // The copy on disk is the animation as recovered.
    m_schedule.Copied(m_doc.GetChangeCount());
}

void CRecoveryService::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_cv.wait(lock, [this] { return !m_bBusy && !m_pending && !m_bRemovePending; });
}

std::string CRecoveryService::GetLastError() const {
    std::lock_guard lock(m_mutex);
    return m_strLastError;
}

int CRecoveryService::GetWriteCount() const {
    std::lock_guard lock(m_mutex);
    return m_nWrites;
}

void CRecoveryService::Run() {
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_cv.wait(lock, [this] {
            return m_bStop || m_pending || m_bRemovePending || m_nWarmBytes > 0;
        });
        if (m_bRemovePending) {
            m_bRemovePending = false;
            m_bBusy = true;
            lock.unlock();
            m_store.RemoveCopy();
            lock.lock();
        } else if (m_pending) {
            RecoverySnapshot snapshot = std::move(*m_pending);
            m_pending.reset();
            m_bBusy = true;
            lock.unlock();
            std::string strError;
            try {
                m_store.WriteCopy(snapshot);
            } catch (const std::exception& e) {
                strError = e.what();
            }
            lock.lock();
            m_strLastError = strError;
            if (strError.empty())
                ++m_nWrites;
            m_spare = std::move(snapshot);
        } else if (m_bStop) {
            return;
        } else if (m_nWarmBytes > 0) {
            const std::size_t nBytes = std::exchange(m_nWarmBytes, 0);
            std::optional<RecoverySnapshot> spare = std::move(m_spare);
            m_spare.reset();
            m_bBusy = true;
            lock.unlock();
            if (!spare)
                spare.emplace();
            if (spare->bits.capacity() < nBytes) {
                spare->bits = {};
                spare->bits.resize(nBytes, 0xFF);  // touches every page
            }
            lock.lock();
            // A snapshot taken meanwhile brought its own buffer; this one waits for the next.
            if (!m_spare)
                m_spare = std::move(spare);
        }
        m_bBusy = false;
        m_cv.notify_all();
    }
}

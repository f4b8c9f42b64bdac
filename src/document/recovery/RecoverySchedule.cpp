#include "document/recovery/RecoverySchedule.h"

CAutosaveSchedule::CAutosaveSchedule(const IRecoveryClock& clock, std::int64_t nIntervalMs)
    : m_clock(clock), m_nIntervalMs(nIntervalMs) {}

bool CAutosaveSchedule::IsDue(std::uint64_t nChange, bool bModified, bool bGesture) {
    if (!IsOn())
        return false;
    const std::int64_t nNow = m_clock.NowMs();
    if (nChange != m_nSeenChange) {
        m_nSeenChange = nChange;
        m_nLastChangeMs = nNow;
        if (m_nFirstUncopiedMs < 0)
            m_nFirstUncopiedMs = nNow;
    }
    // Saved (or never changed): the file holds it all, there is nothing to copy.
    if (!bModified) {
        m_nCopiedChange = nChange;
        m_nFirstUncopiedMs = -1;
        return false;
    }
    if (nChange == m_nCopiedChange || bGesture || nNow < m_nRetryAtMs)
        return false;
    if (m_nFirstUncopiedMs < 0)
        m_nFirstUncopiedMs = nNow;
    return nNow - m_nLastChangeMs >= kPauseMs || nNow - m_nFirstUncopiedMs >= m_nIntervalMs;
}

void CAutosaveSchedule::Copied(std::uint64_t nChange) {
    m_nCopiedChange = nChange;
    if (nChange >= m_nSeenChange) {
        m_nSeenChange = nChange;
        m_nFirstUncopiedMs = -1;
    } else {
        // Changes came after the copy was taken: the ceiling counts from the last of them.
        m_nFirstUncopiedMs = m_nLastChangeMs;
    }
}

void CAutosaveSchedule::Failed() {
    // No change count matches: whatever the animation holds now is not in a copy.
    m_nCopiedChange = UINT64_MAX;
    m_nRetryAtMs = m_clock.NowMs() + kRetryMs;
    if (m_nFirstUncopiedMs < 0)
        m_nFirstUncopiedMs = m_nLastChangeMs;
}

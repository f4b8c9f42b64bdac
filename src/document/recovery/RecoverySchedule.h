#pragma once
// When the editor writes a recovery copy: once the user has paused for kPauseMs after a change,
// and, while changes keep coming, no later than the interval after the first change that no
// copy holds yet. Never during a gesture, and never for an animation without unsaved changes.
// The schedule only decides; it reads the time from a clock port so that tests can drive it.

#include <cstdint>

class IRecoveryClock {
  public:
    virtual ~IRecoveryClock() = default;
    // Milliseconds on a clock that never goes back.
    virtual std::int64_t NowMs() const = 0;
};

class CAutosaveSchedule {
  public:
    static constexpr std::int64_t kPauseMs = 2000;
    static constexpr std::int64_t kDefaultIntervalMs = 60000;
    // After a copy could not be written, the next try waits this long.
    static constexpr std::int64_t kRetryMs = 5000;

    // An interval of 0 or less turns the autosave off.
    CAutosaveSchedule(const IRecoveryClock& clock, std::int64_t nIntervalMs);

    bool IsOn() const { return m_nIntervalMs > 0; }
    // Looked at on every tick of the shell's timer with the document's change count
    // (CKalvettoDoc::GetChangeCount), its modified flag and whether a gesture is in progress;
    // true when a copy of the animation as it is now should be written.
    bool IsDue(std::uint64_t nChange, bool bModified, bool bGesture);
    // A copy holding change nChange has been taken.
    void Copied(std::uint64_t nChange);
    // The copy taken last could not be written: the changes it held are due again, after
    // kRetryMs.
    void Failed();

  private:
    const IRecoveryClock& m_clock;
    std::int64_t m_nIntervalMs;
    std::uint64_t m_nSeenChange = 0;
    std::uint64_t m_nCopiedChange = 0;
    std::int64_t m_nLastChangeMs = 0;
    std::int64_t m_nFirstUncopiedMs = -1;  // -1: every change seen is in a copy
    std::int64_t m_nRetryAtMs = 0;
};

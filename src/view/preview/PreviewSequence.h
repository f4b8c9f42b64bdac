#pragma once
// What the preview player shows when: the order of the frames of a run (forward, backward or a
// single frame), how long each one stays up, and the position of the progress bar. Plain, with
// the clock passed in, so that the timing decisions are tested with a fake clock.

#include <cstdint>
#include <functional>

// A monotonic clock. The player keeps time in microseconds so that a frame stays up for its time
// and not up to a millisecond more for the rounding of a millisecond count.
class IPreviewClock {
  public:
    virtual ~IPreviewClock() = default;
    virtual std::int64_t GetTickMicros() = 0;
    // Sleeps (without spinning) until the clock reads at least nTick.
    virtual void SleepUntil(std::int64_t nTick) = 0;
};

// Timers come in whole milliseconds, each up to one late: a frame due before a tick and a half
// from now is waited out by a sleep instead (OnTimer's nTickPeriod), so that it is not shown a
// millisecond too long. Microseconds.
constexpr std::int64_t PREVIEW_FINISH_WAIT = 1500;

// The progress bar of the player: its range (each end as a 16-bit value), its position.
struct CPreviewProgress {
    int nLower = 0;
    int nUpper = 100;
    int nPos = 0;
    int nStep = 10;

    void SetRange(int nFrom, int nTo);
    void StepIt();
    void SetPos(int n) { nPos = n; }
};

class CPreviewSequence {
  public:
    // Own time of a frame by index; 0 for a frame that uses the default and for a missing index.
    using FrameTimeFn = std::function<int(int nIndex)>;

    CPreviewSequence(int nFirst, int nLast, FrameTimeFn frameTime, int nDefaultFrameTime,
                     IPreviewClock& clock);

    // The start of the run: the first frame is on show from now.
    void Start();
    // The same, from nIndex of the run instead of its first frame.
    void StartAt(int nIndex);
    // One timer tick. True when the next frame was put up: the caller draws m_nCurrent.
    // nTickPeriod: how far apart the caller's ticks come (microseconds). When the frame on show
    // is due before the next tick would come, the rest is waited out here, so that it does not
    // stay up for up to a whole tick longer than its time.
    // The new frame's time counts from now, before it is drawn: each frame reaches the screen
    // about as long after its change as the one before it, so it stays up for its time. Counting
    // from the screen instead would add the drawing to every frame and slow the run down.
    bool OnTimer(std::int64_t nTickPeriod = 0);
    // The frame on show counts its time from now: for a first frame that comes up with a
    // window, some time after the start.
    void CountShowTimeFromNow() { m_nLastTick = m_clock.GetTickMicros(); }

    // The user's controls. Paused, the ticks change nothing; Resume shows the frame on show for
    // its whole time again. Steps follow the run's order and wrap at its ends (a single frame
    // stays); the first frame of the run is reached from anywhere, paused or not.
    void Pause() { m_bPaused = true; }
    void Resume();
    bool IsPaused() const { return m_bPaused; }
    void StepForward();
    void StepBack();
    void GoFirst();
    // The frame of the run that the progress bar shows at nPos (a forward run's index; the run's
    // first frame otherwise), put on show from now.
    void SeekTo(int nPos);
    // Without looping, the run pauses on its last frame instead of starting over; the next
    // Resume starts it over from its first.
    void SetLoop(bool bLoop) { m_bLoop = bLoop; }

    int GetCurrent() const { return m_nCurrent; }
    // The index that the next frame change will put up.
    int PeekNext() const;
    const CPreviewProgress& GetProgress() const { return m_progress; }
    // When the frame on show was put up, and when it may give way, on the clock's scale.
    std::int64_t GetLastTick() const { return m_nLastTick; }
    std::int64_t GetDueTick() const { return m_nLastTick + std::int64_t{m_nShowTime} * 10000; }

  private:
    int ShowTimeOf(int nIndex) const;
    int PeekPrevious() const;
    // Puts nIndex on show from now, the bar following as the run moves it.
    void ShowIndex(int nIndex);

    int m_nFirst;
    int m_nLast;  // smaller than m_nFirst for a backward run
    int m_nCurrent;
    int m_nShowTime = 0;           // hundredths of a second
    std::int64_t m_nLastTick = 0;  // when the frame on show was put up, microseconds
    FrameTimeFn m_frameTime;
    int m_nDefaultFrameTime;
    IPreviewClock& m_clock;
    CPreviewProgress m_progress;
    bool m_bPaused = false;
    bool m_bLoop = true;
    bool m_bAtEnd = false;  // paused on the last frame by the end of a run that does not loop
};

// The system's monotonic clock.
class CSteadyPreviewClock : public IPreviewClock {
  public:
    std::int64_t GetTickMicros() override;
    void SleepUntil(std::int64_t nTick) override;
};

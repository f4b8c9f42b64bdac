#include "view/preview/PreviewSequence.h"

#include <sys/prctl.h>

#include <chrono>
#include <algorithm>
#include <cstdint>
#include <thread>
#include <utility>

void CPreviewProgress::SetRange(int nFrom, int nTo) {
    nLower = static_cast<std::int16_t>(nFrom);
    nUpper = static_cast<std::int16_t>(nTo);
    nPos = nLower;
}

// Past the upper end the bar starts over from the lower end.
void CPreviewProgress::StepIt() {
    nPos += nStep;
    if (nPos > nUpper)
        nPos = nLower;
}

CPreviewSequence::CPreviewSequence(int nFirst, int nLast, FrameTimeFn frameTime,
                                   int nDefaultFrameTime, IPreviewClock& clock)
    : m_nFirst(nFirst),
      m_nLast(nLast),
      m_nCurrent(nFirst),
      m_frameTime(std::move(frameTime)),
      m_nDefaultFrameTime(nDefaultFrameTime),
      m_clock(clock) {}

int CPreviewSequence::ShowTimeOf(int nIndex) const {
    const int nTime = m_frameTime(nIndex);
    return nTime != 0 ? nTime : m_nDefaultFrameTime;
}

int CPreviewSequence::PeekNext() const {
    if (m_nFirst < m_nLast)
        return m_nCurrent + 1 > m_nLast ? m_nFirst : m_nCurrent + 1;
    if (m_nLast < m_nFirst)
        return m_nCurrent - 1 < m_nLast ? m_nFirst : m_nCurrent - 1;
    return m_nCurrent;
}

int CPreviewSequence::PeekPrevious() const {
    if (m_nFirst < m_nLast)
        return m_nCurrent - 1 < m_nFirst ? m_nLast : m_nCurrent - 1;
    if (m_nLast < m_nFirst)
        return m_nCurrent + 1 > m_nFirst ? m_nLast : m_nCurrent + 1;
    return m_nCurrent;
}

void CPreviewSequence::ShowIndex(int nIndex) {
    m_bAtEnd = false;
    m_nCurrent = nIndex;
    // The bar shows the frame in a forward run and stays at the start otherwise.
    m_progress.SetPos(m_nFirst < m_nLast ? nIndex : m_nFirst);
    m_nShowTime = ShowTimeOf(m_nCurrent);
    m_nLastTick = m_clock.GetTickMicros();
}

void CPreviewSequence::Resume() {
    m_bPaused = false;
    if (m_bAtEnd) {
        m_bAtEnd = false;
        ShowIndex(m_nFirst);
        return;
    }
    m_nLastTick = m_clock.GetTickMicros();
}

void CPreviewSequence::SeekTo(int nPos) {
    if (m_nFirst < m_nLast)
        ShowIndex(std::clamp(nPos, m_nFirst, m_nLast));
    else
        ShowIndex(m_nFirst);
}

void CPreviewSequence::StepForward() {
    ShowIndex(PeekNext());
}

void CPreviewSequence::StepBack() {
    ShowIndex(PeekPrevious());
}

void CPreviewSequence::GoFirst() {
    ShowIndex(m_nFirst);
}

void CPreviewSequence::Start() {
    m_nCurrent = m_nFirst;
    m_nShowTime = ShowTimeOf(m_nCurrent);
    m_nLastTick = m_clock.GetTickMicros();
    m_progress.SetRange(m_nFirst, m_nLast);
    m_progress.nStep = 1;
}

void CPreviewSequence::StartAt(int nIndex) {
    Start();
    ShowIndex(nIndex);
}

bool CPreviewSequence::OnTimer(std::int64_t nTickPeriod) {
    if (m_bPaused)
        return false;
    const std::int64_t nDue = GetDueTick();
    const std::int64_t nNow = m_clock.GetTickMicros();
    // A frame stays up for at least its time, measured from when it was put up.
    if (nNow < nDue) {
        if (nDue - nNow > nTickPeriod)
            return false;
        m_clock.SleepUntil(nDue);
    }
    // The end of a run that does not loop: the last frame stays, paused.
    if (!m_bLoop && PeekNext() == m_nFirst && m_nFirst != m_nLast) {
        m_bPaused = true;
        m_bAtEnd = true;
        return false;
    }

    if (m_nFirst < m_nLast) {
        ++m_nCurrent;
        m_progress.StepIt();
        if (m_nCurrent > m_nLast) {
            m_nCurrent = m_nFirst;
            m_progress.SetPos(m_nFirst);
        }
    } else if (m_nLast < m_nFirst) {
        // The bar does not move in a backward run.
        --m_nCurrent;
        if (m_nCurrent < m_nLast) {
            m_nCurrent = m_nFirst;
            m_progress.SetPos(m_nFirst);
        }
    }
    m_nShowTime = ShowTimeOf(m_nCurrent);
    // Read again: time spent late is not made up, so the run drifts late rather than skipping.
    m_nLastTick = m_clock.GetTickMicros();
    return true;
}

std::int64_t CSteadyPreviewClock::GetTickMicros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CSteadyPreviewClock::SleepUntil(std::int64_t nTick) {
    // The system may wake a sleeper up to its timer slack late (50 µs by default); these waits
    // end a frame, so this one asks to be woken on time.
    const int nSlack = prctl(PR_GET_TIMERSLACK, 0, 0, 0, 0);
    prctl(PR_SET_TIMERSLACK, 1, 0, 0, 0);
    std::this_thread::sleep_until(
        std::chrono::steady_clock::time_point(std::chrono::microseconds(nTick)));
    if (nSlack > 0)
        prctl(PR_SET_TIMERSLACK, nSlack, 0, 0, 0);
}

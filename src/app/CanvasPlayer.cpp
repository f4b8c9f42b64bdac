#include "app/CanvasPlayer.h"

#include <QGuiApplication>
#include <QTimerEvent>

#include "app/CanvasWidget.h"
#include "view/KalvettoView.h"

CCanvasPlayer::CCanvasPlayer(CKalvettoView& view, CCanvasWidget& canvas, IPreviewClock* pClock)
    : m_view(view), m_canvas(canvas), m_clock(pClock != nullptr ? *pClock : m_steadyClock) {}

CCanvasPlayer::~CCanvasPlayer() {
    KillTicks();
}

void CCanvasPlayer::StartTicks() {
    // A picture made ahead in an earlier run may show what the animation no longer holds.
    m_canvas.DropAhead();
    RestartTicks();
}

void CCanvasPlayer::StopTicks() {
    m_canvas.DropAhead();
    KillTicks();
}

void CCanvasPlayer::RestartTicks() {
    KillTicks();
    m_nTimerID = startTimer(1, Qt::PreciseTimer);
}

void CCanvasPlayer::KillTicks() {
    if (m_nTimerID != 0)
        killTimer(m_nTimerID);
    m_nTimerID = 0;
}

void CCanvasPlayer::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_nTimerID) {
        QObject::timerEvent(pEvent);
        return;
    }
    if (!m_view.OnPlayTick(PREVIEW_FINISH_WAIT))
        return;
    m_canvas.RepaintNow();
    // On the screen once the window system has answered; the ticks restart from then, so that
    // they come in step with the frame's due moment rather than up to a period after it.
    QGuiApplication::sync();
    m_view.OnPlayFrameShown();
    // The next frame magnified now, while this one is up: its turn is then only a copy.
    if (m_view.m_nPlayPrepared >= 0)
        m_canvas.PrepareAhead(m_view.m_nPlayPrepared, m_view.m_playNext, m_view.m_rcPlayChanged);
    else
        m_canvas.DropAhead();
    RestartTicks();
    if (m_fnShown)
        m_fnShown(m_view.m_nCurFrame);
}

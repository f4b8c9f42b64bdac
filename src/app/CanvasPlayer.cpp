#include "app/CanvasPlayer.h"

#include <QGuiApplication>
#include <QTimerEvent>

#include "app/CanvasWidget.h"
#include "view/KalvettoView.h"

CCanvasPlayer::CCanvasPlayer(CKalvettoView& view, CCanvasWidget& canvas, IPreviewClock* pClock)
    : m_view(view), m_canvas(canvas), m_clock(pClock != nullptr ? *pClock : m_steadyClock) {}

CCanvasPlayer::~CCanvasPlayer() {
    StopTicks();
}

void CCanvasPlayer::StartTicks() {
    StopTicks();
    m_nTimerID = startTimer(1, Qt::PreciseTimer);
}

void CCanvasPlayer::StopTicks() {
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
    // On the screen once the window system has answered; the frame's time counts from then, and
    // the ticks restart from then so that the one that ends it comes when its time is over.
    QGuiApplication::sync();
    m_view.OnPlayFrameShown();
    StartTicks();
    if (m_fnShown)
        m_fnShown(m_view.m_nCurFrame);
}

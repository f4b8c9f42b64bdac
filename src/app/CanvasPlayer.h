// The ticks of play in the canvas: a precise timer of the shortest period, as the preview
// player's, handing each tick to the view and getting each new frame onto the screen at once.
#pragma once

#include <QObject>

#include <functional>

#include "view/ports/PlaybackTicksPort.h"
#include "view/preview/PreviewSequence.h"

class CCanvasWidget;
class CKalvettoView;

class CCanvasPlayer : public QObject, public IPlaybackTicksPort {
    Q_OBJECT
  public:
    // The clock is the system's unless one is given.
    CCanvasPlayer(CKalvettoView& view, CCanvasWidget& canvas, IPreviewClock* pClock = nullptr);
    ~CCanvasPlayer() override;

    IPreviewClock& Clock() { return m_clock; }
    // Called each time a new frame has reached the screen (the Timeline follows; timing).
    void SetShownCallback(std::function<void(int nIndex)> fn) { m_fnShown = std::move(fn); }

    void StartTicks() override;
    void StopTicks() override;

  protected:
    void timerEvent(QTimerEvent* pEvent) override;

  private:
    void RestartTicks();
    void KillTicks();

    CKalvettoView& m_view;
    CCanvasWidget& m_canvas;
    CSteadyPreviewClock m_steadyClock;
    IPreviewClock& m_clock;
    int m_nTimerID = 0;
    std::function<void(int)> m_fnShown;
};

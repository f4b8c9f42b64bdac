#pragma once
// The ticks that drive play in the canvas: while started, the shell calls the view's
// OnPlayTick as often as the platform allows.

class IPlaybackTicksPort {
  public:
    virtual ~IPlaybackTicksPort() = default;
    virtual void StartTicks() = 0;
    virtual void StopTicks() = 0;
};

#pragma once
// The main window's fields and status bar, as the view drives them.

#include <string>

class IFrameWindowPort {
  public:
    virtual ~IFrameWindowPort() = default;
    virtual void SetDuration(int nTime) = 0;
    virtual void SetPenWidth(int nWidth) = 0;
    virtual void SetEraserSize(int nSize) = 0;
    virtual void SetZoomFactor(int nFactor) = 0;
    virtual void SetSegment(int nFirst, int nLast) = 0;
    virtual void SetSegmentRange(int nFrameCount) = 0;
    virtual int GetSegmentFrom() const = 0;
    virtual int GetSegmentTo() const = 0;
    virtual void SetStatusText(int nPane, const std::string& strText) = 0;
    // The message pane shows strText for a few seconds, then its idle text again.
    virtual void FlashStatusMessage(const std::string& strText) = 0;
};

#pragma once
// Recording fakes of the view's ports and a small fixture: a document of a few frames and a
// view attached to it, as the shell would wire them.

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

struct PresentCall {
    CRect rcDest;
    CRect rcSource;
};

class FakeWindowPort : public IWindowPort {
  public:
    void StretchFromImage(const CRect& rcDest, const CBitmap& /*image*/,
                          const CRect& rcSource) override {
        presents.push_back({rcDest, rcSource});
    }
    void Invalidate(EraseBackground erase) override { invalidates.push_back(erase); }
    void SetCapture() override { bCaptured = true; }
    void ReleaseCapture() override { bCaptured = false; }
    bool GetCapture() const override { return bCaptured; }
    CPoint GetScrollPosition() const override { return ptScroll; }
    void SetScrollSizes(CSize sizeTotal, CSize sizePage) override {
        scrollTotals.push_back(sizeTotal);
        scrollPages.push_back(sizePage);
    }
    int GetScrollLimit(ScrollBar bar) const override {
        return bar == ScrollBar::Horz ? nScrollLimitX : nScrollLimitY;
    }
    void SetScrollPos(ScrollBar bar, int nPos) override {
        (bar == ScrollBar::Horz ? ptScroll.x : ptScroll.y) = nPos;
    }
    CPoint GetCursorPos() const override { return ptCursor; }
    bool IsShiftDown() const override { return bShift; }
    CSize GetScreenSize() const override { return sizeScreen; }
    CSize GetClientSize() const override { return sizeClient; }
    void SetCursor(unsigned int nID) override { nCursor = nID; }

    std::vector<PresentCall> presents;
    std::vector<EraseBackground> invalidates;
    std::vector<CSize> scrollTotals;
    std::vector<CSize> scrollPages;
    bool bCaptured = false;
    CPoint ptScroll;
    int nScrollLimitX = 0;
    int nScrollLimitY = 0;
    CPoint ptCursor;
    bool bShift = false;
    CSize sizeScreen{1024, 768};
    CSize sizeClient{800, 600};
    unsigned int nCursor = 0;
};

// Every call as a line of text, in order, so a test can compare whole sequences.
class FakeFrameWindowPort : public IFrameWindowPort {
  public:
    void SetDuration(int n) override { Log("SetDuration " + std::to_string(n)); }
    void SetPenWidth(int n) override { Log("SetPenWidth " + std::to_string(n)); }
    void SetEraserSize(int n) override { Log("SetEraserSize " + std::to_string(n)); }
    void SetZoomFactor(int n) override { Log("SetZoomFactor " + std::to_string(n)); }
    void SetSegment(int a, int b) override {
        Log("SetSegment " + std::to_string(a) + " " + std::to_string(b));
    }
    void SetSegmentRange(int n) override {
        nSegmentRange = n;
        Log("SetSegmentRange " + std::to_string(n));
    }
    int GetSegmentFrom() const override { return nSegmentFrom; }
    int GetSegmentTo() const override { return nSegmentTo; }
    void SetStatusText(int nPane, const std::string& s) override {
        status[nPane] = s;
        Log("SetStatusText " + std::to_string(nPane) + " " + s);
    }
    // Kept apart from calls, which tests compare whole.
    void FlashStatusMessage(const std::string& s) override { flashed.push_back(s); }
    void Log(std::string s) { calls.push_back(std::move(s)); }

    std::vector<std::string> calls;
    std::vector<std::string> flashed;
    std::map<int, std::string> status;  // the last text of each pane
    int nSegmentRange = 0;
    int nSegmentFrom = 1;
    int nSegmentTo = 1;
};

class FakePromptsPort : public IPromptsPort {
  public:
    PromptAnswer ConfirmOkCancel(const std::string& strText,
                                 const std::string& strCaption) override {
        asked.push_back(strCaption + ": " + strText);
        if (answers.empty())
            return PromptAnswer::Ok;
        const PromptAnswer a = answers.front();
        answers.pop_front();
        return a;
    }
    void MessageBox(const std::string& strText, const std::string& strCaption) override {
        messages.push_back(strCaption + ": " + strText);
    }

    std::deque<PromptAnswer> answers;  // scripted; OK once they run out
    std::vector<std::string> asked;
    std::vector<std::string> messages;
};

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kPrevTint = RGB(154, 154, 205);
constexpr COLORREF kNextTint = RGB(205, 154, 154);
constexpr COLORREF kBothTints = RGB(136, 154, 136);

// A document of nFrames white frames of sizeFrame and a view after its initial update.
struct ViewFixture {
    explicit ViewFixture(int nFrames = 1, CSize sizeFrame = CSize(160, 120),
                         CSize sizeScreen = CSize(1024, 768));
    void Reattach();  // a new initial update over the same document

    CKalvettoDoc doc;
    FakeWindowPort wnd;
    FakeFrameWindowPort frameWnd;
    FakePromptsPort prompts;
    std::unique_ptr<CKalvettoView> view;

    // Frame pictures for the tests, read and written in the bitmaps' own layouts.
    void Dot(int nFrame, int x, int y) {
        BitmapData& d = *doc.GetFrameBitmap(nFrame)->Data();
        d.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
    }
    COLORREF FramePixel(int nFrame, int x, int y) {
        const BitmapData& d = *doc.GetFrameBitmap(nFrame)->Data();
        return (d.MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) ? kWhite : kBlack;
    }
    static COLORREF ColourPixel(const CBitmap& bm, int x, int y) {
        return PixelToColorRef(bm.Data()->ColourRow(y)[x]);
    }
    COLORREF WorkPixel(int x, int y) const { return ColourPixel(*view->m_pbmWork, x, y); }
    COLORREF OverlayPixel(int x, int y) const { return ColourPixel(*view->m_pbmOverlay, x, y); }
    // A drawing action as the tools record it: the picture before at the press, then the
    // change, then the picture after at the release.
    void Draw(int x, int y);
};

inline ViewFixture::ViewFixture(int nFrames, CSize sizeFrame, CSize sizeScreen) {
    doc.SetFrameSize(sizeFrame);
    for (int i = 0; i < nFrames; ++i)
        doc.AddFrame();
    doc.SetModifiedFlag(false);
    wnd.sizeScreen = sizeScreen;
    view = std::make_unique<CKalvettoView>(doc, wnd, frameWnd, prompts);
    view->OnInitialUpdate();
}

inline void ViewFixture::Reattach() {
    view->OnInitialUpdate();
}

inline void ViewFixture::Draw(int x, int y) {
    view->TakeSnapshot(HISTORY_PICTURE);
    Dot(view->m_nCurFrame, x, y);
    view->AdvanceHistoryPos();
    view->TakeSnapshot(HISTORY_PICTURE);
    view->EndHistoryGesture();
}

/*
 * Lets a benchmark drive the view through its own mouse and command handlers with no real window.
 * LargeCanvas builds the document, draws on the outer frames, then makes the middle one current
 * and renders the overlays. The ports do nothing or return fixed answers, except that mouse
 * capture is remembered between calls.
 */
#pragma once
// A 1024 × 1024 animation of three frames with the canvas on the middle one, both overlays
// showing scribbled neighbours, and a window port that swallows what it is shown.

#include <string>

#include "document/KalvettoDoc.h"
#include "raster/CDC.h"
#include "view/KalvettoView.h"

class NullWindow final : public IWindowPort {
  public:
    void StretchFromImage(const CRect&, const CBitmap&, const CRect&) override {}
    void Invalidate(EraseBackground) override {}
    void SetCapture() override { captured = true; }
    void ReleaseCapture() override { captured = false; }
    bool GetCapture() const override { return captured; }
    CPoint GetScrollPosition() const override { return {}; }
    void SetScrollSizes(CSize, CSize) override {}
    int GetScrollLimit(ScrollBar) const override { return 0; }
    void SetScrollPos(ScrollBar, int) override {}
    CPoint GetCursorPos() const override { return {}; }
    bool IsShiftDown() const override { return false; }
    CSize GetScreenSize() const override { return {1920, 1080}; }
    CSize GetClientSize() const override { return {1600, 900}; }
    void SetCursor(unsigned int) override {}
    bool captured = false;
};

class NullFrameWindow final : public IFrameWindowPort {
  public:
    void SetDuration(int) override {}
    void SetPenWidth(int) override {}
    void SetEraserSize(int) override {}
    void SetZoomFactor(int) override {}
    void SetSegment(int, int) override {}
    void SetSegmentRange(int) override {}
    int GetSegmentFrom() const override { return 1; }
    int GetSegmentTo() const override { return 1; }
    void SetStatusText(int, const std::string&) override {}
    void FlashStatusMessage(const std::string&) override {}
};

class NullPrompts final : public IPromptsPort {
  public:
    PromptAnswer ConfirmOkCancel(const std::string&, const std::string&) override {
        // Answers at once, so a command that asks for confirmation goes ahead without blocking a
        // run.
        return PromptAnswer::Ok;
    }
    void MessageBox(const std::string&, const std::string&) override {}
};

struct LargeCanvas {
    static constexpr int kSize = 1024;

    LargeCanvas() : view(doc, wnd, frameWnd, prompts) {
        doc.SetFrameSize({kSize, kSize});
        doc.OnNewDocument();
        doc.AddFrame();
        doc.AddFrame();
        view.OnInitialUpdate();
        for (int i : {0, 2}) {
            CDC* pDC = doc.GetFrameDC(i);
            CPen pen(PS_SOLID, 3, RGB(0, 0, 0));
            pDC->SelectObject(&pen);
            // k runs from 0 to 1000, giving 26 lines that all cross at (512, 512): k = 40 goes
            // from (40, 0) to (984, 1024).
            for (int k = 0; k < kSize; k += 40) {
                pDC->MoveTo(k, 0);
                pDC->LineTo(kSize - k, kSize);
            }
            // The pen dies at the end of this pass while the frame's DC lives on, so it must be
            // deselected first.
            pDC->SelectStockObject(BLACK_PEN);
        }
        // The frame is set directly, so the overlays have to be rendered after it, and after the
        // scribbles.
        view.m_nCurFrame = 1;
        view.RenderOverlays();
    }
    // The window point over frame pixel (x, y).
    CPoint Win(int x, int y) const {
        // With margin 10 and zoom 2, x = 500 gives 1010. No scroll term is needed because
        // NullWindow reports position zero.
        return {view.m_nMarginX + view.m_nZoom * x, view.m_nMarginY + view.m_nZoom * y};
    }

    CKalvettoDoc doc;
    NullWindow wnd;
    NullFrameWindow frameWnd;
    NullPrompts prompts;
    // Declared last because its constructor takes the four members above, which must be built
    // before it and outlive it.
    CKalvettoView view;
};

#pragma once
// A view over a 160 × 120 animation with the view's recording fakes for the window, the main
// window and the prompts, and helpers that drive the mouse handlers at frame pixels and read the
// frame back.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/KalvettoDoc.h"
#include "raster/CDC.h"
#include "tools/Tones.h"
#include "view/KalvettoView.h"
#include "view/ViewFakes.h"

// Frame pictures as bit vectors (true = black), to compare whole frames.
using Picture = std::vector<bool>;

class ToolTest : public ::testing::Test {
  protected:
    static constexpr int W = 160;
    static constexpr int H = 120;

    ToolTest() : view(doc, wnd, frameWnd, prompts) {
        doc.OnNewDocument();
        view.OnInitialUpdate();
        doc.SetModifiedFlag(false);
    }

    CDC& Frame() { return *doc.GetFrameDC(view.m_nCurFrame); }
    bool Black(int x, int y) { return Frame().GetPixel(x, y) == RGB(0, 0, 0); }
    int CountBlack() {
        int n = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                n += Black(x, y);
        return n;
    }
    Picture Take() {
        Picture p(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                p[y * W + x] = Black(x, y);
        return p;
    }
    void FillFrame(COLORREF c) { Frame().FillSolidRect(0, 0, W, H, c); }

    // The window point over the top-left corner of frame pixel (x, y); exact for negative x, y
    // too, since the division truncates toward zero.
    CPoint Win(int x, int y) const {
        return {view.m_nMarginX + view.m_nZoom * x, view.m_nMarginY + view.m_nZoom * y};
    }

    void Choose(UINT nID) { ASSERT_TRUE(view.OnCommand(nID)); }
    void Down(int b, int x, int y) {
        b ? view.OnRButtonDown(MK_RBUTTON, Win(x, y)) : view.OnLButtonDown(MK_LBUTTON, Win(x, y));
    }
    void Up(int b, int x, int y) {
        b ? view.OnRButtonUp(0, Win(x, y)) : view.OnLButtonUp(0, Win(x, y));
    }
    void Move(int x, int y, UINT nFlags = MK_LBUTTON) { view.OnMouseMove(nFlags, Win(x, y)); }
    void DblClk(int b, int x, int y) {
        b ? view.OnRButtonDblClk(MK_RBUTTON, Win(x, y))
          : view.OnLButtonDblClk(MK_LBUTTON, Win(x, y));
    }
    // Press at a, move to b, release at b.
    void Drag(int b, CPoint a, CPoint c) {
        Down(b, a.x, a.y);
        Move(c.x, c.y, b ? MK_RBUTTON : MK_LBUTTON);
        Up(b, c.x, c.y);
    }

    // What the raster layer draws on a white frame-sized picture: the reference of a shape.
    static Picture Reference(const std::function<void(CDC&)>& draw) {
        CBitmap bm;
        std::vector<BYTE> white(MonoStride(W) * H, 0xFF);
        bm.CreateBitmap(W, H, 1, 1, white.data());
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bm);
        draw(dc);
        Picture p(W * H);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                p[y * W + x] = dc.GetPixel(x, y) == RGB(0, 0, 0);
        return p;
    }
    // The dither of a tone over the whole frame: what a tone paints wherever it paints.
    static Picture TonePattern(int nTone) {
        return Reference([nTone](CDC& dc) {
            CBrush brush(ToneGrey(nTone));
            CRect r(0, 0, W, H);
            dc.FillRect(&r, &brush);
        });
    }

    // First pixel where two pictures differ, as text, or "" when they are equal.
    static std::string FirstDifference(const Picture& a, const Picture& b) {
        for (int i = 0; i < W * H; ++i)
            if (a[i] != b[i])
                return "(" + std::to_string(i % W) + "," + std::to_string(i / W) + ") " +
                       (a[i] ? "black" : "white") + " vs " + (b[i] ? "black" : "white");
        return "";
    }

    // The compose image's pixel, where previews are drawn.
    COLORREF Composed(int x, int y) { return view.m_dcCompose.GetPixel(x, y); }

    CKalvettoDoc doc;
    FakeWindowPort wnd;
    FakeFrameWindowPort frameWnd;
    FakePromptsPort prompts;
    CKalvettoView view;
};

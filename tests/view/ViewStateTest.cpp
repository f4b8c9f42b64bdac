// Initial update, the field pushes and the mapping between window and frame pixels.

#include <gtest/gtest.h>

#include "ViewFakes.h"
#include "document/MemoryBudget.h"

TEST(ViewInitialUpdate, PushesTheFieldsInOrder) {
    ViewFixture f(3);
    f.doc.SetFrameTime(0, 30);
    f.frameWnd.calls.clear();
    f.Reattach();
    const std::vector<std::string> expected = {"SetPenWidth 1",  "SetEraserSize 10",
                                               "SetDuration 30", "SetZoomFactor 2",
                                               "SetSegment 1 1", "SetSegmentRange 3"};
    EXPECT_EQ(f.frameWnd.calls, expected);
}

TEST(ViewInitialUpdate, MarginsAndScrollSizeComeFromTheScreenHeight) {
    ViewFixture f(1, CSize(160, 120), CSize(1366, 768));
    EXPECT_EQ(f.view->m_nMarginX, 324);  // (768 − 120) / 2, the screen's width plays no part
    EXPECT_EQ(f.view->m_nMarginY, 20);
    ASSERT_FALSE(f.wnd.scrollTotals.empty());
    EXPECT_EQ(f.wnd.scrollTotals.back(), CSize(968, 280));
}

TEST(ViewInitialUpdate, MarginTruncatesAndStaysInsideTheScrollArea) {
    EXPECT_EQ(ViewFixture(1, CSize(10, 121), CSize(800, 768)).view->m_nMarginX, 323);
    EXPECT_EQ(ViewFixture(1, CSize(10, 775), CSize(800, 768)).view->m_nMarginX, 0);
}

TEST(ViewInitialUpdate, ResetsTheSettingsAndKeepsTheCarriedState) {
    ViewFixture f(2);
    CKalvettoView& v = *f.view;
    v.m_nZoom = 7;
    v.m_nTool = TOOL_ELLIPSE;
    v.m_nCurFrame = 1;
    v.m_bOverlayPrev = false;
    v.m_bOverlayNext = false;
    v.m_crPrimary = RGB(255, 255, 255);
    v.m_crSecondary = RGB(0, 0, 0);
    v.m_nPenWidth = 9;
    v.m_nEraserSize = 3;
    v.m_nSelMode = 2;
    v.m_bPolylineActive = true;
    v.m_dParallelSlope = 1.5;
    v.m_rcSelDest = CRect(1, 2, 3, 4);
    v.m_ptCorner[2] = CPoint(5, 6);
    v.m_bCanUndo = TRUE;
    v.m_nHistoryPos = 7;
    v.m_nHistoryTop = 7;
    v.m_nHistoryKind = HISTORY_FRAME_INSERTED;
    v.m_bZoomLatch = true;
    f.Reattach();

    EXPECT_EQ(v.m_nZoom, 2);
    EXPECT_EQ(v.m_nTool, TOOL_PEN);
    EXPECT_EQ(v.m_nCurFrame, 0);
    EXPECT_TRUE(v.m_bOverlayPrev);
    EXPECT_TRUE(v.m_bOverlayNext);
    EXPECT_EQ(v.m_crPrimary, RGB(0, 0, 0));
    EXPECT_EQ(v.m_crSecondary, RGB(255, 255, 255));
    EXPECT_EQ(v.m_nPenWidth, 1);
    EXPECT_EQ(v.m_nEraserSize, 10);
    EXPECT_EQ(v.m_nSelMode, 0);
    EXPECT_FALSE(v.m_bPolylineActive);
    EXPECT_EQ(v.m_dParallelSlope, 0.0);
    EXPECT_TRUE(v.m_rcSelDest.IsRectEmpty());
    EXPECT_EQ(v.m_ptCorner[2], CPoint(0, 0));
    EXPECT_EQ(v.m_nTone, 0);
    EXPECT_FALSE(v.m_bCanUndo);
    EXPECT_FALSE(v.m_bCanRedo);
    // These carry over to the next animation.
    EXPECT_EQ(v.m_nHistoryPos, 7);
    EXPECT_EQ(v.m_nHistoryKind, HISTORY_FRAME_INSERTED);
    EXPECT_TRUE(v.m_bZoomLatch);
}

TEST(ViewInitialUpdate, ASecondAnimationOfAnotherSizeReplacesTheImages) {
    ViewFixture f(1);
    f.Draw(3, 3);
    f.doc.DeleteContents();
    f.doc.SetFrameSize(CSize(33, 17));
    f.doc.AddFrame();
    const int nPos = f.view->m_nHistoryPos;
    f.Reattach();
    for (CBitmap* pbm :
         {f.view->m_pbmWork.get(), f.view->m_pbmOverlay.get(), f.view->m_pbmCompose.get()}) {
        ASSERT_NE(pbm, nullptr);
        EXPECT_EQ(pbm->GetWidth(), 33);
        EXPECT_EQ(pbm->GetHeight(), 17);
        EXPECT_FALSE(pbm->IsMonochrome());
    }
    // The old animation's pictures are gone; slots come back, of the new size, when written.
    for (const auto& pSlot : f.view->m_pbmHistory)
        EXPECT_EQ(pSlot, nullptr);
    EXPECT_EQ(f.view->m_nHistoryPos, nPos);
    f.view->TakeSnapshot(HISTORY_PICTURE);
    const auto& pSlot = f.view->m_pbmHistory[static_cast<size_t>(nPos)];
    ASSERT_NE(pSlot, nullptr);
    EXPECT_EQ(pSlot->GetWidth(), 33);
    EXPECT_TRUE(pSlot->IsMonochrome());
}

TEST(ViewInitialUpdate, ShowsTheFrameWithoutOverlaysWhenThereIsOneFrame) {
    ViewFixture f(1);
    f.Dot(0, 4, 4);
    f.view->ComposeImage();
    EXPECT_EQ(f.WorkPixel(4, 4), kBlack);
    EXPECT_EQ(f.WorkPixel(5, 4), kWhite);
}

// Zoom 2, margins (324, 20): the picture starts at window x 324.
struct WindowToFrameCase {
    const char* name;
    CPoint ptScroll;
    CPoint ptWindow;
    CPoint ptFree;
    CPoint ptClamped;
};

class WindowToFrameTest : public ::testing::TestWithParam<WindowToFrameCase> {};

TEST_P(WindowToFrameTest, MapsThroughScrollMarginAndZoom) {
    const WindowToFrameCase& c = GetParam();
    ViewFixture f(1, CSize(160, 120), CSize(1024, 768));
    f.wnd.ptScroll = c.ptScroll;
    EXPECT_EQ(f.view->WindowToFrame(c.ptWindow, Clamp::No), c.ptFree) << c.name;
    EXPECT_EQ(f.view->WindowToFrame(c.ptWindow, Clamp::Yes), c.ptClamped) << c.name;
    CPoint pt = c.ptWindow;
    f.view->WindowToFrame(&pt, Clamp::No);
    EXPECT_EQ(pt, c.ptFree) << c.name;
    pt = c.ptWindow;
    f.view->WindowToFrame(&pt, Clamp::Yes);
    EXPECT_EQ(pt, c.ptClamped) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WindowToFrameTest,
    ::testing::Values(
        WindowToFrameCase{"inside", {0, 0}, {324 + 21, 20 + 11}, {10, 5}, {10, 5}},
        WindowToFrameCase{"one pixel left truncates to 0", {0, 0}, {323, 19}, {0, 0}, {0, 0}},
        WindowToFrameCase{"three pixels left", {0, 0}, {321, 17}, {-1, -1}, {0, 0}},
        WindowToFrameCase{
            "right of and below", {0, 0}, {324 + 330, 20 + 250}, {165, 125}, {160, 120}},
        WindowToFrameCase{
            "last column and row", {0, 0}, {324 + 319, 20 + 239}, {159, 119}, {159, 119}},
        WindowToFrameCase{
            "through the scroll position", {300, 10}, {24 + 40, 10}, {20, 0}, {20, 0}}));

TEST(ViewMapping, FrameToWindowScalesAndShifts) {
    ViewFixture f(1);
    EXPECT_EQ(f.view->FrameToWindow(CPoint(10, 5)), CPoint(344, 30));
    EXPECT_EQ(f.view->FrameToWindow(CRect(10, 10, 20, 20)), CRect(344, 40, 364, 60));
    EXPECT_EQ(f.view->FrameToWindowLength(7), 14);
    EXPECT_EQ(f.view->ClampFrameX(-4), 0);
    EXPECT_EQ(f.view->ClampFrameX(170), 160);
    EXPECT_EQ(f.view->ClampFrameY(121), 120);
}

TEST(ViewInitialUpdate, PaintingBeforeTheFirstInitialUpdateDrawsNothing) {
    CKalvettoDoc doc;
    doc.AddFrame();
    FakeWindowPort wnd;
    FakeFrameWindowPort frameWnd;
    FakePromptsPort prompts;
    CKalvettoView view(doc, wnd, frameWnd, prompts);
    EXPECT_FALSE(view.HasImages());
    view.OnDraw(wnd);
    view.RefreshOverlays();
    EXPECT_TRUE(wnd.presents.empty());
}

TEST(ViewInitialUpdate, TheMemoryBudgetCountsTheCanvasImages) {
    // An animation is refused before it is opened when the canvas could not hold it.
    for (CSize size : {CSize(160, 120), CSize(1024, 1024), CSize(4000, 3000)}) {
        EXPECT_GE(GetAnimationMemoryNeed(1, size),
                  CKalvettoView::CanvasBytes(size) + GetFrameByteSize(size))
            << size.cx << " x " << size.cy;
    }
    const std::uint64_t nBudget = GetMemoryBudget();
    SetMemoryBudget(CKalvettoView::CanvasBytes(CSize(4000, 3000)));
    EXPECT_THROW(CheckMemoryBudget(1, CSize(4000, 3000)), CMemoryBudgetException);
    SetMemoryBudget(nBudget);
}

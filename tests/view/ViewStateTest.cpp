// Initial update, the field pushes and the mapping between window and frame pixels.

#include <gtest/gtest.h>

#include <algorithm>

#include "SelectionFakes.h"
#include "ViewFakes.h"
#include "document/MemoryBudget.h"

// The fixture's constructor has already run one initial update, so the log is cleared and the
// update repeated to record a single pass. The lists are compared whole: a missing, extra or
// reordered push fails. The duration is frame 0's time and the segment range is the frame count.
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
    // At zoom 2 the picture is 320 x 240, with a margin on both sides: 324 + 320 + 324 = 968 and
    // 20 + 240 + 20 = 280.
    EXPECT_EQ(f.wnd.scrollTotals.back(), CSize(968, 280));
}

// (768 − 121) / 2 = 323.5 gives 323. A frame taller than the screen would give a negative margin,
// (768 − 775) / 2, which is held at 0.
TEST(ViewInitialUpdate, MarginTruncatesAndStaysInsideTheScrollArea) {
    EXPECT_EQ(ViewFixture(1, CSize(10, 121), CSize(800, 768)).view->m_nMarginX, 323);
    EXPECT_EQ(ViewFixture(1, CSize(10, 775), CSize(800, 768)).view->m_nMarginX, 0);
}

// Whatever the last animation left set, the next one starts with the black pen at zoom 2 on its
// first frame, tone 100 %, both overlays shown, free scaling and nothing to undo or redo.
TEST(ViewInitialUpdate, TheNextAnimationStartsFromTheDefaultsWhateverWasSet) {
    // Two frames are needed so that the view can leave the first one, and this fixture attaches
    // the selection's ports and offers mouse drags in frame pixels.
    SelectionFixture f(2);
    auto checked = [&](UINT nID) {
        CCmdUI ui(nID);
        f.v().OnUpdateCommand(nID, ui);
        return ui.m_nCheck != 0;
    };
    f.v().OnCommand(ID_FRAME_NEXT);
    // Two separate strokes, because the single undo below must leave one action to undo and one to
    // redo.
    f.Drag(3, 3, 6, 3);
    f.Drag(3, 5, 6, 5);
    f.v().OnCommand(ID_EDIT_UNDO);  // something to redo as well as to undo
    for (UINT nID : {ID_VIEW_ZOOM_IN, ID_OVERLAY_PREV, ID_OVERLAY_NEXT, ID_SWAP_COLORS,
                     ID_SEL_ROTATE, ID_TONE_FIRST + 7, ID_TOOL_ELLIPSE})
        f.v().OnCommand(nID);
    // Proves that the state really differs from the defaults. Without these guards the checks
    // after Reattach could pass on commands that had changed nothing.
    ASSERT_TRUE(f.Enabled(ID_EDIT_UNDO) && f.Enabled(ID_EDIT_REDO) && f.Enabled(ID_FRAME_PREVIOUS));
    ASSERT_FALSE(checked(ID_OVERLAY_PREV) || checked(ID_TOOL_PEN));
    // The constructor's initial update has logged a zoom push as well, so only an empty log ties
    // the one found below to Reattach.
    f.frameWnd.calls.clear();
    f.Reattach();

    EXPECT_TRUE(checked(ID_TOOL_PEN));
    EXPECT_FALSE(checked(ID_TOOL_ELLIPSE));
    EXPECT_TRUE(checked(ID_OVERLAY_PREV));
    EXPECT_TRUE(checked(ID_OVERLAY_NEXT));
    EXPECT_TRUE(checked(ID_SEL_FREE_SCALE));
    EXPECT_FALSE(checked(ID_SEL_ROTATE));
    EXPECT_TRUE(checked(ID_TONE_FIRST));
    EXPECT_FALSE(f.Enabled(ID_EDIT_UNDO));
    EXPECT_FALSE(f.Enabled(ID_EDIT_REDO));
    EXPECT_FALSE(f.Enabled(ID_FRAME_PREVIOUS));  // the first frame
    EXPECT_NE(std::find(f.frameWnd.calls.begin(), f.frameWnd.calls.end(), "SetZoomFactor 2"),
              f.frameWnd.calls.end());
    // The pen draws in black on the first frame, where the pointer is at zoom 2.
    f.Drag(9, 9, 9, 9);
    EXPECT_EQ(f.FramePixel(0, 9, 9), kBlack);
    // Frame 1 was the current frame before Reattach, so a stale frame index would put the dot
    // here.
    EXPECT_EQ(f.FramePixel(1, 9, 9), kWhite);
}

TEST(ViewInitialUpdate, ASecondAnimationOfAnotherSizeReplacesTheImages) {
    ViewFixture f(1);
    // Fills history slots, so that the null checks below have pictures to see dropped.
    f.Draw(3, 3);
    f.doc.DeleteContents();
    f.doc.SetFrameSize(CSize(33, 17));
    f.doc.AddFrame();
    // Read before Reattach: the position in the history outlives the pictures, and the next
    // snapshot goes into the slot at that position.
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
    // History pictures of a frame are monochrome like the frame itself, unlike the colour canvas
    // images checked above.
    EXPECT_TRUE(pSlot->IsMonochrome());
}

TEST(ViewInitialUpdate, ShowsTheFrameWithoutOverlaysWhenThereIsOneFrame) {
    ViewFixture f(1);
    f.Dot(0, 4, 4);
    // Dot writes straight into the frame's bitmap behind the view's back, so the work image has to
    // be composed again to show it.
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
    // Clamping allows 0 up to and including the frame's size, so (160, 120), one past the last
    // pixel, is a valid result.
    CPoint ptClamped;
};

class WindowToFrameTest : public ::testing::TestWithParam<WindowToFrameCase> {};

// Checks both overloads against the same expectations. The pointer overload converts in place,
// hence the point is set again before the second call.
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

// The mapping is (window + scroll − margin) / zoom, truncated toward zero. Window x 323 gives −1 /
// 2 = 0, still column 0, while 321 gives −3 / 2 = −1. With scroll 300, window x 64 gives (64 + 300
// − 324) / 2 = 20.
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

// The inverse mapping: x 10 becomes 324 + 2 * 10 = 344 and y 5 becomes 20 + 2 * 5 = 30. A length
// is only scaled, with no margin added, so 7 becomes 14.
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
    // Built by hand because ViewFixture runs the initial update in its constructor.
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
    // The budget is shared by the whole program, so it is saved here and put back below, or later
    // tests would run under the small one.
    const std::uint64_t nBudget = GetMemoryBudget();
    // Exactly the canvas's bytes, which leaves no room for the frame itself, so even one frame
    // must be refused.
    SetMemoryBudget(CKalvettoView::CanvasBytes(CSize(4000, 3000)));
    EXPECT_THROW(CheckMemoryBudget(1, CSize(4000, 3000)), CMemoryBudgetException);
    SetMemoryBudget(nBudget);

    // What the canvas holds at its most, with the onion skin's lines over black on, is what it
    // says it needs.
    for (CSize size : {CSize(160, 120), CSize(33, 7)}) {
        ViewFixture f(3, size);
        // The middle of three frames has a neighbour on each side. The fields are set directly, so
        // RefreshOverlays must be called for the images to follow.
        f.view->m_nCurFrame = 1;
        f.view->m_onion.bOnBlack = true;
        f.view->RefreshOverlays();
        ASSERT_NE(f.view->m_pbmOverBlack, nullptr);
        std::size_t nHeld = 0;
        for (const CBitmap* pbm : {f.view->m_pbmWork.get(), f.view->m_pbmOverlay.get(),
                                   f.view->m_pbmCompose.get(), f.view->m_pbmOverBlack.get()})
            nHeld += pbm->GetByteSize();
        // Equality, not an upper bound: CanvasBytes has to change together with any image added to
        // or removed from the canvas.
        EXPECT_EQ(nHeld, CKalvettoView::CanvasBytes(size)) << size.cx << " x " << size.cy;
    }
}

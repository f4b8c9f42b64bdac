// The overlay, compose and working images, and their copy to the window.

#include <gtest/gtest.h>

#include <set>

#include "ViewFakes.h"
#include "view/CanvasBlit.h"

// Each pixel in row 1 stands for one combination of frames. At (4, 1) both the current and the
// previous frame are black, and the drawing of the current frame must win over the tint.
TEST(ViewCompositing, PixelColoursOfTheOverlaysAndTheFrame) {
    ViewFixture f(3);
    f.Dot(0, 1, 1);  // previous frame only
    f.Dot(2, 2, 1);  // next frame only
    f.Dot(0, 3, 1);  // both neighbours
    f.Dot(2, 3, 1);
    f.Dot(1, 4, 1);  // the current frame
    f.Dot(0, 4, 1);
    f.view->m_nCurFrame = 1;
    // Assigning m_nCurFrame directly rebuilds nothing, so the overlay is rendered for frame 1
    // first and then composed with the frame into the working image.
    f.view->RenderOverlays();
    f.view->ComposeImage();
    EXPECT_EQ(f.WorkPixel(0, 1), kWhite);
    EXPECT_EQ(f.WorkPixel(1, 1), kPrevTint);
    EXPECT_EQ(f.WorkPixel(2, 1), kNextTint);
    EXPECT_EQ(f.WorkPixel(3, 1), kBothTints);
    EXPECT_EQ(f.WorkPixel(4, 1), kBlack);
}

TEST(ViewCompositing, TintFollowsTheOverlayStrength) {
    ViewFixture f(2);
    f.Dot(0, 0, 0);
    f.view->m_nCurFrame = 1;
    // The strength has to be set before RenderOverlays, which paints the tint into the overlay. No
    // compose is needed, because the pixel is read from the overlay itself.
    f.view->m_dOverlayStrength = 0.5;  // level 128, doubled 256 keeps 0
    f.view->RenderOverlays();
    EXPECT_EQ(f.OverlayPixel(0, 0), RGB(0, 0, 128));
}

// Frame i carries a black pixel at (i, 0); the overlay shows which neighbours were drawn.
struct OverlayRangeCase {
    // The name is free text for the failure messages. The suite is instantiated without a name
    // generator, so gtest numbers the cases.
    const char* name;
    int nFrames;
    int nCur;
    int nPrevCount;
    int nNextCount;
    bool bPrevOn;
    bool bNextOn;
    // Indices of the frames whose dots must appear in the previous and in the next tint. A frame
    // in neither set, the current one included, must leave its column white.
    std::set<int> prev;
    std::set<int> next;
};

// The fixture holds only the parameter; the view is built in the test body because the number of
// frames comes from the case.
class OverlayRangeTest : public ::testing::TestWithParam<OverlayRangeCase> {};

TEST_P(OverlayRangeTest, OverlaysExactlyTheNeighboursInRange) {
    const OverlayRangeCase& c = GetParam();
    ViewFixture f(c.nFrames);
    for (int i = 0; i < c.nFrames; ++i)
        f.Dot(i, i, 0);
    f.doc.SetPrevOverlayCount(c.nPrevCount);
    f.doc.SetNextOverlayCount(c.nNextCount);
    f.view->m_nCurFrame = c.nCur;
    f.view->m_bOverlayPrev = c.bPrevOn;
    f.view->m_bOverlayNext = c.bNextOn;
    // A stale overlay from another frame must not survive the rebuild.
    FillColour(*f.view->m_pbmOverlay->Data(), CRect(0, 0, 160, 120), RGB(1, 2, 3));
    f.view->RenderOverlays();
    for (int i = 0; i < c.nFrames; ++i) {
        const COLORREF expected = c.prev.count(i)   ? kPrevTint
                                  : c.next.count(i) ? kNextTint
                                                    : kWhite;
        EXPECT_EQ(f.OverlayPixel(i, 0), expected) << c.name << ", frame " << i;
    }
    // This pixel is far from the dots, so it shows that the stale colour was cleared from more
    // than the row where they lie.
    EXPECT_EQ(f.OverlayPixel(100, 100), kWhite) << c.name;
}

// The expected sets run from max(0, current - previous count) to current - 1 and from current + 1
// to min(last, current + next count). With 5 frames, current 3 and next count 5, only frame 4 is
// left: the range stops at the last frame and does not wrap round to frame 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, OverlayRangeTest,
    ::testing::Values(
        OverlayRangeCase{"frame 0: next side only", 3, 0, 1, 1, true, true, {}, {1}},
        OverlayRangeCase{"current 3 of 5, next count 5", 5, 3, 1, 5, true, true, {2}, {4}},
        OverlayRangeCase{"current 1, previous count 2", 4, 1, 2, 1, true, true, {0}, {2}},
        OverlayRangeCase{"deep on both sides", 7, 3, 2, 2, true, true, {1, 2}, {4, 5}},
        OverlayRangeCase{"both switches off", 3, 1, 1, 1, false, false, {}, {}},
        OverlayRangeCase{"previous switch off", 3, 1, 1, 1, false, true, {}, {2}},
        OverlayRangeCase{"both counts 0", 3, 1, 0, 0, true, true, {}, {}},
        OverlayRangeCase{"one frame", 1, 0, 3, 3, true, true, {}, {}}));

TEST(ViewCompositing, RectangleIsCutToTheFrame) {
    ViewFixture f(1);
    // The blank frame is composed before the dots are drawn, so the working image starts white and
    // a black pixel there later proves that its rectangle was rebuilt.
    f.view->ComposeImage();
    f.Dot(0, 1, 1);
    f.Dot(0, 5, 5);
    f.Dot(0, 159, 119);
    f.view->ComposeImage(CRect(-5, -5, 3, 3));  // partly outside
    EXPECT_EQ(f.WorkPixel(1, 1), kBlack);
    EXPECT_EQ(f.WorkPixel(5, 5), kWhite);          // outside the rectangle: not rebuilt
    f.view->ComposeImage(CRect(200, 0, 300, 50));  // wholly outside: nothing
    // Cut to (150, 110, 160, 120), which still holds the frame's last pixel, (159, 119).
    f.view->ComposeImage(CRect(150, 110, 400, 400));
    EXPECT_EQ(f.WorkPixel(159, 119), kBlack);
    EXPECT_EQ(f.WorkPixel(5, 5), kWhite);
}

TEST(ViewPresent, RectangleMapsThroughZoomAndMargins) {
    ViewFixture f(1, CSize(160, 120), CSize(1024, 768));  // margins (324, 20)
    // Presents recorded while the fixture was set up are dropped, so that entry 0 is the call
    // under test.
    f.wnd.presents.clear();
    f.view->PresentImage(nullptr, CRect(10, 10, 20, 20));
    ASSERT_EQ(f.wnd.presents.size(), 1u);
    EXPECT_EQ(f.wnd.presents[0].rcSource, CRect(10, 10, 20, 20));
    // At zoom 2 the left edge is 324 + 2 · 10 = 344 and the top 20 + 2 · 10 = 40; the right and
    // bottom edges, 364 and 60, follow in the same way from 20.
    EXPECT_EQ(f.wnd.presents[0].rcDest, CRect(344, 40, 364, 60));
}

TEST(ViewPresent, WholeFormAndClipping) {
    ViewFixture f(1);
    f.wnd.presents.clear();
    f.view->PresentImage();
    f.view->PresentImage(nullptr, CRect(150, -10, 170, 5));
    f.view->PresentImage(nullptr, CRect(-30, -30, -1, -1));  // outside: nothing to copy
    // Three calls but two records: a rectangle wholly outside the frame must not reach the window,
    // not even as an empty copy.
    ASSERT_EQ(f.wnd.presents.size(), 2u);
    EXPECT_EQ(f.wnd.presents[0].rcSource, CRect(0, 0, 160, 120));
    EXPECT_EQ(f.wnd.presents[0].rcDest, CRect(324, 20, 644, 260));
    // The source is cut to the frame before it is mapped, so the target shrinks with it: 324 + 2 ·
    // 150 = 624 to 324 + 2 · 160 = 644 across, and 20 to 20 + 2 · 5 = 30 down.
    EXPECT_EQ(f.wnd.presents[1].rcSource, CRect(150, 0, 160, 5));
    EXPECT_EQ(f.wnd.presents[1].rcDest, CRect(624, 20, 644, 30));
}

TEST(ViewPresent, OnDrawComposesAndPresentsToTheGivenTarget) {
    ViewFixture f(1);
    f.Dot(0, 7, 8);
    f.wnd.presents.clear();
    // A second port stands in for the paint target. The view's own window must receive nothing,
    // which shows that OnDraw presents to its argument.
    FakeWindowPort paint;
    f.view->OnDraw(paint);
    EXPECT_TRUE(f.wnd.presents.empty());
    ASSERT_EQ(paint.presents.size(), 1u);
    EXPECT_EQ(paint.presents[0].rcSource, CRect(0, 0, 160, 120));
    // The dot went straight into the frame and nothing was composed since, so a black working
    // pixel means OnDraw composed the image itself.
    EXPECT_EQ(f.WorkPixel(7, 8), kBlack);
}

TEST(ViewOverlayToggles, FlipRebuildAndInvalidateWithoutErasing) {
    ViewFixture f(2);
    f.Dot(0, 0, 0);
    f.view->m_nCurFrame = 1;
    f.view->RenderOverlays();
    ASSERT_EQ(f.OverlayPixel(0, 0), kPrevTint);

    CCmdUI ui(ID_OVERLAY_PREV);
    ASSERT_TRUE(f.view->OnUpdateCommand(ID_OVERLAY_PREV, ui));
    EXPECT_EQ(ui.m_nCheck, 1);

    f.wnd.invalidates.clear();
    ASSERT_TRUE(f.view->OnCommand(ID_OVERLAY_PREV));
    EXPECT_FALSE(f.view->m_bOverlayPrev);
    // Read straight after the command, with no RenderOverlays call in between: the command has to
    // rebuild the overlay itself.
    EXPECT_EQ(f.OverlayPixel(0, 0), kWhite);
    EXPECT_EQ(f.wnd.invalidates, std::vector<EraseBackground>{EraseBackground::No});
    // The same ui object still holds the check of 1 from before, so the handler must write the 0
    // and not merely skip setting the mark.
    f.view->OnUpdateCommand(ID_OVERLAY_PREV, ui);
    EXPECT_EQ(ui.m_nCheck, 0);

    ASSERT_TRUE(f.view->OnCommand(ID_OVERLAY_NEXT));
    EXPECT_FALSE(f.view->m_bOverlayNext);
    CCmdUI uiNext(ID_OVERLAY_NEXT);
    f.view->OnUpdateCommand(ID_OVERLAY_NEXT, uiNext);
    EXPECT_EQ(uiNext.m_nCheck, 0);
}

TEST(ViewOverlayToggles, RefreshOverlaysFollowsTheCounts) {
    ViewFixture f(3);
    f.Dot(0, 0, 0);
    f.view->m_nCurFrame = 2;
    f.view->RenderOverlays();
    EXPECT_EQ(f.OverlayPixel(0, 0), kWhite);  // frame 0 is two back, the count is 1
    // The new count alone does not repaint the overlay; RefreshOverlays does. With a count of 2,
    // frames 1 and 0 are both in range of frame 2.
    f.doc.SetPrevOverlayCount(2);
    f.wnd.invalidates.clear();
    f.view->RefreshOverlays();
    EXPECT_EQ(f.OverlayPixel(0, 0), kPrevTint);
    EXPECT_EQ(f.wnd.invalidates, std::vector<EraseBackground>{EraseBackground::No});
}

TEST(ViewCompositing, ThePreviewFollowsTheCurrentTool) {
    ViewFixture f(1);
    // The preview state is set by hand in place of a mouse drag. The line from (2, 3) to (30, 3)
    // is horizontal, so it passes through the probed pixel (15, 3).
    f.view->m_ptStart = CPoint(2, 3);
    f.view->m_ptEnd = CPoint(30, 3);
    f.view->m_nPreviewWidth = 1;
    f.view->m_crPreview = kBlack;
    for (int nTool :
         {TOOL_SELECTION, TOOL_PEN, TOOL_FILL, TOOL_LINE, TOOL_POLYLINE, TOOL_PARALLEL}) {
        f.view->m_nTool = nTool;
        // The preview state stays the same for all the tools, so the current tool alone decides
        // whether the line appears in the composed image.
        f.view->ComposeImage();
        const bool bShows = nTool == TOOL_LINE || nTool == TOOL_POLYLINE || nTool == TOOL_PARALLEL;
        EXPECT_EQ(f.WorkPixel(15, 3), bShows ? kBlack : kWhite) << "tool " << nTool;
        EXPECT_EQ(f.FramePixel(0, 15, 3), kWhite) << "tool " << nTool;  // never into the frame
    }
}

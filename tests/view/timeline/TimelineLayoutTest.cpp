// The strip's geometry and the new orders of its edits: drop gaps, visible cells, moves of
// every shape and direction, reversal, and typed times.

#include <gtest/gtest.h>

#include <vector>

#include "view/timeline/FrameListPlan.h"
#include "view/timeline/TimelineLayout.h"
#include "view/timeline/TimelineSelection.h"

namespace {

// A strip of nCount cells with the default metrics, scaled from the same 160 × 120 frame, so the
// tests can share its pitch of 74.
CTimelineLayout Layout(int nCount) {
    CTimelineLayout layout;
    layout.Set({160, 120}, nCount, CTimelineMetrics());  // 64 × 48 thumbnails
    return layout;
}

}  // namespace

// The pitch of 74 is a cell of 72 and a space of 2, and no space follows the last cell. The space
// counts as part of the cell before it, so x = 73 still hits cell 0.
TEST(TimelineLayout, CellsGapsAndVisibleRange) {
    const CTimelineLayout l = Layout(10);
    const int p = l.Pitch();
    ASSERT_EQ(l.CellWidth(), 64 + 8);
    ASSERT_EQ(p, 74);
    EXPECT_EQ(l.TotalWidth(), 10 * p - 2);
    struct Hit {
        int x;
        int cell;
        int gap;
    } hits[] = {{-5, -1, 0},         {0, 0, 0},          {p / 2 - 1, 0, 0}, {p / 2, 0, 1},
                {p - 1, 0, 1},       {p, 1, 1},          {3 * p + 10, 3, 3}, {3 * p + 60, 3, 4},
                {10 * p - 3, 9, 10}, {10 * p + 50, -1, 10}};
    // A point off either end hits no cell but still has a drop gap, the first or the last. Within
    // a cell the gap changes at half a pitch: x = 36 drops before cell 0 and x = 37 after it.
    for (const Hit& h : hits) {
        EXPECT_EQ(l.HitTest(h.x), h.cell) << h.x;
        EXPECT_EQ(l.DropGap(h.x), h.gap) << h.x;
    }
    int a = 0;
    int b = 0;
    l.VisibleRange(0, 1, &a, &b);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    // The range includes both ends, and cells shown in part count. The view covers 79 to 226, and
    // cell 3 begins at 222.
    l.VisibleRange(p + 5, 2 * p, &a, &b);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 3);
    // The view reaches past the last cell, so the range stops at index 9.
    l.VisibleRange(8 * p, 10 * p, &a, &b);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(b, 9);
    // A strip of thousands of cells shows only a window's worth.
    const CTimelineLayout big = Layout(5000);
    big.VisibleRange(2500 * p, 1200, &a, &b);
    EXPECT_EQ(a, 2500);
    EXPECT_EQ(b, 2500 + 1200 / p);
}

// The device size is worked out from the frame, not from the rounded layout size. For 1024 × 8 at
// ratio 3 the width is 576 and the height 8 · 576 / 1024 = 4.5, rounded to 5, where three times
// the layout's height of 2 would give 6.
TEST(TimelineLayout, ThumbnailsAreMadeForTheScreensPixels) {
    struct Case {
        CSize frame;
        int nRatio;
        CSize layout;
        CSize device;
    } cases[] = {{{160, 120}, 1, {64, 48}, {64, 48}},
                 {{160, 120}, 2, {64, 48}, {128, 96}},
                 {{8, 8}, 2, {48, 48}, {96, 96}},
                 {{1024, 8}, 3, {192, 2}, {576, 5}}};
    for (const Case& c : cases) {
        CTimelineMetrics m;
        m.nPixelRatio = c.nRatio;
        CTimelineLayout l;
        l.Set(c.frame, 3, m);
        EXPECT_EQ(l.ThumbSize(), c.layout) << c.frame.cx << " x" << c.nRatio;
        EXPECT_EQ(l.DeviceThumbSize(), c.device) << c.frame.cx << " x" << c.nRatio;
    }
}

// A cell to the right is brought in by its right edge, without the space after it: cell 9 ends at
// 738, so a view of 370 scrolls to 368. An index past the last cell leaves the scroll position
// alone.
TEST(TimelineLayout, ScrollToShowMovesAsLittleAsItCan) {
    const CTimelineLayout l = Layout(20);
    const int p = l.Pitch();
    EXPECT_EQ(l.ScrollToShow(2, 0, 5 * p), 0);           // already shown
    EXPECT_EQ(l.ScrollToShow(2, 4 * p, 5 * p), 2 * p);   // left of the view: its left edge
    EXPECT_EQ(l.ScrollToShow(9, 0, 5 * p), 10 * p - 2 - 5 * p);  // right: its right edge
    EXPECT_EQ(l.ScrollToShow(25, 7, 5 * p), 7);          // no such cell
}

// Here a cell that is not wholly shown becomes the first in the view, on whichever side it lies.
// From 148 the view ends at 518: cell 6 ends at 516 and stays, while cell 7 starts at 518 and
// turns the page.
TEST(TimelineLayout, PageToShowMovesOnlyForACellNotWhollyShown) {
    const CTimelineLayout l = Layout(20);
    const int p = l.Pitch();
    const int w = 5 * p;
    EXPECT_EQ(l.PageToShow(2, 0, w), 0);           // shown: stays
    EXPECT_EQ(l.PageToShow(6, 2 * p, w), 2 * p);   // the last wholly shown cell: stays
    EXPECT_EQ(l.PageToShow(7, 2 * p, w), 7 * p);   // cut by the right edge: first in the view
    EXPECT_EQ(l.PageToShow(0, 12 * p, w), 0);      // round to the start
    EXPECT_EQ(l.PageToShow(25, 7, w), 7);          // no such cell
}

// order[i] is the old index of the frame that ends up at i, and first is where the moved block
// begins: the gap less the selected frames before it. For {0, 3, 6} to gap 4, two of them lie
// before the gap, so the block begins at 2. The selected frames keep their order among themselves.
TEST(FrameListPlan, MovesOfEveryShapeAndDirection) {
    struct Case {
        const char* name;
        int n;
        std::vector<int> sel;
        int gap;
        std::vector<int> order;  // empty: nothing changes
        int first;
    } cases[] = {
        {"one right", 6, {0}, 3, {1, 2, 0, 3, 4, 5}, 2},
        {"one left", 6, {4}, 1, {0, 4, 1, 2, 3, 5}, 1},
        {"one to the end", 6, {1}, 6, {0, 2, 3, 4, 5, 1}, 5},
        {"one to the front", 6, {5}, 0, {5, 0, 1, 2, 3, 4}, 0},
        {"onto its own gap", 6, {2}, 2, {}, 0},
        {"just after itself", 6, {2}, 3, {}, 0},
        {"block right", 6, {1, 2}, 5, {0, 3, 4, 1, 2, 5}, 3},
        {"block left", 6, {3, 4}, 0, {3, 4, 0, 1, 2, 5}, 0},
        {"block inside itself", 6, {1, 2, 3}, 2, {}, 0},
        {"scattered gather at middle", 7, {0, 3, 6}, 4, {1, 2, 0, 3, 6, 4, 5}, 2},
        {"scattered gather at front", 7, {2, 5}, 0, {2, 5, 0, 1, 3, 4, 6}, 0},
        {"scattered gather at end", 7, {0, 4}, 7, {1, 2, 3, 5, 6, 0, 4}, 5},
        {"scattered, gap inside", 7, {1, 5}, 3, {0, 2, 1, 5, 3, 4, 6}, 2},
        {"all frames", 4, {0, 1, 2, 3}, 2, {}, 0},
        {"gap past the end is the end", 4, {0}, 9, {1, 2, 3, 0}, 3},
    };
    for (const Case& c : cases) {
        const CMovePlan plan = PlanMove(c.n, c.sel, c.gap);
        EXPECT_EQ(plan.order, c.order) << c.name;
        // A move that changes nothing gives an empty order, and its first index is then not
        // checked.
        if (!c.order.empty()) {
            EXPECT_EQ(plan.nFirst, c.first) << c.name;
        }
    }
}

// Frames between the selected ones stay where they are: {0, 2, 5} swaps 0 and 5 and leaves 2 in
// the middle. A single position gives the unchanged order in full, not an empty one as a move
// does.
TEST(FrameListPlan, ReverseTakesTheSelectedPositionsOnly) {
    EXPECT_EQ(PlanReverse(5, {0, 1, 2, 3, 4}), (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(PlanReverse(6, {1, 2, 3}), (std::vector<int>{0, 3, 2, 1, 4, 5}));
    EXPECT_EQ(PlanReverse(6, {0, 2, 5}), (std::vector<int>{5, 1, 2, 3, 4, 0}));
    EXPECT_EQ(PlanReverse(3, {1}), (std::vector<int>{0, 1, 2}));
}

// The result is in units of 10 ms, rounded to the nearest, so 254 gives 25 and 255 gives 26. A
// time above 0 gives at least 1, because 0 stands for the default time. Text that is no whole
// number of milliseconds, or is over the limit after conversion, gives -1: 327680 would be 32768.
TEST(FrameListPlan, TypedTimesInMilliseconds) {
    struct Case {
        const char* text;
        int time;
    } cases[] = {{"100", 10}, {" 250 ", 25}, {"254", 25}, {"255", 26}, {"1", 1},
                 {"4", 1},     {"0", 0},      {"", 0},     {"default", 0}, {"Default", 0},
                 {"120 ms", 12}, {"327670", 32767}, {"327680", -1}, {"-10", -1}, {"1.5", -1},
                 {"abc", -1},  {"99999999999", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseFrameTimeMs(c.text, 32767), c.time) << '"' << c.text << '"';
}

// The steps run on one selection, so each expected list depends on the clicks before it. Toggling
// frame 1 off leaves the anchor at 7, and the range to 9 then replaces the whole selection,
// dropping 0 and 2.
TEST(TimelineSelection, PlainRangeAndToggleClicks) {
    struct Step {
        int index;
        ClickKind kind;
        std::vector<int> expected;
    };
    const std::vector<Step> steps = {
        {2, ClickKind::Plain, {2}},       {5, ClickKind::Range, {2, 3, 4, 5}},
        {0, ClickKind::Range, {0, 1, 2}},  // pivots on the anchor 2
        {7, ClickKind::Toggle, {0, 1, 2, 7}}, {1, ClickKind::Toggle, {0, 2, 7}},
        {9, ClickKind::Range, {7, 8, 9}},  // the last toggled-on frame is the anchor
        {4, ClickKind::Plain, {4}},       {4, ClickKind::Toggle, {4}},  // never empty
        {12, ClickKind::Plain, {4}},      // no such frame
    };
    CTimelineSelection sel;
    // Ten frames, so index 12 is past the end and its click has to leave the selection unchanged.
    sel.Reset(10, 0);
    for (const Step& s : steps) {
        sel.Click(s.index, s.kind);
        EXPECT_EQ(sel.Indices(), s.expected) << s.index;
        EXPECT_EQ(sel.Count(), static_cast<int>(s.expected.size()));
    }
}

// The zoom factor from the field, the wheel and the dialog; properties; the two previews.
#include <gtest/gtest.h>

#include "PlayerViewFakes.h"

namespace {

// Brings the view to a zoom through the field, as a user would.
void ZoomTo(PlayerFixture& f, int nZoom) {
    // The field passes the value on to the view, so this takes the same route as typing. The view
    // must not be latched on entry, because a latched view ignores one typed value and the check
    // below would fail. Ending at 30 leaves it latched.
    f.frameWnd.Type(nZoom);
    // A failed ASSERT_EQ returns from this helper only; the calling test would go on from the
    // wrong zoom.
    ASSERT_EQ(f.view->m_nZoom, nZoom);
    // Drops what the way to the start zoom recorded, so that a test can compare whole lists with
    // the effects of its own step.
    f.frameWnd.calls.clear();
    f.wnd.invalidates.clear();
    f.wnd.scrollTotals.clear();
    f.wnd.scrollPages.clear();
}

TEST(Zoom, WheelTowardTheUserAtZoom1WritesTheFieldAndChangesNothing) {
    PlayerFixture f;
    ZoomTo(f, 1);
    EXPECT_EQ(f.view->OnMouseWheel(0, -120, CPoint()), TRUE);
    EXPECT_EQ(f.view->m_nZoom, 1);
    EXPECT_EQ(f.frameWnd.calls, (std::vector<std::string>{"SetZoomFactor 0"}));
    EXPECT_EQ(f.frameWnd.nField, 1);  // clamped, unchanged: no nested call
    EXPECT_TRUE(f.wnd.invalidates.empty());
    EXPECT_TRUE(f.wnd.scrollTotals.empty());
}

TEST(Zoom, From29To30SetsTheLatch) {
    PlayerFixture f;
    ZoomTo(f, 29);
    f.view->OnMouseWheel(0, 120, CPoint());
    EXPECT_EQ(f.view->m_nZoom, 30);
    EXPECT_TRUE(f.view->m_bZoomLatch);
    // The write of 30 changed the field, whose nested call was ignored under the latch.
    EXPECT_EQ(f.frameWnd.calls, (std::vector<std::string>{"SetZoomFactor 30", "SetZoomFactor 30"}));
    // Two writes to the field but one repaint, since the nested call changed no zoom.
    EXPECT_EQ(f.wnd.invalidates.size(), 1u);
}

TEST(Zoom, At30ANotchTowardTheUserGoesTo29ThroughTheNestedCall) {
    PlayerFixture f;
    ZoomTo(f, 29);
    f.view->OnMouseWheel(0, 120, CPoint());
    f.frameWnd.calls.clear();
    // The latch swallows the first request for 29 and is cleared, yet 29 is still written to the
    // field. That change makes the field call the view again, and the nested request, now without
    // a latch, sets the zoom. Hence the two equal entries in calls.
    f.view->OnMouseWheel(0, -120, CPoint());
    EXPECT_EQ(f.view->m_nZoom, 29);
    EXPECT_FALSE(f.view->m_bZoomLatch);
    EXPECT_EQ(f.frameWnd.calls, (std::vector<std::string>{"SetZoomFactor 29", "SetZoomFactor 29"}));
}

TEST(Zoom, TypingAt30IsIgnoredOnceThenTakesEffect) {
    PlayerFixture f;
    ZoomTo(f, 29);
    f.view->OnMouseWheel(0, 120, CPoint());
    // The field already holds 12 when the view is asked, so the view's own write of 12 changes
    // nothing and no nested call follows. That is why the zoom stays at 30 here, while a wheel
    // notch from the same state gets to 29.
    f.frameWnd.Type(12);
    EXPECT_EQ(f.view->m_nZoom, 30);
    EXPECT_FALSE(f.view->m_bZoomLatch);
    EXPECT_EQ(f.frameWnd.nField, 12);
    f.frameWnd.Type(13);
    EXPECT_EQ(f.view->m_nZoom, 13);
}

TEST(Zoom, AnyDeltaButPlus120ZoomsOut) {
    // The direction depends on the delta being exactly 120, not on its sign: 240 and 30 also go
    // from 5 to 4, and by one step whatever their size.
    for (const short zDelta : {240, -120, 30, -30, 0}) {
        PlayerFixture f;
        ZoomTo(f, 5);
        f.view->OnMouseWheel(0, zDelta, CPoint());
        EXPECT_EQ(f.view->m_nZoom, 4) << zDelta;
    }
}

TEST(Zoom, OutOfRangeRequestsOnlyReachTheField) {
    PlayerFixture f;
    ZoomTo(f, 30);  // latched now
    // The refused request still uses up the latch. Were it still set, the field's call with 1
    // further down would be ignored and the zoom would stay at 30.
    f.view->SetZoom(31);
    EXPECT_EQ(f.view->m_nZoom, 30);
    EXPECT_FALSE(f.view->m_bZoomLatch);
    EXPECT_EQ(f.frameWnd.nField, 30);
    f.view->SetZoom(-5);
    EXPECT_EQ(f.frameWnd.nField, 1);  // the field clamped it and called back with 1
    EXPECT_EQ(f.view->m_nZoom, 1);
}

TEST(Zoom, ScrollSizesAndScrollTowardThePointerWhenThePictureOutgrowsTheScreen) {
    PlayerFixture f;  // 160 × 120, margins 324 and 20 on a 1024 × 768 screen
    f.wnd.ptCursor = CPoint(500, 100);
    // The limit is divided by the frame size before it is multiplied by the pixel: 1600 / 160 = 10
    // per column and 1000 / 120 = 8 per row, fraction dropped. Pixel (17, 8) thus scrolls to (170,
    // 64); multiplying first would give 66 for the rows.
    f.wnd.nScrollLimitX = 1600;
    f.wnd.nScrollLimitY = 1000;
    f.frameWnd.Type(10);
    ASSERT_FALSE(f.wnd.scrollTotals.empty());
    // Both margins count and do not grow with the zoom: 2 × 324 = 648 and 2 × 20 = 40, so the
    // total is 2248 × 1240. The page is the same sum at zoom 1, 808 × 160.
    EXPECT_EQ(f.wnd.scrollTotals.back(), CSize(10 * 160 + 648, 10 * 120 + 40));
    EXPECT_EQ(f.wnd.scrollPages.back(), CSize(160 + 648, 120 + 40));
    // The pointer is over frame pixel ((500 − 324) / 10, (100 − 20) / 10) = (17, 8).
    EXPECT_EQ(f.wnd.ptScroll, CPoint(1600 / 160 * 17, 1000 / 120 * 8));
    EXPECT_EQ(f.wnd.invalidates, (std::vector<EraseBackground>{EraseBackground::Yes}));
}

TEST(Zoom, APictureThatFitsTheScreenKeepsTheScrollPosition) {
    PlayerFixture f;
    // A start other than (0, 0) tells a position left alone from one reset to the origin.
    f.wnd.ptScroll = CPoint(7, 9);
    f.wnd.ptCursor = CPoint(500, 100);
    f.wnd.nScrollLimitX = 1600;
    f.wnd.nScrollLimitY = 1000;
    f.frameWnd.Type(6);  // 960 × 720 fits 1024 × 768
    EXPECT_EQ(f.wnd.ptScroll, CPoint(7, 9));
}

TEST(Zoom, APointerPastThePictureScrollsToItsStart) {
    PlayerFixture f;
    // At zoom 10 this is frame pixel ((5000 − 324) / 10, (5000 − 20) / 10) = (467, 498), outside
    // the 160 × 120 frame.
    f.wnd.ptCursor = CPoint(5000, 5000);
    f.wnd.ptScroll = CPoint(40, 40);
    f.wnd.nScrollLimitX = 1600;
    f.wnd.nScrollLimitY = 1000;
    f.frameWnd.Type(10);
    EXPECT_EQ(f.wnd.ptScroll, CPoint(0, 0));
}

TEST(ZoomDialog, SetsTheFactorWithoutTheFieldTheLatchOrThePointer) {
    PlayerFixture f;
    ZoomTo(f, 25);
    f.wnd.ptCursor = CPoint(500, 100);
    f.wnd.nScrollLimitX = 1600;
    f.dialogs.answers = {4};
    EXPECT_TRUE(f.view->OnCommand(ID_VIEW_ZOOM));
    EXPECT_EQ(f.dialogs.zoomPresets, (std::vector<int>{25}));
    EXPECT_EQ(f.view->m_nZoom, 4);
    // The field keeps 25 while the view is at 4, so the two can differ after the dialog.
    EXPECT_EQ(f.frameWnd.nField, 25);
    EXPECT_TRUE(f.frameWnd.calls.empty());
    EXPECT_EQ(f.wnd.scrollTotals, (std::vector<CSize>{CSize(4 * 160 + 648, 4 * 120 + 40)}));
    EXPECT_EQ(f.wnd.scrollPages, (std::vector<CSize>{CSize()}));  // the default page
    EXPECT_EQ(f.wnd.ptScroll, CPoint());
    EXPECT_EQ(f.wnd.invalidates, (std::vector<EraseBackground>{EraseBackground::Yes}));

    // Even a latched view takes the dialog's factor.
    ZoomTo(f, 30);
    f.dialogs.answers = {7};
    f.view->OnCommand(ID_VIEW_ZOOM);
    EXPECT_EQ(f.view->m_nZoom, 7);
    // The dialog neither obeys the latch nor clears it.
    EXPECT_TRUE(f.view->m_bZoomLatch);
}

TEST(ZoomDialog, CancelChangesNothing) {
    PlayerFixture f;
    ZoomTo(f, 25);
    f.dialogs.answers = {std::nullopt};
    f.view->OnCommand(ID_VIEW_ZOOM);
    EXPECT_EQ(f.view->m_nZoom, 25);
    EXPECT_TRUE(f.wnd.scrollTotals.empty());
    EXPECT_TRUE(f.wnd.invalidates.empty());
}

TEST(AnimationProperties, OkTakesTheTimeAndMarksTheAnimationModified) {
    PlayerFixture f;
    f.dialogs.answers = {25};
    EXPECT_TRUE(f.view->OnCommand(ID_VIEW_PROPERTIES));
    EXPECT_EQ(f.dialogs.timePresets, (std::vector<int>{10}));
    EXPECT_EQ(f.doc.GetDefaultFrameTime(), 25);
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(AnimationProperties, CancelLeavesTimeAndModifiedFlag) {
    // Both start values are needed: with one alone, a cancel that set the flag, or one that
    // cleared it, could pass.
    for (const bool bModified : {false, true}) {
        PlayerFixture f;
        f.doc.SetModifiedFlag(bModified);
        f.dialogs.answers = {std::nullopt};
        f.view->OnCommand(ID_VIEW_PROPERTIES);
        EXPECT_EQ(f.doc.GetDefaultFrameTime(), 10);
        EXPECT_EQ(f.doc.IsModified(), bModified);
    }
}

TEST(Preview, PlaysTheWholeAnimationAtTheZoom) {
    PlayerFixture f(12);
    ZoomTo(f, 3);
    EXPECT_TRUE(f.view->OnCommand(ID_VIEW_PREVIEW));
    // Zoom, first frame and last frame, counted from 0 with the last included: 12 frames give 0 to
    // 11.
    EXPECT_EQ(f.dialogs.plays, (std::vector<PlayCall>{{3, 0, 11}}));
}

TEST(Preview, TheSegmentFieldsLessOnePassedAsTheyAre) {
    PlayerFixture f(12);
    f.frameWnd.nSegmentFrom = 3;
    f.frameWnd.nSegmentTo = 7;
    f.view->OnCommand(ID_VIEW_PREVIEW_SEGMENT);
    f.frameWnd.nSegmentFrom = 5;
    f.frameWnd.nSegmentTo = 2;
    f.view->OnCommand(ID_VIEW_PREVIEW_SEGMENT);
    f.frameWnd.nSegmentFrom = 14;
    f.frameWnd.nSegmentTo = 20;
    f.view->OnCommand(ID_VIEW_PREVIEW_SEGMENT);
    // The 2 in front is the zoom of a fixture that ZoomTo has not touched. A reversed segment is
    // not swapped (5 and 2 give 4 and 1), and one past the last frame, 11, is not clamped (14 and
    // 20 give 13 and 19).
    EXPECT_EQ(f.dialogs.plays, (std::vector<PlayCall>{{2, 2, 6}, {2, 4, 1}, {2, 13, 19}}));
}

TEST(ZoomPreviewCommands, AreAlwaysEnabled) {
    PlayerFixture f;
    for (const UINT nID :
         {ID_VIEW_ZOOM, ID_VIEW_PROPERTIES, ID_VIEW_PREVIEW, ID_VIEW_PREVIEW_SEGMENT,
          ID_FILE_EXPORT_GIF, ID_FILE_EXPORT_BMP, ID_FILE_IMPORT_GIF, ID_FILE_IMPORT_KLV}) {
        CCmdUI ui(nID);
        // Starts disabled, so the check fails if the handler leaves the item untouched.
        ui.m_bEnabled = false;
        EXPECT_TRUE(f.view->OnUpdateCommand(nID, ui)) << nID;
        EXPECT_TRUE(ui.m_bEnabled) << nID;
    }
}

}  // namespace

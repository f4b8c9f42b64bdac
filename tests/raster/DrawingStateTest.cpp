/*
 * Exercises the state a drawing surface carries: selected bitmap, pen and brush, colours, modes
 * and current position. The first two tests store that state with SaveDC, change it and go back
 * with RestoreDC, by level number or by -1 for the latest. The others select objects directly and
 * check both the previous object handed back and what is then drawn.
 */
#include <gtest/gtest.h>

#include "raster/CDC.h"
#include "raster/GlyphSource.h"

namespace {

TEST(DrawingState, RestoreDcBringsBackEverySavedSetting) {
    CBitmap bm;
    ASSERT_TRUE(bm.CreateBitmap(16, 4, 1, 1, nullptr));
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* pOldBitmap = dc.SelectObject(&bm);
    ASSERT_NE(pOldBitmap, nullptr);
    dc.MoveTo(3, 4);
    CPen* pOldPen = dc.GetCurrentPen();
    CBrush* pOldBrush = dc.GetCurrentBrush();

    ASSERT_EQ(dc.SaveDC(), 1);
    CBitmap other;
    ASSERT_TRUE(other.CreateBitmap(8, 8, 1, 32, nullptr));
    CPen pen(PS_SOLID, 5, RGB(255, 255, 255));
    CBrush brush(RGB(128, 128, 128));
    dc.SelectObject(&other);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.SetTextColor(RGB(1, 2, 3));
    dc.SetBkColor(RGB(4, 5, 6));
    dc.SetBkMode(TRANSPARENT);
    dc.SetROP2(R2_XORPEN);
    dc.MoveTo(-7, 9);
    ASSERT_TRUE(dc.RestoreDC(-1));

    EXPECT_EQ(dc.GetCurrentBitmap(), &bm);
    EXPECT_EQ(dc.GetCurrentPen(), pOldPen);
    EXPECT_EQ(dc.GetCurrentBrush(), pOldBrush);
    // Colours and modes were not set before SaveDC, so the values expected here are also a new
    // surface's defaults.
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(3, 4));
    EXPECT_FALSE(dc.RestoreDC(-1)) << "nothing left to restore";
}

}  // namespace

namespace {

TEST(DrawingState, NestedLevelsRestoreToTheChosenOneAndDropTheRest) {
    CDC dc;
    dc.SetTextColor(RGB(1, 1, 1));
    EXPECT_EQ(dc.SaveDC(), 1);
    dc.SetTextColor(RGB(2, 2, 2));
    EXPECT_EQ(dc.SaveDC(), 2);
    dc.SetTextColor(RGB(3, 3, 3));
    EXPECT_EQ(dc.SaveDC(), 3);
    // Brings back what the second SaveDC stored, colour 2, and drops levels 2 and 3, so the -1
    // that follows finds level 1.
    EXPECT_TRUE(dc.RestoreDC(2));
    EXPECT_EQ(dc.GetTextColor(), RGB(2, 2, 2));
    EXPECT_TRUE(dc.RestoreDC(-1));
    EXPECT_EQ(dc.GetTextColor(), RGB(1, 1, 1));
    // The stack is empty by now, so a relative step, zero and a level that does not exist are all
    // refused.
    EXPECT_FALSE(dc.RestoreDC(-1));
    EXPECT_FALSE(dc.RestoreDC(0));
    EXPECT_FALSE(dc.RestoreDC(5));
}

TEST(DrawingState, SelectingReturnsThePreviousObjectToSelectBack) {
    CBitmap bm;
    bm.CreateBitmap(8, 1, 1, 1, nullptr);
    CDC dc;
    dc.SelectObject(&bm);
    dc.FillSolidRect(0, 0, 8, 1, RGB(255, 255, 255));
    CGdiObject* pOld = dc.SelectStockObject(NULL_PEN);
    ASSERT_EQ(pOld, GetStockObject(BLACK_PEN)) << "a fresh surface draws with the black pen";
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    EXPECT_EQ(dc.GetPixel(0, 0), RGB(255, 255, 255)) << "the null pen paints nothing";
    dc.SelectObject(pOld);
    dc.MoveTo(0, 0);
    dc.LineTo(4, 0);
    // A line leaves out its end point: from 0 to 4 it covers pixels 0 to 3.
    EXPECT_EQ(dc.GetPixel(3, 0), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetPixel(4, 0), RGB(255, 255, 255));
    CPen unmade;
    EXPECT_EQ(dc.SelectObject(&unmade), nullptr) << "an object never created is refused";
    EXPECT_EQ(dc.GetCurrentPen(), pOld);
}

TEST(DrawingState, AnObjectDestroyedWhileSelectedLeavesTheSurfaceSafe) {
    CDC dc;
    {
        CBitmap bm;
        bm.CreateBitmap(16, 16, 1, 1, nullptr);
        CPen pen(PS_SOLID, 9, RGB(255, 255, 255));
        dc.SelectObject(&bm);
        dc.SelectObject(&pen);
    }
    // Both objects were destroyed while still selected, yet the line must come out in white on a
    // usable bitmap; (8, 8) lies on its diagonal.
    dc.MoveTo(0, 0);
    EXPECT_TRUE(dc.LineTo(15, 15));
    EXPECT_EQ(dc.GetPixel(8, 8), RGB(255, 255, 255));
}

}  // namespace

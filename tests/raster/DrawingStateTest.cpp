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
    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(255, 255, 255));
    EXPECT_EQ(dc.GetBkMode(), OPAQUE);
    EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(3, 4));
    EXPECT_FALSE(dc.RestoreDC(-1)) << "nothing left to restore";
}

}  // namespace

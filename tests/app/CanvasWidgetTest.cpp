// The canvas shows the working image as exact blocks of zoom x zoom pixels, and is the view's
// window: scroll sizes, capture, cursor.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <cstdint>

#include "app/CanvasWidget.h"
#include "raster/CBitmap.h"
#include "view/CommandIds.h"

namespace {

TEST(CanvasWidget, PresentsTheImageAsExactBlocks) {
    // An asymmetric 3 x 2 picture, so a flip or an off-by-one cannot pass.
    const std::uint32_t pixels[6] = {0x00FF0000, 0x0000FF00, 0x000000FF,
                                     0x00FFFFFF, 0x00000000, 0x00808080};
    CBitmap image;
    ASSERT_TRUE(image.CreateBitmap(3, 2, 1, 32, pixels));
    for (int zoom : {1, 2, 3, 7}) {
        SCOPED_TRACE(zoom);
        QImage target(40, 30, QImage::Format_RGB32);
        target.fill(0x00123456);
        {
            QPainter p(&target);
            CPainterTarget present(p);
            present.StretchFromImage(CRect(5, 4, 5 + 3 * zoom, 4 + 2 * zoom), image,
                                     CRect(0, 0, 3, 2));
        }
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const int fx = (x - 5) / zoom, fy = (y - 4) / zoom;
                const bool inside = x >= 5 && y >= 4 && fx < 3 && fy < 2;
                const QRgb want = inside ? pixels[fy * 3 + fx] : 0x00123456;
                ASSERT_EQ(target.pixel(x, y) & 0xFFFFFF, want & 0xFFFFFF) << x << "," << y;
            }
    }
}

TEST(CanvasWidget, ScrollSizesSetTheScrollLimits) {
    CCanvasWidget canvas;
    canvas.resize(400, 300);
    canvas.show();
    canvas.SetScrollSizes(CSize(968, 280));
    EXPECT_EQ(canvas.GetScrollLimit(ScrollBar::Horz), 968 - canvas.viewport()->width());
    EXPECT_EQ(canvas.GetScrollLimit(ScrollBar::Vert), 0);
    canvas.SetScrollPos(ScrollBar::Horz, 100);
    EXPECT_EQ(canvas.GetScrollPosition(), CPoint(100, 0));
    canvas.SetScrollPos(ScrollBar::Horz, 100000);  // held at the limit
    EXPECT_EQ(canvas.GetScrollPosition().x, canvas.GetScrollLimit(ScrollBar::Horz));
}

TEST(CanvasWidget, CaptureAndTheCrosshair) {
    CCanvasWidget canvas;
    canvas.show();
    EXPECT_FALSE(canvas.GetCapture());
    canvas.SetCapture();
    EXPECT_TRUE(canvas.GetCapture());
    canvas.ReleaseCapture();
    EXPECT_FALSE(canvas.GetCapture());
    const QCursor cursor = CanvasCursor();
    EXPECT_EQ(cursor.hotSpot(), QPoint(15, 15));
    EXPECT_EQ(cursor.pixmap().size(), QSize(32, 32));
    canvas.SetCursor(IDC_CANVAS_CURSOR);
    EXPECT_EQ(canvas.viewport()->cursor().hotSpot(), QPoint(15, 15));
    // Set again at every move; still switches back to the arrow and to the crosshair.
    canvas.SetCursor(IDC_CANVAS_CURSOR);
    EXPECT_EQ(canvas.viewport()->cursor().shape(), Qt::BitmapCursor);
    canvas.SetCursor(0);
    EXPECT_EQ(canvas.viewport()->cursor().shape(), Qt::ArrowCursor);
    canvas.SetCursor(IDC_CANVAS_CURSOR);
    EXPECT_EQ(canvas.viewport()->cursor().shape(), Qt::BitmapCursor);
}

}  // namespace

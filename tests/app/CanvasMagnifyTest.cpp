// What the canvas window really shows, read back from the screen: the working image as exact
// zoom x zoom blocks at the margins, also after small presents and after a scroll.
#include <gtest/gtest.h>

#include <QImage>
#include <QScreen>
#include <QScrollBar>

#include "ShellFixture.h"
#include "raster/CBitmap.h"

namespace {

class CanvasMagnifyTest : public ::testing::Test, public ShellFixture {
  protected:
    QImage Shown() {
        QWidget* vp = parts->pCanvas->viewport();
        const QPoint at = vp->mapTo(vp->window(), QPoint(0, 0));
        return vp->screen()
            ->grabWindow(vp->window()->winId(), at.x(), at.y(), vp->width(), vp->height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    }
    // The first window pixel that differs from the working image magnified, or "" if none.
    std::string FirstMismatch(const QImage& shown) {
        const CKalvettoView& v = View();
        const CBitmap& work = *v.m_pbmWork;
        const CPoint scroll = parts->pCanvas->GetScrollPosition();
        const QRgb bg = parts->pCanvas->viewport()->palette().color(QPalette::Dark).rgb();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const int cx = x + scroll.x - v.m_nMarginX, cy = y + scroll.y - v.m_nMarginY;
                const bool inside = cx >= 0 && cy >= 0 && cx < v.m_nZoom * work.GetWidth() &&
                                    cy < v.m_nZoom * work.GetHeight();
                QRgb want = bg;
                if (inside) {
                    const BYTE* row =
                        work.GetBits() + static_cast<size_t>(cy / v.m_nZoom) * work.GetStride();
                    want = reinterpret_cast<const QRgb*>(row)[cx / v.m_nZoom];
                }
                if ((shown.pixel(x, y) ^ want) & 0xFFFFFF)
                    return std::to_string(x) + "," + std::to_string(y);
            }
        return "";
    }
    // Pen strokes in an asymmetric pattern, each presented as it is drawn.
    void Draw() {
        const CPoint a = View().FrameToWindow(CPoint(3, 2));
        const CPoint scroll = parts->pCanvas->GetScrollPosition();
        const CPoint p(a.x - scroll.x, a.y - scroll.y);
        View().OnLButtonDown(MK_LBUTTON, p);
        View().OnMouseMove(MK_LBUTTON, CPoint(p.x + 7 * View().m_nZoom, p.y));
        View().OnMouseMove(MK_LBUTTON, CPoint(p.x + 7 * View().m_nZoom, p.y + 5 * View().m_nZoom));
        View().OnLButtonUp(0, CPoint(p.x + 7 * View().m_nZoom, p.y + 5 * View().m_nZoom));
        Idle();
    }
};

TEST_F(CanvasMagnifyTest, ShowsExactBlocksAtEachZoomAndAfterAScroll) {
    Start();
    Frame().resize(900, 700);
    Frame().show();
    Idle();
    for (int zoom : {1, 4, 10}) {
        SCOPED_TRACE(zoom);
        View().SetZoom(zoom);
        Idle();
        Draw();
        EXPECT_EQ(FirstMismatch(Shown()), "");
        // Moved by the scroll, not painted anew: still the same picture in its new place.
        QScrollBar* h = parts->pCanvas->horizontalScrollBar();
        QScrollBar* v = parts->pCanvas->verticalScrollBar();
        h->setValue(h->maximum() / 2 + 3);
        v->setValue(v->maximum() / 3 + 1);
        Idle();
        EXPECT_EQ(FirstMismatch(Shown()), "");
        Draw();
        EXPECT_EQ(FirstMismatch(Shown()), "");
        h->setValue(0);
        v->setValue(0);
        Idle();
    }
}

// Only the ground around the picture is filled while it is shown: the margins that a scroll
// uncovers, from either end, take the ground and the picture covers the rest.
TEST_F(CanvasMagnifyTest, TheMarginsAScrollUncoversShowTheGround) {
    Start();
    Frame().resize(900, 700);
    Frame().show();
    View().SetZoom(10);
    Idle();
    Draw();
    QScrollBar* h = parts->pCanvas->horizontalScrollBar();
    QScrollBar* v = parts->pCanvas->verticalScrollBar();
    const std::pair<int, int> moves[] = {
        {h->maximum(), v->maximum()}, {0, 0}, {h->maximum(), 0}, {0, v->maximum()}, {0, 0}};
    for (const auto& [x, y] : moves) {
        h->setValue(x);
        v->setValue(y);
        Idle();
        EXPECT_EQ(FirstMismatch(Shown()), "") << "scrolled to " << x << "," << y;
    }
}

}  // namespace

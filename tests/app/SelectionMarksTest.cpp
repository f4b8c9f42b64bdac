// The canvas paints the selection marks over the picture: the band while it is dragged, the
// frame and handles of a floating picture, none once it is placed.

#include <gtest/gtest.h>

#include <QImage>
#include <QMouseEvent>

#include "ShellFixture.h"

namespace {

// Counts the paints the canvas's viewport receives: the marks must reach the screen by a
// repaint, not only when someone grabs the widget.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++nPaints;
        return false;
    }
    int nPaints = 0;
};

struct CanvasDriver {
    ShellFixture& f;
    CCanvasWidget& canvas() { return *f.parts->pCanvas; }
    QPoint Win(int x, int y) {
        const CPoint p = f.View().FrameToWindow(CPoint(x, y));
        const CPoint s = canvas().GetScrollPosition();
        return QPoint(p.x - s.x + 1, p.y - s.y + 1);
    }
    void Send(QEvent::Type type, QPoint pt, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(pt), QPointF(canvas().viewport()->mapToGlobal(pt)), button,
                          buttons, Qt::NoModifier);
        QApplication::sendEvent(canvas().viewport(), &event);
    }
    void Press(int x, int y) {
        Send(QEvent::MouseButtonPress, Win(x, y), Qt::LeftButton, Qt::LeftButton);
    }
    void Move(int x, int y) { Send(QEvent::MouseMove, Win(x, y), Qt::NoButton, Qt::LeftButton); }
    void Release(int x, int y) {
        Send(QEvent::MouseButtonRelease, Win(x, y), Qt::LeftButton, Qt::NoButton);
    }
    // Green pixels of the canvas as painted now, and their bounding box in frame pixels.
    int Green(QRect* pBox = nullptr) {
        QApplication::processEvents();
        const QImage image =
            canvas().viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        int n = 0;
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0x00FF00) {
                    ++n;
                    box |= QRect(x, y, 1, 1);
                }
        if (pBox)
            *pBox = box;
        return n;
    }
};

}  // namespace

TEST(SelectionMarks, BandFrameAndPlacementOnTheCanvas) {
    ShellFixture f;
    f.Start();
    f.Frame().resize(1200, 900);
    f.Frame().show();
    QApplication::processEvents();
    CanvasDriver d{f};
    f.View().OnCommand(ID_TOOL_SELECTION);
    EXPECT_EQ(d.Green(), 0);
    d.Press(10, 10);
    QApplication::processEvents();
    PaintCounter counter;
    d.canvas().viewport()->installEventFilter(&counter);
    d.Move(20, 15);
    d.Move(40, 30);
    QApplication::processEvents();
    EXPECT_GT(counter.nPaints, 0);
    d.canvas().viewport()->removeEventFilter(&counter);
    QRect box;
    EXPECT_GT(d.Green(&box), 2 * (60 + 40));  // the outline of a 60 × 40 window rectangle
    EXPECT_EQ(box.width(), 2 * 30 + 4);       // and the handles that stand 2 pixels out
    EXPECT_EQ(box.height(), 2 * 20 + 4);
    d.Release(40, 30);
    EXPECT_EQ(f.View().m_nTool, TOOL_FLOATING);
    EXPECT_GT(d.Green(&box), 2 * (60 + 40));
    // Dragging inside moves the picture; the frame is back, at the new place, after the release.
    d.Press(20, 20);
    d.Move(30, 25);
    d.Release(30, 25);
    QRect moved;
    EXPECT_GT(d.Green(&moved), 2 * (60 + 40));
    EXPECT_EQ(moved.topLeft() - box.topLeft(), QPoint(20, 10));
    f.View().OnCommand(ID_TOOL_PEN);
    EXPECT_EQ(d.Green(), 0);
}

// The canvas window: a scroll area whose viewport is the view's window. It shows the view's
// working image magnified at the margins, turns Qt's input events into the view's handlers in
// window (client) pixels, and is the view's window port.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QRegion>

#include <functional>

#include "view/ports/WindowPort.h"

class CKalvettoView;
struct BitmapData;
class QPainter;

// The 32 x 32 crosshair of the canvas, hot spot (15, 15).
QCursor CanvasCursor();

class CCanvasWidget : public QAbstractScrollArea, public IWindowPort {
    Q_OBJECT
  public:
    explicit CCanvasWidget(QWidget* parent = nullptr);

    void SetView(CKalvettoView* pView) { m_pView = pView; }
    // Painted over the image at every paint, in logical coordinates: the selection frame and
    // its handles.
    void SetOverlayPainter(std::function<void(QPainter&)> painter) {
        m_overlayPainter = std::move(painter);
    }

    // Told of every present and invalidation: the picture shown may have changed.
    void SetPresentListener(std::function<void()> listener) {
        m_presentListener = std::move(listener);
    }

    // IPresentTarget: a present to the window repaints the given rectangle from the working image.
    void StretchFromImage(const CRect& rcDest, const CBitmap& image,
                          const CRect& rcSource) override;
    // IWindowPort.
    void Invalidate(EraseBackground erase) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    bool GetCapture() const override { return m_bCapture; }
    // A modal window takes the pointer while it is up; the capture comes back after it.
    void SuspendGrab();
    void ResumeGrab();
    CPoint GetScrollPosition() const override;
    void SetScrollSizes(CSize sizeTotal, CSize sizePage = CSize()) override;
    int GetScrollLimit(ScrollBar bar) const override;
    void SetScrollPos(ScrollBar bar, int nPos) override;
    CPoint GetCursorPos() const override;
    bool IsShiftDown() const override;
    CSize GetScreenSize() const override;
    CSize GetClientSize() const override;
    void SetCursor(unsigned int nID) override;

    // Repaints what is shown, with the marks painted over it, without recomposing the picture.
    void RepaintShown() { viewport()->update(); }
    // Paints what the view has put into the window since the last painting now, not at the
    // next idle time, while the canvas plays.
    void RepaintNow();

    // Play in the canvas: frame nIndex's working image as the window will show it, made while the
    // frame before it is up, so that its turn costs a copy instead of a magnification. When the
    // picture made ahead is of the frame on show, only rcChanged (frame pixels: where the two
    // frames differ) is made again.
    void PrepareAhead(int nIndex, const BitmapData& image, const CRect& rcChanged);
    void DropAhead() { m_nAheadFrame = -1; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

  private:
    void UpdateScrollBars();
    // The picture's place in the viewport and the part of it in view.
    QRect ShownInViewport() const;
    bool AheadFits(const QRect& rcShown) const;
    static unsigned int Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
    static unsigned int Flags(const QMouseEvent& event);
    using ButtonHandler = void (CKalvettoView::*)(unsigned int, CPoint);
    void DispatchButton(const QMouseEvent& event, ButtonHandler left, ButtonHandler right,
                        ButtonHandler middle);

    CKalvettoView* m_pView = nullptr;
    std::function<void(QPainter&)> m_overlayPainter;
    std::function<void()> m_presentListener;
    bool m_bCapture = false;
    bool m_bRecompose = true;
    bool m_bCrosshair = false;  // the viewport shows the canvas crosshair, else the arrow
    CSize m_sizeTotal;
    CSize m_sizePage;
    // The magnified part in view of frame m_nAheadFrame (-1: none), for the picture at
    // m_rcAheadShown in the viewport.
    QImage m_imgAhead;
    int m_nAheadFrame = -1;
    QRect m_rcAheadShown;
    // What the view has put into the viewport since its last painting, while the canvas plays.
    QRegion m_rgnPresented;
};

// Draws into a QPainter: the paint-time target of the view's OnDraw.
class CPainterTarget : public IPresentTarget {
  public:
    explicit CPainterTarget(QPainter& painter) : m_painter(painter) {}
    void StretchFromImage(const CRect& rcDest, const CBitmap& image,
                          const CRect& rcSource) override;

  private:
    QPainter& m_painter;
};

/*
 * Connects the view to Qt's painting, scrolling and input. The view's presents and invalidations
 * only mark parts of the viewport as due; paintEvent does the drawing later, or at once when
 * RepaintNow asks during play. After an invalidation it lets the view compose the picture through
 * OnDraw, otherwise it stretches the working image or copies the frame PrepareAhead has magnified.
 * The view's window coordinates include the scrolled part, so the scroll position is subtracted to
 * reach viewport pixels, while pointer positions go to the view in viewport pixels as they come.
 */
#include "app/CanvasWidget.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

#include <cstddef>
#include <cstdint>

#include "raster/CBitmap.h"
#include "view/CanvasBlit.h"
#include "view/KalvettoView.h"

QCursor CanvasCursor() {
    // A thin black cross with a white rim, open in the middle so the pixel under it stays visible.
    QImage img(32, 32, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    // qRgb sets full alpha, so the lines are opaque on the transparent ground.
    const QRgb black = qRgb(0, 0, 0);
    const QRgb white = qRgb(255, 255, 255);
    auto arm = [&](int x, int y, QRgb c) {
        if (x >= 0 && x < 32 && y >= 0 && y < 32)
            img.setPixel(x, y, c);
    };
    // Each arm runs from 3 to 13 pixels off the centre, that is 2 to 12 on one side and 18 to 28
    // on the other. The white lines lie at 14 and 16, on both sides of the black one at 15.
    for (int d = 3; d <= 13; ++d) {
        for (int s : {-1, +1}) {
            arm(15 + s * d, 14, white);
            arm(15 + s * d, 16, white);
            arm(14, 15 + s * d, white);
            arm(16, 15 + s * d, white);
        }
    }
    for (int d = 3; d <= 13; ++d) {
        for (int s : {-1, +1}) {
            arm(15 + s * d, 15, black);
            arm(15, 15 + s * d, black);
        }
    }
    arm(15, 15, black);
    return QCursor(QPixmap::fromImage(img), 15, 15);
}

namespace {

// The QImage borrows the pixels and does not own them: it must not be kept longer than the
// bitmap's buffer lives.
QImage WrapImage(const CBitmap& image) {
    // Colour bitmaps are laid out as Format_RGB32: shown without a copy.
    return QImage(image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetStride(),
                  QImage::Format_RGB32);
}

QImage WrapImage(const BitmapData& image) {
    return QImage(reinterpret_cast<const uchar*>(image.colour.data()), image.width, image.height,
                  image.stride, QImage::Format_RGB32);
}

QRect ToQRect(const CRect& r) {
    return QRect(r.left, r.top, r.Width(), r.Height());
}

}  // namespace

void CPainterTarget::StretchFromImage(const CRect& rcDest, const CBitmap& image,
                                      const CRect& rcSource) {
    // WrapImage reads four bytes a pixel, so a monochrome bitmap cannot go through it.
    if (image.IsMonochrome() || !image.GetBits() || rcSource.IsRectEmpty())
        return;
    // Without smoothing, magnified pixels keep hard edges.
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(ToQRect(rcDest), WrapImage(image), ToQRect(rcSource));
}

CCanvasWidget::CCanvasWidget(QWidget* parent) : QAbstractScrollArea(parent) {
    // Moves are needed with no button down too.
    viewport()->setMouseTracking(true);
    // Qt no longer clears the viewport before a paint, so paintEvent has to cover the whole area
    // it is asked for, ground included.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setCursor(Qt::ArrowCursor);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    QPalette pal = viewport()->palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Dark));
    viewport()->setPalette(pal);
    horizontalScrollBar()->setSingleStep(16);
    verticalScrollBar()->setSingleStep(16);
}

// The whole picture's place, which may reach beyond the viewport: a picture at (16, 16) in the
// window, scrolled by (100, 40), lies at (-84, -24).
QRect CCanvasWidget::ShownInViewport() const {
    const CPoint scroll = GetScrollPosition();
    return ToQRect(m_pView->FrameToWindow(m_pView->FrameRect())).translated(-scroll.x, -scroll.y);
}

// Fills m_imgAhead with the visible part of the coming frame. CCanvasPlayer calls this after a
// frame is shown, so the image may still hold that frame and need only a patch.
void CCanvasWidget::PrepareAhead(int nIndex, const BitmapData& image, const CRect& rcChanged) {
    if (!m_pView) {
        m_nAheadFrame = -1;
        return;
    }
    const QRect rcShown = ShownInViewport();
    // Whether the picture made ahead last time is the one on show now, where it was made.
    const bool bHoldsShown = AheadFits(rcShown);
    // Cleared after AheadFits has read it and before the early returns, so that giving up leaves
    // no picture marked as ready.
    m_nAheadFrame = -1;
    if (image.bitsPixel != 32 || image.colour.empty())
        return;
    const QRect rcVisible = rcShown & viewport()->rect();
    if (rcVisible.isEmpty())
        return;
    // A new image has undefined pixels. AheadFits compares the sizes too, so bHoldsShown is false
    // whenever this happens and the whole visible part is made.
    if (m_imgAhead.size() != rcVisible.size())
        m_imgAhead = QImage(rcVisible.size(), QImage::Format_RGB32);
    if (m_imgAhead.isNull())
        return;
    const int nZoom = m_pView->m_nZoom;
    // Direct magnification holds only when the picture is shown at exactly nZoom times its size;
    // any other size goes through the painter and is drawn whole.
    if (rcShown.size() == QSize(image.width * nZoom, image.height * nZoom)) {
        // Frames of an animation mostly differ in a small part: the rest stays as it is.
        QRect rcRemake = rcVisible;
        // With zoom 4, the picture at (-20, 16) and a 4 x 3 change at (10, 5), the part to remake
        // is 16 x 12 at (20, 36), cut to what is visible.
        if (bHoldsShown) {
            const QRect rcFrame = ToQRect(rcChanged);
            rcRemake &=
                QRect(rcShown.topLeft() + rcFrame.topLeft() * nZoom, rcFrame.size() * nZoom);
        }
        // When nothing visible differs, the pixels already held serve the next frame as they are.
        if (!rcRemake.isEmpty()) {
            // The same corner measured twice: from the magnified picture's origin for reading, and
            // from the visible part's origin for writing. In the example above that is (40, 20)
            // and (20, 20).
            const QPoint from = rcRemake.topLeft() - rcShown.topLeft();
            const QPoint to = rcRemake.topLeft() - rcVisible.topLeft();
            // bytesPerLine counts bytes, while pDest steps in 32-bit pixels.
            const std::size_t nPitch = static_cast<std::size_t>(m_imgAhead.bytesPerLine()) / 4;
            std::uint32_t* pDest = reinterpret_cast<std::uint32_t*>(m_imgAhead.bits()) +
                                   static_cast<std::size_t>(to.y()) * nPitch +
                                   static_cast<std::size_t>(to.x());
            MagnifyColour(image, nZoom, from.x(), from.y(), rcRemake.width(), rcRemake.height(),
                          pDest, nPitch);
        }
    } else {
        QPainter p(&m_imgAhead);
        p.setRenderHint(QPainter::SmoothPixmapTransform, false);
        // The whole frame is stretched to its full place; the painter clips what falls outside the
        // visible part.
        p.drawImage(rcShown.translated(-rcVisible.topLeft()), WrapImage(image));
    }
    m_nAheadFrame = nIndex;
    m_rcAheadShown = rcShown;
}

// Tells whether m_imgAhead can stand for the frame on show at rcShown. A scroll or zoom changes
// the place, and a resized viewport can change the visible size while the place stays the same.
// The view must be set.
bool CCanvasWidget::AheadFits(const QRect& rcShown) const {
    return m_nAheadFrame >= 0 && m_nAheadFrame == m_pView->m_nCurFrame &&
           m_pView->IsPlayingInCanvas() && rcShown == m_rcAheadShown &&
           m_imgAhead.size() == (rcShown & viewport()->rect()).size();
}

// repaint runs paintEvent before it returns, and that empties the region. An Invalidate alone adds
// nothing to the region, so it still waits for the normal update.
void CCanvasWidget::RepaintNow() {
    if (!m_rgnPresented.isEmpty())
        viewport()->repaint(m_rgnPresented);
}

// The image and source passed in are not used: paintEvent reads the view's working image when it
// runs. Only the destination matters, turned into viewport pixels and cut to the viewport.
void CCanvasWidget::StretchFromImage(const CRect& rcDest, const CBitmap&, const CRect&) {
    const CPoint scroll = GetScrollPosition();
    const QRect rc = ToQRect(rcDest).translated(-scroll.x, -scroll.y) & viewport()->rect();
    // Only play paints at once (RepaintNow); a pen's moves wait for the next painting.
    if (m_pView && m_pView->IsPlayingInCanvas())
        m_rgnPresented += rc;
    viewport()->update(rc);
    if (m_presentListener)
        m_presentListener();
}

// The erase argument is not needed, as paintEvent fills the ground itself when it recomposes.
void CCanvasWidget::Invalidate(EraseBackground) {
    m_bRecompose = true;
    viewport()->update();
    if (m_presentListener)
        m_presentListener();
}

void CCanvasWidget::SetCapture() {
    // The pointer stays with the canvas also with no button down, as a polyline needs.
    m_bCapture = true;
    viewport()->grabMouse();
}

void CCanvasWidget::ReleaseCapture() {
    if (!m_bCapture)
        return;
    m_bCapture = false;
    viewport()->releaseMouse();
}

// m_bCapture stays set, so GetCapture still answers true and ResumeGrab knows to grab again. If
// the capture is released in between, ResumeGrab does nothing.
void CCanvasWidget::SuspendGrab() {
    if (m_bCapture)
        viewport()->releaseMouse();
}

void CCanvasWidget::ResumeGrab() {
    if (m_bCapture)
        viewport()->grabMouse();
}

CPoint CCanvasWidget::GetScrollPosition() const {
    return CPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void CCanvasWidget::SetScrollSizes(CSize sizeTotal, CSize sizePage) {
    m_sizeTotal = sizeTotal;
    m_sizePage = sizePage;
    UpdateScrollBars();
}

void CCanvasWidget::UpdateScrollBars() {
    const QSize vp = viewport()->size();
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    // A total of 1000 in a viewport of 600 scrolls from 0 to 400; a picture that fits gives 0 to
    // 0. setRange also pulls the present value into the new range.
    h->setRange(0, std::max(0, m_sizeTotal.cx - vp.width()));
    v->setRange(0, std::max(0, m_sizeTotal.cy - vp.height()));
    // A page size of zero means one viewport, and at least 1.
    h->setPageStep(m_sizePage.cx > 0 ? m_sizePage.cx : std::max(1, vp.width()));
    v->setPageStep(m_sizePage.cy > 0 ? m_sizePage.cy : std::max(1, vp.height()));
}

int CCanvasWidget::GetScrollLimit(ScrollBar bar) const {
    return bar == ScrollBar::Horz ? horizontalScrollBar()->maximum()
                                  : verticalScrollBar()->maximum();
}

void CCanvasWidget::SetScrollPos(ScrollBar bar, int nPos) {
    (bar == ScrollBar::Horz ? horizontalScrollBar() : verticalScrollBar())->setValue(nPos);
}

CPoint CCanvasWidget::GetCursorPos() const {
    const QPoint p = viewport()->mapFromGlobal(QCursor::pos());
    return CPoint(p.x(), p.y());
}

bool CCanvasWidget::IsShiftDown() const {
    // Asks for the keys as they are now, not as they were at the last event Qt handled.
    return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
}

CSize CCanvasWidget::GetScreenSize() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s)
        return CSize(1024, 768);
    return CSize(s->geometry().width(), s->geometry().height());
}

CSize CCanvasWidget::GetClientSize() const {
    return CSize(viewport()->width(), viewport()->height());
}

void CCanvasWidget::SetCursor(unsigned int nID) {
    // Called at every pointer move; setting the same cursor again costs a trip to the window
    // system each time.
    const bool bCrosshair = nID == IDC_CANVAS_CURSOR;
    if (bCrosshair == m_bCrosshair)
        return;
    m_bCrosshair = bCrosshair;
    // Made at the first change of cursor, since a QPixmap needs the application object to exist.
    static const QCursor crosshair = CanvasCursor();
    if (bCrosshair)
        viewport()->setCursor(crosshair);
    else
        viewport()->setCursor(Qt::ArrowCursor);
}

void CCanvasWidget::paintEvent(QPaintEvent* event) {
    m_rgnPresented = QRegion();  // every update waiting is painted now
    QPainter p(viewport());
    const QColor groundColour = viewport()->palette().color(QPalette::Dark);
    if (!m_pView || !m_pView->m_pbmWork) {
        p.fillRect(event->rect(), groundColour);
        return;
    }
    const CPoint scroll = GetScrollPosition();
    const CRect frame = m_pView->FrameRect();
    const CRect rcShown = m_pView->FrameToWindow(frame);
    if (m_bRecompose) {
        // Filled before the painter is moved, because the event's rectangle is in viewport pixels.
        p.fillRect(event->rect(), groundColour);
        p.translate(-scroll.x, -scroll.y);
        CPainterTarget target(p);
        // Cleared before OnDraw, so that an Invalidate made while drawing still counts for the
        // next paint.
        m_bRecompose = false;
        m_pView->OnDraw(target);
    } else {
        // A colour picture is opaque: only what lies around it takes the ground, which matters
        // when every frame of play in the canvas fills the window.
        const CBitmap& image = *m_pView->m_pbmWork;
        QRegion ground(event->rect());
        // A monochrome or empty image is not drawn by StretchFromImage, so the ground must cover
        // its place as well.
        if (!image.IsMonochrome() && image.GetBits())
            ground -= ToQRect(rcShown).translated(-scroll.x, -scroll.y);
        for (const QRect& r : ground)
            p.fillRect(r, groundColour);
        const QRect rcInViewport = ToQRect(rcShown).translated(-scroll.x, -scroll.y);
        if (AheadFits(rcInViewport)) {
            // The image holds only the visible part, so it goes to that part's corner: (0, 0) for
            // a picture at (-84, -24). It is drawn before the translation, being in viewport
            // pixels already.
            p.drawImage((rcInViewport & viewport()->rect()).topLeft(), m_imgAhead);
            p.translate(-scroll.x, -scroll.y);
        } else {
            p.translate(-scroll.x, -scroll.y);
            CPainterTarget target(p);
            target.StretchFromImage(rcShown, image, frame);
        }
    }
    // Each path to here has moved the painter by the scroll position, which the overlay's
    // coordinates rely on.
    if (m_overlayPainter)
        m_overlayPainter(p);
}

void CCanvasWidget::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The ranges are renewed first, as any position set while centring is clamped to them.
    UpdateScrollBars();
    // A window of another size shows the picture in its middle again.
    if (m_pView && m_pView->HasImages())
        m_pView->CenterCanvas();
}

// A scroll also moves the picture's place, so AheadFits refuses a picture made at the old
// position.
void CCanvasWidget::scrollContentsBy(int dx, int dy) {
    // Everything painted moves with the content, so what stays in view is moved as it is shown
    // and only the uncovered strip is painted.
    viewport()->scroll(dx, dy);
}

UINT CCanvasWidget::Flags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    UINT n = 0;
    if (buttons & Qt::LeftButton)
        n |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        n |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        n |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier)
        n |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        n |= MK_CONTROL;
    return n;
}

// On a release, buttons() no longer holds the button that went up, so its flag is missing from
// what the view gets.
UINT CCanvasWidget::Flags(const QMouseEvent& event) {
    return Flags(event.buttons(), event.modifiers());
}

namespace {
CPoint ClientPoint(const QMouseEvent& e) {
    // Fractional positions are rounded to the nearest pixel: 10.6 becomes 11.
    const QPoint p = e.position().toPoint();
    return CPoint(p.x(), p.y());
}
}  // namespace

// Hands a press, release or double click to the view's handler for the button that changed;
// a button without a handler is ignored.
void CCanvasWidget::DispatchButton(const QMouseEvent& event, ButtonHandler left,
                                   ButtonHandler right, ButtonHandler middle) {
    ButtonHandler handler = nullptr;
    switch (event.button()) {
        case Qt::LeftButton:
            handler = left;
            break;
        case Qt::RightButton:
            handler = right;
            break;
        case Qt::MiddleButton:
            handler = middle;
            break;
        default:
            break;
    }
    // Releases and double clicks arrive here without a check of the view, so it is made here.
    if (m_pView && handler)
        (m_pView->*handler)(Flags(event), ClientPoint(event));
}

void CCanvasWidget::mousePressEvent(QMouseEvent* event) {
    if (!m_pView)
        return;
    setFocus(Qt::MouseFocusReason);
    DispatchButton(*event, &CKalvettoView::OnLButtonDown, &CKalvettoView::OnRButtonDown,
                   &CKalvettoView::OnMButtonDown);
}

void CCanvasWidget::mouseReleaseEvent(QMouseEvent* event) {
    DispatchButton(*event, &CKalvettoView::OnLButtonUp, &CKalvettoView::OnRButtonUp, nullptr);
}

// Qt sends the second press of a quick pair as a double click in place of a press.
void CCanvasWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    // Two quick presses of the middle button are two undos.
    DispatchButton(*event, &CKalvettoView::OnLButtonDblClk, &CKalvettoView::OnRButtonDblClk,
                   &CKalvettoView::OnMButtonDown);
}

void CCanvasWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_pView)
        m_pView->OnMouseMove(Flags(*event), ClientPoint(*event));
}

void CCanvasWidget::wheelEvent(QWheelEvent* event) {
    if (!m_pView)
        return;
    const int delta = event->angleDelta().y();
    // A purely horizontal wheel movement has no vertical part and is left alone.
    if (delta == 0)
        return;
    const QPoint p = event->position().toPoint();
    m_pView->OnMouseWheel(Flags(event->buttons(), event->modifiers()), static_cast<short>(delta),
                          CPoint(p.x(), p.y()));
    event->accept();
}

/*
 * Paints the animation's frames as a scrolling row of cells and handles the mouse on them. Sync
 * lets the model catch up; through the port methods the model sizes the strip, scrolls it and
 * marks cells for paintEvent. A left press selects at once or stays pending, a move may turn it
 * into a drag, and the release sends the move or completes the pending click. The layout works in
 * content x, so pointer positions get ScrollX() added and drawn rectangles get it subtracted.
 */
#include "app/TimelineStrip.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "document/KalvettoDoc.h"
#include "view/CommandIds.h"
#include "view/timeline/FrameListPlan.h"
#include "view/KalvettoView.h"
#include "view/timeline/TimelineModel.h"

namespace {

// Thumbnails follow the pen at most this often.
constexpr int kThumbIntervalMs = 33;
constexpr int kAutoScrollMs = 30;
// Width in pixels of the band at either side of the viewport where a drag scrolls the strip.
constexpr int kAutoScrollZone = 24;
// Thumbnails of frames far from the view are forgotten once more than this many are kept.
constexpr std::size_t kCacheKeep = 2048;

// A COLORREF keeps red in its low byte, so 0x0000FF becomes pure red and 0xFF0000 pure blue.
QColor FromColorRef(COLORREF c) {
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

QFont LabelFont(const QFont& base) {
    QFont f = base;
    f.setPixelSize(10);
    return f;
}

}  // namespace

CTimelineStrip::CTimelineStrip(CKalvettoDoc& doc, CKalvettoView& view, QWidget* parent)
    : QAbstractScrollArea(parent), m_doc(doc), m_view(view) {
    // The port methods use m_pModel themselves (UpdateScrollRange reads its layout), so the first
    // Sync waits for the end of the constructor, when the pointer is set.
    m_pModel = std::make_unique<CTimelineModel>(doc, view, *this);
    setObjectName(QStringLiteral("timelineStrip"));
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
    // Qt then no longer clears the viewport before painting, so paintEvent must fill the whole
    // exposed rectangle itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    m_thumbTimer.setSingleShot(true);
    m_thumbTimer.setInterval(kThumbIntervalMs);
    connect(&m_thumbTimer, &QTimer::timeout, this, [this] {
        RepaintCells(m_view.m_nCurFrame, m_view.m_nCurFrame);
    });
    m_scrollTimer.setInterval(kAutoScrollMs);
    connect(&m_scrollTimer, &QTimer::timeout, this, [this] { AutoScroll(); });
    // Cancelling gives nullopt, while confirming an empty field gives an empty string, which
    // OnSetTime passes on to the parser like other text.
    m_askTime = [this](const QString& initial) -> std::optional<QString> {
        bool bOk = false;
        const QString text = QInputDialog::getText(
            this, QStringLiteral("Set time"), QStringLiteral("Time in milliseconds, or \"default\":"),
            QLineEdit::Normal, initial, &bOk);
        if (!bOk)
            return std::nullopt;
        return text;
    };
    Sync();
}

CTimelineStrip::~CTimelineStrip() = default;

// SetStripExtent fixes the widget to this height, so the scroll bar's own height is added to that
// of the cells.
QSize CTimelineStrip::sizeHint() const {
    const int h = m_nStripHeight + horizontalScrollBar()->sizeHint().height();
    return QSize(640, h);
}

QSize CTimelineStrip::minimumSizeHint() const {
    return QSize(160, sizeHint().height());
}

int CTimelineStrip::ScrollX() const {
    return horizontalScrollBar()->value();
}

// Converts content coordinates to viewport ones: a cell at content x 300 with the strip scrolled
// by 120 is drawn at 180. Index -1 is the backdrop's cell.
QRect CTimelineStrip::CellViewRect(int nIndex) const {
    const CRect r = m_pModel->Layout().CellRect(nIndex);
    return QRect(r.left - ScrollX(), r.top, r.Width(), r.Height());
}

void CTimelineStrip::Sync() {
    // The height is still 0 on the constructor's call, which lets that first Sync through although
    // the strip is not visible yet.
    if (!isVisible() && m_nStripHeight != 0) {
        // A hidden strip costs nothing; it catches up when shown.
        return;
    }
    m_pModel->Sync();
}

void CTimelineStrip::OnPicturePresented() {
    m_pModel->OnCurrentPictureChanged();
    // A running timer is left alone. Restarting it at each picture would push the repaint back for
    // as long as pictures arrive faster than the interval.
    if (m_pModel->HasStaleThumbnails() && !m_thumbTimer.isActive())
        m_thumbTimer.start();
}

void CTimelineStrip::SetStripExtent(int nWidth, int nHeight) {
    m_nStripWidth = nWidth;
    // The fixed height is set only when it changes, which spares the surrounding layout a new pass
    // when just the number of cells differs.
    if (nHeight != m_nStripHeight) {
        m_nStripHeight = nHeight;
        setFixedHeight(sizeHint().height());
        updateGeometry();
    }
    UpdateScrollRange();
    viewport()->update();
}

void CTimelineStrip::UpdateScrollRange() {
    QScrollBar* bar = horizontalScrollBar();
    const int w = viewport()->width();
    // A strip 1000 wide in a viewport of 640 scrolls from 0 to 360; one that fits gets the range 0
    // to 0.
    bar->setRange(0, std::max(0, m_nStripWidth - w));
    bar->setPageStep(std::max(1, w));
    bar->setSingleStep(std::max(1, m_pModel->Layout().Pitch()));
}

void CTimelineStrip::RepaintCells(int nFirst, int nLast) {
    // An empty range is ignored; otherwise one rectangle spans from the first cell's top left to
    // the last one's bottom right, cut to the visible part.
    if (nFirst > nLast)
        return;
    const QRect a = CellViewRect(nFirst);
    const QRect b = CellViewRect(nLast);
    const QRect r = QRect(a.topLeft(), b.bottomRight()).intersected(viewport()->rect());
    if (!r.isEmpty())
        viewport()->update(r);
}

void CTimelineStrip::ScrollCellIntoView(int nIndex) {
    QScrollBar* bar = horizontalScrollBar();
    const CTimelineLayout& layout = m_pModel->Layout();
    // While the canvas plays, a strip that moved at every frame would cost each frame a
    // painting of the whole strip and its bar.
    bar->setValue(m_view.IsPlayingInCanvas()
                      ? layout.PageToShow(nIndex, bar->value(), viewport()->width())
                      : layout.ScrollToShow(nIndex, bar->value(), viewport()->width()));
}

void CTimelineStrip::SetTotalsText(const std::string& strText) {
    if (m_pTotals)
        m_pTotals->setText(QString::fromStdString(strText));
}

void CTimelineStrip::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollRange();
}

// The cells move with their pixels and only the part uncovered is painted: while the canvas
// plays, the strip follows every frame.
void CTimelineStrip::scrollContentsBy(int dx, int dy) {
    if (m_bDragging)
        viewport()->update();  // the drop mark stays where the pointer is
    else
        viewport()->scroll(dx, dy);
}

void CTimelineStrip::paintEvent(QPaintEvent* event) {
    // Thumbnails are made for the screen's pixels, so that they are not magnified again.
    const int nRatio = std::max(1, static_cast<int>(std::ceil(viewport()->devicePixelRatioF())));
    // The ratio is rounded up, so a screen at 1.25 gets thumbnails made for 2. The new metrics are
    // applied before the visible range is worked out, so this same paint already uses them.
    if (nRatio != m_pModel->Layout().Metrics().nPixelRatio) {
        CTimelineMetrics metrics = m_pModel->Layout().Metrics();
        metrics.nPixelRatio = nRatio;
        m_pModel->SetMetrics(metrics);
        m_pModel->Sync();
    }
    QPainter painter(viewport());
    painter.fillRect(event->rect(), palette().color(QPalette::Window).darker(108));
    const int x0 = ScrollX() + event->rect().left();
    // 0 and -1 form an empty range, so the cell loop does not run unless VisibleRange sets
    // something else.
    int nFirst = 0;
    int nLast = -1;
    m_pModel->Layout().VisibleRange(x0, event->rect().width(), &nFirst, &nLast);
    painter.setFont(LabelFont(font()));
    if (m_pModel->Layout().HasLeadingCell())
        PaintBackdropCell(painter);
    for (int i = nFirst; i <= nLast; ++i)
        PaintCell(painter, i);
    if (m_bDragging) {
        // The mark is a bar of 3 pixels centred on the gap, with a triangle pointing inwards at
        // either end.
        const int x = m_pModel->Layout().GapX(m_nDropGap) - ScrollX();
        const QColor c = palette().color(QPalette::Highlight);
        painter.fillRect(QRect(x - 1, 0, 3, m_nStripHeight), c);
        const QPolygon top({QPoint(x - 5, 0), QPoint(x + 5, 0), QPoint(x, 5)});
        const QPolygon bottom({QPoint(x - 5, m_nStripHeight), QPoint(x + 5, m_nStripHeight),
                               QPoint(x, m_nStripHeight - 5)});
        painter.setPen(Qt::NoPen);
        painter.setBrush(c);
        painter.drawPolygon(top);
        painter.drawPolygon(bottom);
    }
    // The cache is trimmed around the whole viewport and not around the exposed rectangle. A
    // narrow repaint would otherwise make cells still on screen count as far away.
    int nVisFirst = 0;
    int nVisLast = -1;
    m_pModel->Layout().VisibleRange(ScrollX(), viewport()->width(), &nVisFirst, &nVisLast);
    m_pModel->TrimCache(nVisFirst, nVisLast, kCacheKeep);
}

// Later steps paint over earlier ones: background, segment band, thumbnail, onion tint, labels,
// and last the outline of the current cell, so nothing covers it.
void CTimelineStrip::PaintCell(QPainter& painter, int nIndex) {
    const CTimelineLayout& layout = m_pModel->Layout();
    const CTimelineCell cell = m_pModel->Cell(nIndex);
    const QRect rc = CellViewRect(nIndex);
    const QPalette& pal = palette();
    const QColor highlight = pal.color(QPalette::Highlight);

    QColor bg = pal.color(QPalette::Base);
    if (cell.bSelected) {
        // Mixes three parts of the base colour with two of the highlight: a base channel of 255
        // and a highlight channel of 0 give 765 / 5 = 153.
        bg = QColor((bg.red() * 3 + highlight.red() * 2) / 5, (bg.green() * 3 + highlight.green() * 2) / 5,
                    (bg.blue() * 3 + highlight.blue() * 2) / 5);
    }
    painter.fillRect(rc, bg);
    if (cell.bInSegment)
        painter.fillRect(QRect(rc.left(), rc.top(), rc.width(), 3), QColor(224, 150, 32));

    PaintThumbnail(painter, nIndex, m_pModel->Thumbnail(nIndex));
    if (cell.onion != OnionSide::None) {
        const QColor tint = FromColorRef(cell.crOnion);
        const int y = layout.Metrics().nPad + layout.Metrics().nThumbHeight;
        painter.fillRect(QRect(rc.left() + 3, y, rc.width() - 6, 3), tint);
    }

    // Number and time share one rectangle at the cell's foot, aligned to opposite sides. Only the
    // number turns bold, so the font is reset before the time is drawn.
    const int yText = rc.bottom() - layout.Metrics().nLabelHeight;
    const QRect rcText(rc.left() + 3, yText, rc.width() - 6, layout.Metrics().nLabelHeight);
    QFont f = painter.font();
    f.setBold(cell.bCurrent);
    painter.setFont(f);
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(rcText, Qt::AlignLeft | Qt::AlignVCenter, QString::number(cell.nNumber));
    f.setBold(false);
    painter.setFont(f);
    QColor timeColour = pal.color(QPalette::Text);
    if (cell.bDefaultTime)
        timeColour = pal.color(QPalette::PlaceholderText);
    painter.setPen(timeColour);
    painter.drawText(rcText, Qt::AlignRight | Qt::AlignVCenter,
                     QStringLiteral("%1 ms").arg(cell.nTimeMs));

    // The pen is 2 pixels wide and centred on the rectangle's edge. The inset of 1 keeps the
    // outline inside the cell, so repainting the cell also removes it.
    if (cell.bCurrent) {
        painter.setPen(QPen(highlight, 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rc.adjusted(1, 1, -1, -1));
    }
}

// The cell's picture in its frame; nIndex -1 is the backdrop's cell.
void CTimelineStrip::PaintThumbnail(QPainter& painter, int nIndex, const CThumbnail& thumb) {
    const CRect t = m_pModel->Layout().ThumbRect(nIndex);
    const QRect rcThumb(t.left - ScrollX(), t.top, t.Width(), t.Height());
    if (!thumb.grey.empty()) {
        // QImage wraps the buffer without copying it, so thumb.grey must stay alive until the
        // image is drawn. The row length is passed because QImage would otherwise expect rows
        // aligned to 4 bytes.
        const QImage image(thumb.grey.data(), thumb.cx, thumb.cy, thumb.cx,
                           QImage::Format_Grayscale8);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.drawImage(rcThumb, image);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    // drawRect reaches one pixel past the rectangle's width and height, so this outline lies just
    // outside the picture: for one covering x 10 to 109 it runs at 9 and 110.
    painter.drawRect(rcThumb.adjusted(-1, -1, 0, 0));
}

void CTimelineStrip::PaintBackdropCell(QPainter& painter) {
    const CTimelineLayout& layout = m_pModel->Layout();
    const QRect rc = CellViewRect(-1);
    const QPalette& pal = palette();
    painter.fillRect(rc, pal.color(QPalette::Base));
    PaintThumbnail(painter, -1, m_pModel->BackdropThumbnail());
    const int yText = rc.bottom() - layout.Metrics().nLabelHeight;
    QFont f = painter.font();
    f.setBold(true);
    painter.setFont(f);
    painter.setPen(pal.color(QPalette::Text));
    painter.drawText(QRect(rc.left() + 3, yText, rc.width() - 6, layout.Metrics().nLabelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Backdrop"));
    f.setBold(false);
    painter.setFont(f);
    // Being edited: marked as the current cell is.
    painter.setPen(QPen(pal.color(QPalette::Highlight), 2));
    // The outline stays hollow because PaintThumbnail left the painter without a brush.
    painter.drawRect(rc.adjusted(1, 1, -1, -1));
}

void CTimelineStrip::ClickCell(int nIndex, Qt::KeyboardModifiers modifiers) {
    ClickKind kind = ClickKind::Plain;
    // Shift wins when both modifiers are held.
    if (modifiers & Qt::ShiftModifier)
        kind = ClickKind::Range;
    else if (modifiers & Qt::ControlModifier)
        kind = ClickKind::Toggle;
    // KeepFrameSelection comes before the selection is read or changed, here as in the press and
    // context menu handlers.
    m_view.KeepFrameSelection();
    if (kind == ClickKind::Plain) {
        // The navigator's way to a frame; the selection then holds just that frame.
        Send(ID_TIMELINE_GOTO_FIRST + static_cast<UINT>(nIndex));
    }
    m_view.m_selFrames.Click(nIndex, kind);
    AfterEdit();
}

void CTimelineStrip::Send(UINT nID) {
    // Until SetCommandSink has supplied a target, commands are dropped silently.
    if (m_send)
        m_send(nID);
}

void CTimelineStrip::AfterEdit() {
    Sync();
    if (m_afterEdit)
        m_afterEdit();
}

void CTimelineStrip::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const int x = event->position().toPoint().x() + ScrollX();
    const int i = m_pModel->Layout().HitTest(x);
    // Stored even when negative: mouseMoveEvent then ignores a drag that began outside the cells.
    m_nPressCell = i;
    m_ptPress = event->position().toPoint();
    m_bDragging = false;
    m_bPendingPlain = false;
    if (i < 0)
        return;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool bPlain = !(mods & (Qt::ShiftModifier | Qt::ControlModifier));
    m_view.KeepFrameSelection();
    // With frames 2, 3 and 4 selected, a plain press on 3 keeps all three so that they can be
    // dragged together. If the button is released without a drag, the click is carried out then
    // and leaves just frame 3 selected.
    if (bPlain && m_view.m_selFrames.IsSelected(i) && m_view.m_selFrames.Count() > 1) {
        m_bPendingPlain = true;  // the press may start a drag of the whole selection
        return;
    }
    ClickCell(i, mods);
}

void CTimelineStrip::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton) || m_nPressCell < 0)
        return;
    const QPoint pt = event->position().toPoint();
    // The distance is tested only until the drag starts; after that, coming back near the press
    // point does not end it.
    if (!m_bDragging &&
        (pt - m_ptPress).manhattanLength() < QApplication::startDragDistance())
        return;
    m_bDragging = true;
    // Kept for AutoScroll, which needs the pointer's position on timer ticks that come without a
    // mouse event.
    m_nDragX = pt.x();
    m_nDropGap = m_pModel->Layout().DropGap(pt.x() + ScrollX());
    const bool bEdge = pt.x() < kAutoScrollZone || pt.x() > viewport()->width() - kAutoScrollZone;
    if (bEdge && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    else if (!bEdge)
        m_scrollTimer.stop();
    viewport()->update();
}

void CTimelineStrip::AutoScroll() {
    if (!m_bDragging) {
        m_scrollTimer.stop();
        return;
    }
    QScrollBar* bar = horizontalScrollBar();
    // Each tick moves a third of a cell's pitch but at least 4 pixels: a pitch of 90 gives 30.
    const int step = std::max(4, m_pModel->Layout().Pitch() / 3);
    if (m_nDragX < kAutoScrollZone)
        bar->setValue(bar->value() - step);
    else if (m_nDragX > viewport()->width() - kAutoScrollZone)
        bar->setValue(bar->value() + step);
    // The cells have moved under a resting pointer, so the gap below it must be found again.
    m_nDropGap = m_pModel->Layout().DropGap(m_nDragX + ScrollX());
    viewport()->update();
}

void CTimelineStrip::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    m_scrollTimer.stop();
    const bool bDragged = m_bDragging;
    // Cleared before the command goes out, so that scrolling it causes moves the pixels normally
    // and DropGap() reports -1 again.
    m_bDragging = false;
    if (bDragged) {
        // The target gap travels inside the command id: gap 3 is sent as ID_TIMELINE_MOVE_FIRST +
        // 3.
        Send(ID_TIMELINE_MOVE_FIRST + static_cast<UINT>(m_nDropGap));
        viewport()->update();
        AfterEdit();
    } else if (m_bPendingPlain && m_nPressCell >= 0) {
        ClickCell(m_nPressCell, Qt::NoModifier);
    }
    m_bPendingPlain = false;
    m_nPressCell = -1;
}

void CTimelineStrip::wheelEvent(QWheelEvent* event) {
    // The wheel scrolls the strip sideways, whichever way it turns.
    const QPoint d = event->angleDelta();
    const int delta = d.x() != 0 ? d.x() : d.y();
    QScrollBar* bar = horizontalScrollBar();
    // One usual wheel notch is 120 units and scrolls by one pitch. Multiplying before dividing
    // keeps part notches: 60 units at a pitch of 90 move 45 pixels.
    bar->setValue(bar->value() - delta * m_pModel->Layout().Pitch() / 120);
    event->accept();
}

std::unique_ptr<QMenu> CTimelineStrip::MakeContextMenu() {
    auto menu = std::make_unique<QMenu>(this);
    const auto add = [&](const char* text, UINT nID) {
        QAction* a = menu->addAction(QString::fromUtf8(text));
        a->setData(nID);
        // Setting a time needs the dialog first; the other entries are sent as they are. Sync
        // follows in both cases, even after a cancelled dialog.
        connect(a, &QAction::triggered, this, [this, nID] {
            if (nID == ID_FRAME_SET_TIME)
                OnSetTime();
            else
                Send(nID);
            Sync();
        });
    };
    add("Insert frame", ID_FRAME_INSERT);
    add("Duplicate", ID_FRAME_DUPLICATE);
    add("Delete", ID_FRAME_DELETE_SELECTED);
    add("Reverse", ID_FRAME_REVERSE);
    add("Set time...", ID_FRAME_SET_TIME);
    add("Always show as onion skin", ID_FRAME_ONION_FIXED);
    // A toggle: checked while every selected frame shows always.
    CCmdUI ui(ID_FRAME_ONION_FIXED);
    m_view.OnUpdateCommand(ID_FRAME_ONION_FIXED, ui);
    // Takes the action added last, so the onion skin entry must remain the final add call.
    QAction* pFixed = menu->actions().back();
    pFixed->setCheckable(true);
    pFixed->setChecked(ui.m_nCheck != 0);
    return menu;
}

void CTimelineStrip::contextMenuEvent(QContextMenuEvent* event) {
    const int i = m_pModel->Layout().HitTest(event->pos().x() + ScrollX());
    if (i < 0)
        return;
    m_view.KeepFrameSelection();
    // A cell outside the selection becomes the selection, as a left click would make it.
    if (!m_view.m_selFrames.IsSelected(i))
        ClickCell(i, Qt::NoModifier);
    std::unique_ptr<QMenu> menu = MakeContextMenu();
    // exec returns only once the menu is closed, so the menu outlives the choice made in it.
    menu->exec(event->globalPos());
}

void CTimelineStrip::OnSetTime() {
    const int t = m_doc.GetFrameTime(m_view.m_nCurFrame);
    // Frame times are stored in tens of milliseconds: 12 is offered as "120", and 0 stands for the
    // default time.
    const QString initial = t == 0 ? QStringLiteral("default") : QString::number(10 * t);
    for (;;) {
        const std::optional<QString> text = m_askTime(initial);
        if (!text)
            return;
        const int nTime = ParseFrameTimeMs(text->toUtf8().constData(), kMaxFrameTime);
        // A negative result means the text was rejected: the warning appears and the dialog opens
        // again with the initial text, until a valid time is given or the user cancels.
        if (nTime >= 0) {
            Send(ID_FRAME_SET_TIME_FIRST + static_cast<UINT>(nTime));
            AfterEdit();
            return;
        }
        QMessageBox::warning(this, QStringLiteral("Set time"),
                             QStringLiteral("Enter a time from 10 to %1 milliseconds, or \"default\".")
                                 .arg(10 * kMaxFrameTime));
    }
}

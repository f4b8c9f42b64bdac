#include "app/ButtonImages.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

const QColor kInk(32, 32, 32);
const QColor kPaper(255, 255, 255);
const QColor kAccent(38, 110, 200);
const QColor kWarm(210, 70, 50);
const QColor kGreen(60, 150, 70);
const QColor kShade(150, 150, 150);

void Page(QPainter& p, int x, int y, int w, int h) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 4, y);
    path.lineTo(x + w, y + 4);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(QPen(kInk, 1));
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(QPointF(x + w - 4, y), QPointF(x + w - 4, y + 4));
    p.drawLine(QPointF(x + w - 4, y + 4), QPointF(x + w, y + 4));
}

// A filmstrip frame: the picture unit of the animation commands.
void Frame(QPainter& p, int x, int y, int w, int h, const QColor& fill = kPaper) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(fill);
    p.drawRect(QRectF(x, y, w, h));
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, double head = 3.0) {
    p.setPen(QPen(c, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const QPointF d = to - from;
    const double len = std::max(1.0, std::hypot(d.x(), d.y()));
    const QPointF u(d.x() / len, d.y() / len);
    const QPointF n(-u.y(), u.x());
    QPolygonF tip;
    tip << to + u * 1.0 << to - u * head + n * head << to - u * head - n * head;
    p.setBrush(c);
    p.setPen(Qt::NoPen);
    p.drawPolygon(tip);
}

void Triangle(QPainter& p, double x, double cy, double size, bool right, const QColor& c) {
    QPolygonF t;
    if (right)
        t << QPointF(x, cy - size) << QPointF(x + size, cy) << QPointF(x, cy + size);
    else
        t << QPointF(x + size, cy - size) << QPointF(x, cy) << QPointF(x + size, cy + size);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(t);
}

void Bar(QPainter& p, double x, double cy, double h, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawRect(QRectF(x, cy - h, 2, 2 * h));
}

void Text(QPainter& p, const QRectF& r, const QString& s, int px, bool bold = true) {
    QFont f = p.font();
    f.setPixelSize(px);
    f.setBold(bold);
    p.setFont(f);
    p.setPen(kInk);
    p.drawText(r, Qt::AlignCenter, s);
}

void Draw(QPainter& p, UINT nID) {
    const QPen ink(kInk, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (nID) {
        case ID_FILE_NEW:
            Page(p, 4, 1, 12, 16);
            p.setPen(QPen(kAccent, 1.4));
            p.drawLine(QPointF(10, 8), QPointF(10, 14));
            p.drawLine(QPointF(7, 11), QPointF(13, 11));
            break;
        case ID_FILE_OPEN: {
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(230, 190, 90));
            p.drawRect(QRectF(1.5, 4.5, 15, 11));
            QPolygonF lid;
            lid << QPointF(4.5, 8.5) << QPointF(19.5, 8.5) << QPointF(16.5, 15.5)
                << QPointF(1.5, 15.5);
            p.setBrush(QColor(245, 215, 120));
            p.drawPolygon(lid);
            break;
        }
        case ID_FILE_SAVE:
            p.setPen(QPen(kInk, 1));
            p.setBrush(kAccent);
            p.drawRect(QRectF(2.5, 1.5, 15, 15));
            p.setBrush(kPaper);
            p.drawRect(QRectF(5.5, 1.5, 9, 6));
            p.setBrush(QColor(220, 220, 220));
            p.drawRect(QRectF(5.5, 10.5, 9, 6));
            break;
        case ID_FILE_EXPORT_GIF:
            Frame(p, 1.5, 2.5, 11, 9);
            Frame(p, 4.5, 5.5, 11, 9);
            Text(p, QRectF(4, 5, 12, 10), QStringLiteral("G"), 8);
            Arrow(p, QPointF(13, 15), QPointF(19, 15), kGreen, 2.5);
            break;
        case ID_EDIT_CUT:
            p.setPen(QPen(kInk, 1.3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QRectF(3, 11, 5, 5));
            p.drawEllipse(QRectF(12, 11, 5, 5));
            p.drawLine(QPointF(7, 11.5), QPointF(14, 1.5));
            p.drawLine(QPointF(13, 11.5), QPointF(6, 1.5));
            break;
        case ID_EDIT_COPY:
            Page(p, 2, 1, 10, 12);
            Page(p, 8, 5, 10, 12);
            break;
        case ID_EDIT_PASTE:
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(190, 140, 80));
            p.drawRect(QRectF(2.5, 3.5, 12, 13));
            p.setBrush(kShade);
            p.drawRect(QRectF(5.5, 1.5, 6, 3));
            Page(p, 9, 7, 9, 10);
            break;
        case ID_EDIT_UNDO:
        case ID_EDIT_REDO: {
            const bool undo = nID == ID_EDIT_UNDO;
            p.save();
            if (!undo) {
                p.translate(20, 0);
                p.scale(-1, 1);
            }
            QPainterPath arc;
            arc.moveTo(6, 7);
            arc.cubicTo(10, 3, 18, 5, 16, 12);
            arc.cubicTo(15, 15, 12, 16, 9, 16);
            p.setPen(QPen(kAccent, 1.8, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            p.drawPath(arc);
            QPolygonF tip;
            tip << QPointF(2, 6) << QPointF(9, 3) << QPointF(8, 10);
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawPolygon(tip);
            p.restore();
            break;
        }
        case ID_FRAME_PREVIOUS:
            Frame(p, 8.5, 3.5, 10, 11);
            Triangle(p, 1, 9, 5, false, kAccent);
            break;
        case ID_FRAME_NEXT:
            Frame(p, 1.5, 3.5, 10, 11);
            Triangle(p, 13, 9, 5, true, kAccent);
            break;
        case ID_VIEW_PREVIEW:
            Frame(p, 1.5, 2.5, 17, 13, QColor(235, 240, 250));
            Triangle(p, 7, 9, 4.5, true, kGreen);
            break;
        case ID_VIEW_PREVIEW_SEGMENT:
            Frame(p, 1.5, 2.5, 17, 13, QColor(235, 240, 250));
            Bar(p, 4, 9, 4, kInk);
            Triangle(p, 8, 9, 4, true, kGreen);
            Bar(p, 14, 9, 4, kInk);
            break;
        case ID_FRAME_INSERT:
            Frame(p, 2.5, 3.5, 11, 12);
            p.setPen(QPen(kGreen, 2));
            p.drawLine(QPointF(16, 2), QPointF(16, 10));
            p.drawLine(QPointF(12, 6), QPointF(20, 6));
            break;
        case ID_FRAME_DELETE:
            Frame(p, 2.5, 3.5, 11, 12);
            p.setPen(QPen(kWarm, 2, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(12, 3), QPointF(18, 9));
            p.drawLine(QPointF(18, 3), QPointF(12, 9));
            break;
        case ID_FRAME_CLEAR:
            Frame(p, 2.5, 3.5, 15, 12);
            p.save();
            p.translate(11, 10);
            p.rotate(-35);
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(240, 150, 170));
            p.drawRect(QRectF(-5, -2.5, 10, 5));
            p.setBrush(kPaper);
            p.drawRect(QRectF(-5, -2.5, 4, 5));
            p.restore();
            break;
        case ID_OVERLAY_PREV:
            Frame(p, 1.5, 1.5, 11, 10, QColor(154, 154, 205));
            Frame(p, 6.5, 6.5, 11, 10);
            break;
        case ID_OVERLAY_NEXT:
            Frame(p, 7.5, 1.5, 11, 10, QColor(205, 154, 154));
            Frame(p, 1.5, 6.5, 11, 10);
            break;
        case ID_TOOL_SELECTION:
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(2.5, 2.5, 15, 13));
            break;
        case ID_TOOL_PEN: {
            p.save();
            p.translate(10, 9);
            p.rotate(45);
            p.setPen(QPen(kInk, 1));
            p.setBrush(QColor(240, 200, 80));
            p.drawRect(QRectF(-2.5, -8, 5, 11));
            QPolygonF nib;
            nib << QPointF(-2.5, 3) << QPointF(2.5, 3) << QPointF(0, 8);
            p.setBrush(QColor(230, 200, 160));
            p.drawPolygon(nib);
            p.restore();
            break;
        }
        case ID_TOOL_FILL: {
            p.save();
            p.translate(8, 9);
            p.rotate(-30);
            p.setPen(QPen(kInk, 1));
            p.setBrush(kPaper);
            p.drawRect(QRectF(-5, -4, 10, 10));
            p.restore();
            QPainterPath drop;
            drop.moveTo(16, 8);
            drop.cubicTo(19, 13, 19, 16, 16, 16);
            drop.cubicTo(13, 16, 13, 13, 16, 8);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawPath(drop);
            break;
        }
        case ID_TOOL_LINE:
            p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(3, 15), QPointF(17, 3));
            break;
        case ID_TOOL_POLYLINE: {
            QPolygonF pl;
            pl << QPointF(2, 15) << QPointF(7, 4) << QPointF(12, 12) << QPointF(18, 3);
            p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(pl);
            break;
        }
        case ID_TOOL_PARALLEL:
            p.setPen(QPen(kInk, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(2, 11), QPointF(11, 2));
            p.drawLine(QPointF(5, 15), QPointF(15, 5));
            p.drawLine(QPointF(9, 17), QPointF(18, 8));
            break;
        case ID_TOOL_RECTANGLE:
        case ID_TOOL_FILLED_RECTANGLE:
            p.setPen(QPen(kInk, 1.5));
            p.setBrush(nID == ID_TOOL_FILLED_RECTANGLE ? QBrush(kShade) : QBrush(Qt::NoBrush));
            p.drawRect(QRectF(2.5, 3.5, 15, 11));
            break;
        case ID_TOOL_ELLIPSE:
        case ID_TOOL_FILLED_ELLIPSE:
            p.setPen(QPen(kInk, 1.5));
            p.setBrush(nID == ID_TOOL_FILLED_ELLIPSE ? QBrush(kShade) : QBrush(Qt::NoBrush));
            p.drawEllipse(QRectF(2, 3, 16, 12));
            break;
        case ID_TOOL_TEXT:
            Text(p, QRectF(0, 0, 20, 18), QStringLiteral("A"), 15);
            break;
        case ID_SWAP_COLORS:
            p.setPen(QPen(kInk, 1));
            p.setBrush(kPaper);
            p.drawRect(QRectF(7.5, 6.5, 9, 9));
            p.setBrush(kInk);
            p.drawRect(QRectF(2.5, 1.5, 9, 9));
            p.setPen(QPen(kAccent, 1.2));
            p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(12, 0, 7, 8), 0, 90 * 16);
            break;
        case ID_EDIT_MASK:
            Frame(p, 1.5, 1.5, 17, 15);
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawEllipse(QRectF(5, 4, 10, 10));
            p.setBrush(kPaper);
            p.drawEllipse(QRectF(8, 7, 4, 4));
            break;
        case ID_SEL_FREE_SCALE:
        case ID_SEL_PROPORTIONAL_SCALE:
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1.5, 1.5, 10, 9));
            p.setPen(QPen(kInk, 1));
            p.drawRect(QRectF(1.5, 1.5, 17, 15));
            if (nID == ID_SEL_FREE_SCALE)
                Arrow(p, QPointF(10, 9), QPointF(17, 13), kAccent, 2.5);
            else
                Arrow(p, QPointF(10, 9), QPointF(16, 15), kAccent, 2.5);
            break;
        case ID_SEL_ROTATE: {
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            p.setBrush(Qt::NoBrush);
            p.save();
            p.translate(10, 9);
            p.rotate(20);
            p.drawRect(QRectF(-5, -4, 10, 8));
            p.restore();
            p.setPen(QPen(kAccent, 1.5, Qt::SolidLine, Qt::RoundCap));
            p.drawArc(QRectF(1.5, 1.5, 17, 15), 30 * 16, 240 * 16);
            QPolygonF tip;
            tip << QPointF(17, 2) << QPointF(18.5, 8) << QPointF(13, 6);
            p.setPen(Qt::NoPen);
            p.setBrush(kAccent);
            p.drawPolygon(tip);
            break;
        }
        case ID_SEL_SCALE_TO_FIT:
            p.setPen(QPen(kInk, 1));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(1.5, 1.5, 17, 15));
            p.setPen(QPen(kInk, 1, Qt::DashLine));
            p.drawRect(QRectF(6.5, 5.5, 7, 7));
            Arrow(p, QPointF(6, 9), QPointF(2.5, 9), kAccent, 2);
            Arrow(p, QPointF(14, 9), QPointF(17.5, 9), kAccent, 2);
            break;
        case ID_SEL_MIRROR_HORZ: {
            p.setPen(QPen(kShade, 1, Qt::DashLine));
            p.drawLine(QPointF(10, 1), QPointF(10, 17));
            QPolygonF l, r;
            l << QPointF(8, 3) << QPointF(8, 15) << QPointF(2, 15);
            r << QPointF(12, 3) << QPointF(12, 15) << QPointF(18, 15);
            p.setPen(QPen(kInk, 1));
            p.setBrush(kInk);
            p.drawPolygon(l);
            p.setBrush(kPaper);
            p.drawPolygon(r);
            break;
        }
        case ID_SEL_MIRROR_VERT: {
            p.setPen(QPen(kShade, 1, Qt::DashLine));
            p.drawLine(QPointF(1, 9), QPointF(19, 9));
            QPolygonF t, b;
            t << QPointF(3, 7) << QPointF(17, 7) << QPointF(17, 1.5);
            b << QPointF(3, 11) << QPointF(17, 11) << QPointF(17, 16.5);
            p.setPen(QPen(kInk, 1));
            p.setBrush(kInk);
            p.drawPolygon(t);
            p.setBrush(kPaper);
            p.drawPolygon(b);
            break;
        }
        case ID_SEL_NEGATIVE:
            p.setPen(QPen(kInk, 1));
            p.setBrush(kPaper);
            p.drawEllipse(QRectF(2, 1, 16, 16));
            p.setPen(Qt::NoPen);
            p.setBrush(kInk);
            p.drawPie(QRectF(2, 1, 16, 16), 90 * 16, 180 * 16);
            break;
        case ID_NAV_FIRST:
            Bar(p, 3, 9, 5, kInk);
            Triangle(p, 5, 9, 5, false, kAccent);
            Triangle(p, 11, 9, 5, false, kAccent);
            break;
        case ID_NAV_BACK_TEN:
            Triangle(p, 1, 9, 4, false, kAccent);
            Triangle(p, 5.5, 9, 4, false, kAccent);
            Text(p, QRectF(10, 2, 10, 14), QStringLiteral("10"), 8, false);
            break;
        case ID_NAV_BACK_ONE:
            Triangle(p, 6, 9, 5, false, kAccent);
            break;
        case ID_NAV_FORWARD_ONE:
            Triangle(p, 9, 9, 5, true, kAccent);
            break;
        case ID_NAV_FORWARD_TEN:
            Text(p, QRectF(0, 2, 10, 14), QStringLiteral("10"), 8, false);
            Triangle(p, 10.5, 9, 4, true, kAccent);
            Triangle(p, 15, 9, 4, true, kAccent);
            break;
        case ID_NAV_LAST:
            Triangle(p, 4, 9, 5, true, kAccent);
            Triangle(p, 10, 9, 5, true, kAccent);
            Bar(p, 15, 9, 5, kInk);
            break;
        default:
            p.setPen(ink);
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(3.5, 3.5, 13, 11));
            break;
    }
}

}  // namespace

QPixmap ButtonImage(UINT nID) {
    QPixmap pm(kButtonWidth, kButtonHeight);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, true);
    Draw(p, nID);
    return pm;
}

QIcon ButtonIcon(UINT nID) {
    return QIcon(ButtonImage(nID));
}

QPixmap AppIconImage(int nSize) {
    const int stored = nSize <= 16 ? 16 : nSize <= 32 ? 32 : nSize <= 48 ? 48 : 256;
    QPixmap pm(QStringLiteral(":/kalvetto/kalvetto-%1.png").arg(stored));
    if (pm.isNull() || pm.width() == nSize)
        return pm;
    return pm.scaled(nSize, nSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon AppIcon() {
    QIcon icon;
    for (int n : {16, 32, 48, 256})
        icon.addPixmap(AppIconImage(n));
    return icon;
}

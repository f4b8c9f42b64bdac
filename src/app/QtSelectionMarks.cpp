/*
 * Asks the canvas to repaint when the marks change, and paints them in a single colour, the fills
 * first and the lines over them.
 */
#include "app/QtSelectionMarks.h"

#include <QColor>
#include <QPainter>

#include "app/CanvasWidget.h"

void CQtSelectionMarks::InvalidateSelectionMarks() {
    if (m_pCanvas != nullptr)
        m_pCanvas->RepaintShown();
}

void PaintSelectionMarks(QPainter& painter, const CSelectionMarks& marks) {
    if (marks.IsEmpty())
        return;
    const QColor colour(GetRValue(marks.crColor), GetGValue(marks.crColor),
                        GetBValue(marks.crColor));
    // Keeps the changed pen and render hint from reaching the caller's later painting.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const CRect& rc : marks.fills) {
        // The right and bottom edges are exclusive: left 2 and right 5 fill columns 2 to 4.
        if (!rc.IsRectEmpty())
            painter.fillRect(QRect(rc.left, rc.top, rc.Width(), rc.Height()), colour);
    }
    painter.setPen(QPen(colour, 0));  // cosmetic: one pixel wide whatever the transform
    for (const auto& [a, b] : marks.lines)
        painter.drawLine(a.x, a.y, b.x, b.y);
    painter.restore();
}

#pragma once
// Input for the Qt benchmarks (bench/shell_*.cpp): a mouse event delivered to a widget as the
// window system would, and the event loop run until what it caused has been painted.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

inline void SettleEvents() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

inline void SendMouse(QWidget* pTarget, QEvent::Type type, QPoint p, Qt::MouseButton button,
                      Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(pTarget->mapToGlobal(p)), button, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(pTarget, &e);
}

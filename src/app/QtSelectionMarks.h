// The canvas's side of the selection marks: it repaints them without recomposing the picture
// and paints them over the image.
#pragma once

#include "tools/SelectionMarks.h"

class QPainter;
class QWidget;

class CQtSelectionMarks : public ISelectionMarksPort {
  public:
    // pSurface is the widget that shows the canvas (its viewport).
    explicit CQtSelectionMarks(QWidget* pSurface) : m_pSurface(pSurface) {}
    void InvalidateSelectionMarks() override;

  private:
    QWidget* m_pSurface;
};

// Paints the marks in the painter's coordinates (logical canvas pixels).
void PaintSelectionMarks(QPainter& painter, const CSelectionMarks& marks);

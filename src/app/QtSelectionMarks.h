// The canvas's side of the selection marks: it repaints them without recomposing the picture
// and paints them over the image.
#pragma once

#include "view/ports/SelectionMarksPort.h"

class CCanvasWidget;
class QPainter;

class CQtSelectionMarks : public ISelectionMarksPort {
  public:
    explicit CQtSelectionMarks(CCanvasWidget* pCanvas) : m_pCanvas(pCanvas) {}
    void InvalidateSelectionMarks() override;

  private:
    CCanvasWidget* m_pCanvas;
};

// Paints the marks in the painter's coordinates (logical canvas pixels).
void PaintSelectionMarks(QPainter& painter, const CSelectionMarks& marks);

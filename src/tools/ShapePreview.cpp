// The rubber-band previews of the shape tools, drawn into the compose image over the copy of the
// frame at every composition. Line previews are solid whatever the tone; filled previews show
// the tone tile in the drag colour and its complement.

#include "raster/CDC.h"
#include "tools/Tones.h"
#include "view/KalvettoView.h"

void CKalvettoView::DrawShapePreview(CDC& dc) {
    if (m_nPreviewWidth < 1)
        return;
    CPen pen(PS_SOLID, m_nPreviewWidth, m_crPreview);
    switch (m_nTool) {
        case TOOL_LINE:
        case TOOL_POLYLINE:
        case TOOL_PARALLEL: {
            CPen* pOldPen = dc.SelectObject(&pen);
            dc.MoveTo(m_ptStart);
            dc.LineTo(m_ptEnd);
            if (m_nPreviewWidth == 1)
                dc.LineTo(m_ptEnd.x - 1, m_ptEnd.y);
            dc.SelectObject(pOldPen);
            break;
        }
        case TOOL_RECTANGLE:
        case TOOL_FILLED_RECTANGLE:
        case TOOL_ELLIPSE:
        case TOOL_FILLED_ELLIPSE: {
            const bool bFilled = m_nTool == TOOL_FILLED_RECTANGLE || m_nTool == TOOL_FILLED_ELLIPSE;
            CBrush brush;
            const CSaveDC saved(dc);
            dc.SelectObject(&pen);
            if (bFilled && m_pbmTone && brush.CreatePatternBrush(m_pbmTone.get())) {
                dc.SelectObject(&brush);
                dc.SetTextColor(m_crPreview);
                dc.SetBkColor(ComplementColor(m_crPreview));
            } else {
                dc.SelectStockObject(NULL_BRUSH);
            }
            const bool bShift = m_pWnd->IsShiftDown();
            if (m_nTool == TOOL_RECTANGLE || m_nTool == TOOL_FILLED_RECTANGLE) {
                if (bShift)
                    ConstrainSquare(m_ptStart.x, m_ptStart.y, m_ptEnd.x, m_ptEnd.y, &m_ptStart,
                                    &m_ptEnd);
                const CRect r = NormalRect(m_ptStart, m_ptEnd);
                dc.Rectangle(&r);
            } else {
                const CRect box = EllipseBox(m_ptStart, m_ptEnd);
                if (bShift)
                    ConstrainSquare(box.left, box.top, box.right, box.bottom, &m_ptStart, &m_ptEnd);
                dc.Ellipse(&box);
            }
            break;
        }
        default:
            break;
    }
}

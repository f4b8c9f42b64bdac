// Drags of the floating picture in the rotate and fit modes: only the outline moves while the
// button is down; the release renders the picture into the quadrilateral once.

#include "tools/SelectionGeometry.h"
#include "tools/TransformGeometry.h"
#include "view/KalvettoView.h"

// Works in steps: m_ptStart holds the previous pointer position, and both modes move it on to p
// after reading it, or the next move would apply the same distance again.
void CKalvettoView::TransformMouseMove(CPoint point) {
    const CPoint p = WindowToFrame(point, Clamp::No);
    if (m_nSelMode == SEL_MODE_ROTATE) {
        m_ptEnd = p - m_ptStart;
        if (m_nSelGrab == SEL_GRAB_INSIDE) {
            m_ptSelCenter = m_ptSelCenter + (p - m_ptStart);
        } else if (m_nSelGrab == SEL_GRAB_TOP_LEFT || m_nSelGrab == SEL_GRAB_TOP_RIGHT ||
                   m_nSelGrab == SEL_GRAB_BOTTOM_LEFT || m_nSelGrab == SEL_GRAB_BOTTOM_RIGHT) {
            m_fSelAngle = RotateSelAngle(m_fSelAngle, m_ptStart, p, m_ptSelCenter);
        }
        m_ptStart = p;
        // Built from the source rectangle on each move, not from the last corners, so the
        // truncation to whole pixels does not add up over a long drag.
        m_ptCorner = RotatedSelCorners(m_rcSelSource, m_ptSourceCenter, m_ptSelCenter, m_fSelAngle);
    } else {
        const CPoint d = p - m_ptStart;
        m_ptEnd = d;
        m_ptStart = p;
        switch (m_nSelGrab) {
            case SEL_GRAB_INSIDE:
                for (CPoint& c : m_ptCorner)
                    c = c + d;
                break;
            // A grabbed corner goes to the pointer itself rather than moving by d; the other three
            // stay, so the outline need not remain a rectangle.
            case SEL_GRAB_TOP_LEFT:
                m_ptCorner[0] = p;
                break;
            case SEL_GRAB_TOP_RIGHT:
                m_ptCorner[1] = p;
                break;
            case SEL_GRAB_BOTTOM_RIGHT:
                m_ptCorner[2] = p;
                break;
            case SEL_GRAB_BOTTOM_LEFT:
                m_ptCorner[3] = p;
                break;
            default:
                break;
        }
    }
    InvalidateSelectionMarks();
}

void CKalvettoView::TransformButtonUp() {
    // Set before ComposeImage, so that the composition already sees the drag as finished.
    m_nSelGrab = SEL_GRAB_RENDER;
    ComposeImage();
    PresentImage();
    InvalidateSelectionMarks();
}

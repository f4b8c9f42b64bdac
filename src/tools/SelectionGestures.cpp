// The selection tool's gestures: a press grabs a handle or the inside of the floating picture,
// or commits it and starts a rubber band; the band's release lifts its rectangle out of the
// frame; drags move and scale the floating picture (free and proportional modes) or turn and
// distort its quadrilateral (rotate and fit modes, TransformTool.cpp).

#include "document/KalvettoDoc.h"
#include "tools/SelectionGeometry.h"
#include "tools/TransformGeometry.h"
#include "view/KalvettoView.h"
#include "view/ports/SelectionMarksPort.h"

namespace {

CRect NormalizedRect(CPoint a, CPoint b) {
    CRect rc(a.x, a.y, b.x, b.y);
    rc.NormalizeRect();
    return rc;
}

}  // namespace

int CKalvettoView::HitTestSelRect(const CRect& rc, int h, CPoint pt) const {
    return ::HitTestSelRect(rc, h, pt, m_nSelMode);
}

int CKalvettoView::HitTestSelQuad(const std::array<CPoint, 4>& corners, int h, CPoint pt) const {
    return ::HitTestSelQuad(corners, h, pt);
}

void CKalvettoView::SelectionButtonDown(CPoint point, UINT /*nButton*/) {
    const CPoint q = WindowToFrame(point, Clamp::No);
    m_bSelBand = false;
    m_bSelDrag = false;
    if (IsTransformMode(m_nSelMode)) {
        m_nSelGrab = HitTestSelQuad(m_ptCorner, 2, q);
        if (m_nSelGrab != SEL_GRAB_NONE)
            m_ptStart = m_ptEnd = WindowToFrame(point, Clamp::Yes);
    } else {
        m_nSelGrab = HitTestSelRect(m_rcSelDest, 2, q);
        if (m_nSelGrab != SEL_GRAB_NONE)
            m_ptStart = WindowToFrame(point, Clamp::Yes);
    }
    if (m_nSelGrab == SEL_GRAB_NONE) {
        m_nTool = TOOL_SELECTION;
        CommitSelection();
        m_ptStart = m_ptEnd = q;
        m_rcSelDest.SetRectEmpty();
        m_rcSelSource = NormalizedRect(m_ptStart, m_ptEnd);
    }
    // The frame of the picture leaves the window while it is dragged in the scale modes; in the
    // transform modes the outline follows the drag.
    m_bSelBand = m_nTool == TOOL_SELECTION;
    m_bSelDrag = m_nTool == TOOL_FLOATING;
    InvalidateSelectionMarks();
}

void CKalvettoView::SelectionMouseMove(CPoint point, UINT /*nButton*/) {
    if (m_nTool == TOOL_SELECTION) {
        // The band lives only in the marks: the picture is not recomposed.
        m_ptEnd = WindowToFrame(point, Clamp::No);
        InvalidateSelectionMarks();
        return;
    }
    if (m_nTool != TOOL_FLOATING)
        return;
    if (IsTransformMode(m_nSelMode)) {
        TransformMouseMove(point);
        return;
    }
    const CPoint p = WindowToFrame(point, Clamp::No);
    const CPoint d = p - m_ptStart;
    m_ptEnd = d;
    const CRect rcOld = m_rcSelDest;
    DragSelRect(m_rcSelDest, m_rcSelSource, m_nSelGrab, d, m_nSelMode);
    CRect rcChanged;
    rcChanged.UnionRect(rcOld, m_rcSelDest);
    m_ptStart = p;
    rcChanged.InflateRect(1, 1);
    ComposeImage(rcChanged);
    PresentImage(nullptr, rcChanged);
}

void CKalvettoView::SelectionButtonUp(UINT /*nButton*/) {
    if (m_nTool == TOOL_SELECTION) {
        m_bSelBand = false;
        // The dispatch has advanced the position; the lift stores the frame before it in the
        // slot of the position it started from.
        TakeBackHistoryAdvance();
        TakeSnapshot(HISTORY_PICTURE);
        EstablishSelection(NormalizedRect(m_ptStart, m_ptEnd));
        if (!m_rcSelSource.IsRectEmpty())
            LiftSelection(m_rcSelSource);
        if (m_rcSelSource.IsRectEmpty() || !m_pbmSelection) {
            m_rcSelSource.SetRectEmpty();
            m_rcSelDest.SetRectEmpty();
            InvalidateSelectionMarks();
            return;
        }
        if (CDC* pFrameDC = DrawingDC()) {
            const CSaveDC saved(*pFrameDC);
            pFrameDC->SelectStockObject(WHITE_PEN);
            pFrameDC->SelectStockObject(WHITE_BRUSH);
            pFrameDC->Rectangle(&m_rcSelSource);
        }
        m_nTool = TOOL_FLOATING;
        m_bSelStepRecorded = false;
        // The window goes on showing the lifted pixels where they were, which is what the
        // floating picture shows: nothing is recomposed.
        InvalidateSelectionMarks();
        return;
    }
    if (m_nTool != TOOL_FLOATING)
        return;
    m_bSelDrag = false;
    // All the drags of one floating picture make one step, from the picture before it floated:
    // the first drag after a lift records it, later drags (and those after a paste, which has
    // recorded it) take the dispatch's advance back. A picture that a command placed or took
    // away during the drag (mirror, negative, cut) leaves nothing to record.
    if (m_bSelStepRecorded || m_rcSelSource.IsRectEmpty()) {
        TakeBackHistoryAdvance();
    } else {
        m_bSelStepRecorded = true;
    }
    if (IsTransformMode(m_nSelMode)) {
        TransformButtonUp();
    } else {
        InvalidateSelectionMarks();
    }
}

void CKalvettoView::InvalidateSelectionMarks() {
    if (m_pSelMarks != nullptr)
        m_pSelMarks->InvalidateSelectionMarks();
}

CSelectionMarks CKalvettoView::GetSelectionMarks() const {
    CSelectionMarks marks;
    const bool bCaptured = m_pWnd->GetCapture();
    auto handle = [&](CPoint w) { marks.fills.emplace_back(w.x - 2, w.y - 2, w.x + 2, w.y + 2); };
    auto frame = [&](const CRect& rcFrame) {
        const CRect w = FrameToWindow(rcFrame);
        // The outline covers columns L … R' − 1 and rows T … B − 1, as a 1-pixel rectangle.
        marks.fills.emplace_back(w.left, w.top, w.right, w.top + 1);
        marks.fills.emplace_back(w.left, w.bottom - 1, w.right, w.bottom);
        marks.fills.emplace_back(w.left, w.top, w.left + 1, w.bottom);
        marks.fills.emplace_back(w.right - 1, w.top, w.right, w.bottom);
        const int cx = (w.left + w.right) / 2;
        const int cy = (w.top + w.bottom) / 2;
        const bool bScale = !IsTransformMode(m_nSelMode);
        if (bScale) {
            handle(CPoint(cx, w.top));
            handle(CPoint(cx, w.bottom));
        }
        if (m_nSelMode != SEL_MODE_PROPORTIONAL) {
            handle(CPoint(w.left, w.top));
            handle(CPoint(w.right, w.top));
            handle(CPoint(w.right, w.bottom));
            handle(CPoint(w.left, w.bottom));
        }
        if (bScale) {
            handle(CPoint(w.left, cy));
            handle(CPoint(w.right, cy));
        }
    };
    if (m_nTool == TOOL_SELECTION) {
        if (m_bSelBand && bCaptured)
            frame(NormalizedRect(m_ptStart, m_ptEnd));
    } else if (m_nTool == TOOL_FLOATING && !m_rcSelSource.IsRectEmpty()) {
        if (IsTransformMode(m_nSelMode)) {
            CPoint w[4];
            for (int k = 0; k < 4; ++k)
                w[k] = FrameToWindow(m_ptCorner[k]);
            for (int k = 0; k < 4; ++k)
                marks.lines.emplace_back(w[k], w[(k + 1) % 4]);
            for (const CPoint& c : w)
                handle(c);
        } else if (!(m_bSelDrag && bCaptured)) {
            frame(m_rcSelDest);
        }
    }
    return marks;
}

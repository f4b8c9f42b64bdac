// The floating picture: its bitmap, the lift out of the frame, and its drawing into the frame
// (commit) or into the compose image (preview), scaled into its rectangle or mapped onto the
// quadrilateral of the rotate and fit modes.

#include "document/KalvettoDoc.h"
#include "tools/QuadRender.h"
#include "tools/SelectionGeometry.h"
#include "tools/TransformGeometry.h"
#include "view/KalvettoView.h"
#include "view/ports/SelectionMarksPort.h"

void CKalvettoView::SetSelectionPorts(IClipboardPort* pClipboard, IPictureFilePort* pPictureFile,
                                      IFontPort* pFontPort, IGlyphSource* pGlyphs,
                                      ISelectionMarksPort* pMarks) {
    m_pClipboard = pClipboard;
    m_pPictureFile = pPictureFile;
    m_pFontPort = pFontPort;
    m_pGlyphs = pGlyphs;
    m_pSelMarks = pMarks;
}

void CKalvettoView::SetSelectionPicture(std::unique_ptr<CBitmap> pbmPicture) {
    // The surface goes back to its saved state first, so that it never holds a picture that
    // is being replaced.
    m_dcSelection.RestoreDC(-1);
    m_pbmSelection = std::move(pbmPicture);
    m_dcSelection.SaveDC();
    if (m_pbmSelection)
        m_dcSelection.SelectObject(m_pbmSelection.get());
}

void CKalvettoView::EstablishSelection(const CRect& rcSource) {
    m_rcSelSource = rcSource;
    m_rcSelDest = rcSource;
    m_ptCorner = RectCorners(rcSource);
    m_ptSourceCenter = rcSource.CenterPoint();
    m_ptSelCenter = m_ptSourceCenter;
    m_fSelAngle = 0.0f;
}

void CKalvettoView::KeepLiftStep() {
    if (m_nTool != TOOL_FLOATING || m_bSelStepRecorded || m_rcSelSource.IsRectEmpty())
        return;
    AdvanceHistoryPos();
    EndHistoryGesture();
    m_bSelStepRecorded = true;
}

void CKalvettoView::FloatPicture(std::unique_ptr<CBitmap> pbmPicture, FloatingNow now) {
    KeepLiftStep();
    if (now == FloatingNow::Drop) {
        m_rcSelSource.SetRectEmpty();
        m_rcSelDest.SetRectEmpty();
    }
    RecordHistoryStep(HISTORY_PICTURE);
    if (now == FloatingNow::Place && m_nTool == TOOL_FLOATING) {
        if (CDC* pFrameDC = DrawingDC())
            RenderFloatingSelection(*pFrameDC, true);
    }
    const CRect rcPicture =
        pbmPicture ? CRect(0, 0, pbmPicture->GetWidth(), pbmPicture->GetHeight()) : CRect();
    SetSelectionPicture(std::move(pbmPicture));
    if (m_pbmSelection) {
        // Established as a lifted picture is, so that the rotate and fit modes start from the
        // picture's own rectangle.
        EstablishSelection(rcPicture);
    } else {
        m_rcSelSource.SetRectEmpty();
        m_rcSelDest.SetRectEmpty();
    }
    m_nTool = TOOL_FLOATING;
    m_ptEnd = CPoint(0, 0);
    m_nSelGrab = SEL_GRAB_RENDER;
    m_bSelStepRecorded = true;
    ComposeImage();
    PresentImage();
    InvalidateSelectionMarks();
    ScrollFloatingPictureIntoView();
}

void CKalvettoView::LiftSelection(const CRect& rc) {
    auto pbm = std::make_unique<CBitmap>();
    if (!pbm->CreateBitmap(rc.Width(), rc.Height(), 1, 1, nullptr)) {
        SetSelectionPicture(nullptr);
        return;
    }
    SetSelectionPicture(std::move(pbm));
    // What lies outside the frame is lifted as white, so that a rectangle dragged past the
    // frame's edge carries no invented pixels.
    m_dcSelection.FillSolidRect(0, 0, rc.Width(), rc.Height(), RGB(255, 255, 255));
    CRect rcIn;
    if (rcIn.IntersectRect(rc, FrameRect())) {
        m_dcSelection.BitBlt(rcIn.left - rc.left, rcIn.top - rc.top, rcIn.Width(), rcIn.Height(),
                             DrawingDC(), rcIn.left, rcIn.top, SRCCOPY);
    }
}

void CKalvettoView::CommitSelection() {
    if (CDC* pFrameDC = DrawingDC())
        RenderFloatingSelection(*pFrameDC, true);
    m_rcSelSource.SetRectEmpty();
    m_rcSelDest.SetRectEmpty();
    m_bSelStepRecorded = false;
    ComposeImage();
    PresentImage();
    InvalidateSelectionMarks();
}

void CKalvettoView::CommitForOutput() {
    if (m_nTool == TOOL_FLOATING)
        CommitSelection();
}

void CKalvettoView::DrawFloatingSelection(CDC& dcTarget) {
    RenderFloatingSelection(dcTarget, &dcTarget != &m_dcCompose);
}

void CKalvettoView::RenderFloatingSelection(CDC& dcTarget, bool bCommit) {
    if (m_rcSelSource.IsRectEmpty())
        return;
    if (m_nSelMode == SEL_MODE_ROTATE || m_nSelMode == SEL_MODE_FIT) {
        // The preview shows the transformed picture only once a transform drag has ended; until
        // then the composition shows the frame as lifted.
        if (!bCommit) {
            if (m_nSelGrab != SEL_GRAB_RENDER || !m_pbmSelection)
                return;
        }
        if (m_pbmSelection) {
            const int w = m_rcSelSource.Width();
            const int h = m_rcSelSource.Height();
            if (m_pbmSelection->GetWidth() < w || m_pbmSelection->GetHeight() < h)
                return;
            RenderPictureOnQuad(dcTarget, *m_pbmSelection, w, h, m_ptCorner);
            return;
        }
    }
    CRect rcClipped;
    CRect rcFrom;
    if (!ScaledSelectionRects(m_rcSelSource, m_rcSelDest, m_sizeFrame, rcClipped, rcFrom))
        return;
    dcTarget.StretchBlt(rcClipped.left, rcClipped.top, rcClipped.Width(), rcClipped.Height(),
                        &m_dcSelection, rcFrom.left, rcFrom.top, rcFrom.Width(), rcFrom.Height(),
                        SRCCOPY);
}

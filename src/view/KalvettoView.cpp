#include "view/KalvettoView.h"

#include <algorithm>

#include "document/KalvettoDoc.h"
#include "view/ports/PlaybackTicksPort.h"
#include "view/preview/PreviewSequence.h"

CKalvettoView::CKalvettoView(CKalvettoDoc& doc, IWindowPort& wnd, IFrameWindowPort& frameWnd,
                             IPromptsPort& prompts)
    : m_pDoc(&doc), m_pWnd(&wnd), m_pFrameWnd(&frameWnd), m_pPrompts(&prompts) {
    // The surfaces live as long as the view; their first state is kept so that the destructor
    // (and every change of images) can return them to it, selecting nothing.
    for (CDC* pDC : {&m_dcWork, &m_dcOverlay, &m_dcCompose, &m_dcHistory, &m_dcSelection}) {
        pDC->CreateCompatibleDC(nullptr);
        pDC->SaveDC();
    }
}

CKalvettoView::~CKalvettoView() {
    if (IsPlayingInCanvas())
        m_pPlayTicks->StopTicks();
    for (CDC* pDC : {&m_dcWork, &m_dcOverlay, &m_dcCompose, &m_dcHistory, &m_dcSelection}) {
        pDC->RestoreDC(-1);
    }
}

std::size_t CKalvettoView::CanvasBytes(CSize sizeFrame) {
    if (sizeFrame.cx <= 0 || sizeFrame.cy <= 0)
        return 0;
    return std::size_t{4} * 4 * static_cast<std::size_t>(sizeFrame.cx) *
           static_cast<std::size_t>(sizeFrame.cy);
}

bool CKalvettoView::IsPictureSettled() const {
    return !m_pWnd->GetCapture() && m_nTool != TOOL_FLOATING;
}

void CKalvettoView::OnInitialUpdate() {
    CKalvettoDoc* pDoc = GetDocument();
    // Another animation: whatever played stops.
    if (IsPlayingInCanvas()) {
        m_pPlayTicks->StopTicks();
        m_pPlaying.reset();
    }
    m_sizeFrame = pDoc->GetFrameSize();

    m_nZoom = 2;
    m_dOverlayStrength = 0.2;
    m_crPrimary = RGB(0, 0, 0);
    m_crSecondary = RGB(255, 255, 255);
    m_nPenWidth = 1;
    m_nEraserSize = 10;
    m_bPolylineActive = false;
    m_nSelMode = 0;
    m_dParallelOffset = 0.0;
    m_dParallelSlope = 0.0;
    m_nMarginY = 20;
    // Taken from the screen's height and the frame's height, as the canvas has always done; a
    // frame taller than the screen gets no margin rather than a negative one, which would put
    // the left of the picture outside the scrollable area.
    m_nMarginX = std::max(0, (m_pWnd->GetScreenSize().cy - m_sizeFrame.cy) / 2);

    m_nCurFrame = 0;
    m_nTool = TOOL_PEN;
    DisableUndoRedo();
    m_bOverlayPrev = true;
    m_bEditBackdrop = false;
    m_bOverlayNext = true;
    m_onionFixed.clear();  // the marks belong to the frames of the animation that goes
    m_rcSelDest.SetRectEmpty();
    m_rcSelSource.SetRectEmpty();

    m_pFrameWnd->SetPenWidth(m_nPenWidth);
    m_pFrameWnd->SetEraserSize(m_nEraserSize);
    m_pFrameWnd->SetDuration(pDoc->GetFrameTime(m_nCurFrame));
    m_pFrameWnd->SetZoomFactor(m_nZoom);
    m_pFrameWnd->SetSegment(1, 1);
    m_pFrameWnd->SetSegmentRange(pDoc->GetFrameCount());

    m_ptCorner.fill(CPoint(0, 0));

    AllocateImages();

    m_pWnd->SetScrollSizes(CSize(m_nZoom * m_sizeFrame.cx + 2 * m_nMarginX,
                                 m_nZoom * m_sizeFrame.cy + 2 * m_nMarginY));

    RenderOverlays();

    m_nTone = 0;
    BuildToneTile();
}

void CKalvettoView::AllocateImages() {
    // Back to the saved states first: nothing stays selected while its image is replaced.
    for (CDC* pDC : {&m_dcWork, &m_dcOverlay, &m_dcCompose, &m_dcHistory}) {
        pDC->RestoreDC(-1);
        pDC->SaveDC();
    }
    m_pbmWork.reset();
    m_pbmOverlay.reset();
    m_pbmOverBlack.reset();
    m_pbmCompose.reset();
    for (auto& pSlot : m_pbmHistory)
        pSlot.reset();

    const int cx = m_sizeFrame.cx;
    const int cy = m_sizeFrame.cy;
    m_pbmWork = std::make_unique<CBitmap>();
    m_pbmWork->CreateCompatibleBitmap(nullptr, cx, cy);
    m_pbmOverlay = std::make_unique<CBitmap>();
    m_pbmOverlay->CreateCompatibleBitmap(nullptr, cx, cy);
    m_pbmCompose = std::make_unique<CBitmap>();
    m_pbmCompose->CreateCompatibleBitmap(nullptr, cx, cy);

    m_dcWork.SelectObject(m_pbmWork.get());
    m_dcOverlay.SelectObject(m_pbmOverlay.get());
    m_dcCompose.SelectObject(m_pbmCompose.get());
    // Colour copies of monochrome pictures take white for their 1 bits.
    for (CDC* pDC : {&m_dcWork, &m_dcOverlay, &m_dcCompose})
        pDC->SetBkColor(RGB(255, 255, 255));

    ResetHistorySlots();
}

CPoint CKalvettoView::WindowToFrame(CPoint point, Clamp clamp) const {
    WindowToFrame(&point, clamp);
    return point;
}

void CKalvettoView::WindowToFrame(CPoint* pPoint, Clamp clamp) const {
    const CPoint ptScroll = m_pWnd->GetScrollPosition();
    // C++ division truncates toward zero: one pixel left of the picture is still column 0.
    pPoint->x = (pPoint->x + ptScroll.x - m_nMarginX) / m_nZoom;
    pPoint->y = (pPoint->y + ptScroll.y - m_nMarginY) / m_nZoom;
    if (clamp == Clamp::Yes) {
        pPoint->x = ClampFrameX(pPoint->x);
        pPoint->y = ClampFrameY(pPoint->y);
    }
}

CPoint CKalvettoView::FrameToWindow(CPoint point) const {
    return CPoint(m_nZoom * point.x + m_nMarginX, m_nZoom * point.y + m_nMarginY);
}

CRect CKalvettoView::FrameToWindow(const CRect& rect) const {
    const CPoint ptTopLeft = FrameToWindow(rect.TopLeft());
    const CPoint ptBottomRight = FrameToWindow(rect.BottomRight());
    return CRect(ptTopLeft.x, ptTopLeft.y, ptBottomRight.x, ptBottomRight.y);
}

int CKalvettoView::ClampFrameX(int x) const {
    return std::clamp(x, 0, m_sizeFrame.cx);
}

int CKalvettoView::ClampFrameY(int y) const {
    return std::clamp(y, 0, m_sizeFrame.cy);
}

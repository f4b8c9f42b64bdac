// The tones and the two drawing colours: the tone commands, the colour swap, the pen rule of the
// stroking tools and the brush of filled areas.

#include "tools/Tones.h"

#include <utility>

#include "raster/CDC.h"
#include "view/KalvettoView.h"

void CKalvettoView::OnTone(UINT nID) {
    m_nTone = static_cast<int>(nID - ID_TONE_FIRST);
    BuildToneTile();
}

void CKalvettoView::OnUpdateTone(CCmdUI& ui) {
    ui.SetCheck(ui.m_nID == static_cast<UINT>(m_nTone) + ID_TONE_FIRST ? 1 : 0);
}

void CKalvettoView::OnSwapColors() {
    std::swap(m_crPrimary, m_crSecondary);
}

// A tone never applies to a white stroke: white, or no tone, strokes solid; any other colour
// paints the tone's dither, its white cells included.
void CKalvettoView::StrokePen(CPen& pen, COLORREF c, int w, StrokeKind kind) const {
    if (m_nTone <= 0 || c == RGB(255, 255, 255)) {
        pen.CreatePen(kind == StrokeKind::Freehand ? PS_GEOMETRIC : PS_SOLID, w, c);
        return;
    }
    LOGBRUSH lb;
    lb.lbStyle = BS_SOLID;
    lb.lbColor = ToneGrey(m_nTone);
    pen.ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_ROUND | PS_JOIN_ROUND,
                     static_cast<DWORD>(w), &lb);
}

// Filled areas take the tone whatever the button: on the one-bit frame a grey solid brush is its
// dither, aligned to the frame's origin.
void CKalvettoView::ToneBrush(CBrush& brush) const {
    brush.CreateSolidBrush(ToneGrey(m_nTone));
}

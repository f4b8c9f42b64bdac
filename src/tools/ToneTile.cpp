// The 8 × 8 tile of the current tone, which the previews of filled shapes use as a pattern brush.
// Its grey is 15·t (0 to 240), not the fills' ToneGrey (16·t, and 250 for tone 16): the preview
// of a filled shape is a shade darker than the fill it stands for, as it always has been.

#include <memory>

#include "raster/CDC.h"
#include "view/KalvettoView.h"

void CKalvettoView::BuildToneTile() {
    m_pbmTone = std::make_unique<CBitmap>();
    m_pbmTone->CreateBitmap(8, 8, 1, 1, nullptr);

    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    const CSaveDC saved(dc);
    const int g = (15 * m_nTone) & 0xFF;
    CBrush brush(RGB(g, g, g));
    dc.SelectStockObject(NULL_PEN);
    dc.SelectObject(m_pbmTone.get());
    dc.SelectObject(&brush);
    dc.Rectangle(0, 0, 8, 8);
}

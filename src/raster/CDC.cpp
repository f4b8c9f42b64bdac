/*
 * Keeps a surface's drawing state: what is selected, the colours and modes, the current position
 * and the stack of saved states. Everything that SaveDC must capture sits in one State, so saving
 * and restoring are plain copies of it. Creating or deleting the surface goes through ResetState,
 * which empties the stack and selects the defaults again. The setters return the former value, so
 * that a caller can put it back.
 */
#include "raster/CDC.h"

CDC::CDC() {
    ResetState();
}

CDC::~CDC() = default;

void CDC::ResetState() {
    // Made once and kept for the object's lifetime, so that a bitmap is selected even before
    // creation and after DeleteDC.
    if (!m_pDefaultBitmap) {
        m_pDefaultBitmap = std::make_unique<CBitmap>();
        m_pDefaultBitmap->CreateBitmap(1, 1, 1, 1, nullptr);
    }
    m_saved.clear();
    // Releases the objects selected so far. No font is selected afterwards, as only bitmap, pen
    // and brush are chosen below.
    m_state = State{};
    SelectObject(m_pDefaultBitmap.get());
    SelectStockObject(BLACK_PEN);
    SelectStockObject(WHITE_BRUSH);
}

BOOL CDC::CreateCompatibleDC(CDC*) {
    m_bCreated = true;
    m_bDisplay = false;
    ResetState();
    return TRUE;
}

BOOL CDC::CreateDisplayDC() {
    m_bCreated = true;
    m_bDisplay = true;
    ResetState();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    BOOL had = m_bCreated;
    m_bCreated = false;
    m_bDisplay = false;
    ResetState();
    return had;
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap) {
    if (pBitmap == nullptr || !pBitmap->Data())
        return nullptr;
    CBitmap* old = m_state.pBitmap;
    // The shared data keeps the pixels alive for drawing, while the raw pointer serves to hand the
    // caller's object back. Both must change together; an unusable bitmap returns null and leaves
    // the selection alone.
    m_state.bitmap = pBitmap->Data();
    m_state.pBitmap = pBitmap;
    return old;
}

CPen* CDC::SelectObject(CPen* pPen) {
    if (pPen == nullptr || !pPen->Data())
        return nullptr;
    CPen* old = m_state.pPen;
    m_state.pen = pPen->Data();
    m_state.pPen = pPen;
    return old;
}

CBrush* CDC::SelectObject(CBrush* pBrush) {
    if (pBrush == nullptr || !pBrush->Data())
        return nullptr;
    CBrush* old = m_state.pBrush;
    m_state.brush = pBrush->Data();
    m_state.pBrush = pBrush;
    return old;
}

CFont* CDC::SelectObject(CFont* pFont) {
    if (pFont == nullptr || !pFont->Data())
        return nullptr;
    CFont* old = m_state.pFont;
    m_state.font = pFont->Data();
    m_state.pFont = pFont;
    return old;
}

CGdiObject* CDC::SelectObject(CGdiObject* pObject) {
    if (pObject == nullptr)
        return nullptr;
    // The type tag decides the cast, so GetObjectType must match the real class of the object.
    switch (pObject->GetObjectType()) {
        case GdiObjectType::Pen:
            return SelectObject(static_cast<CPen*>(pObject));
        case GdiObjectType::Brush:
            return SelectObject(static_cast<CBrush*>(pObject));
        case GdiObjectType::Font:
            return SelectObject(static_cast<CFont*>(pObject));
        case GdiObjectType::Bitmap:
            return SelectObject(static_cast<CBitmap*>(pObject));
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int nIndex) {
    return SelectObject(GetStockObject(nIndex));
}

COLORREF CDC::SetTextColor(COLORREF crColor) {
    COLORREF old = m_state.crText;
    // The top byte is cleared, so a later Get may return a different value from the one passed in.
    m_state.crText = crColor & 0x00FFFFFFu;
    return old;
}

COLORREF CDC::SetBkColor(COLORREF crColor) {
    COLORREF old = m_state.crBk;
    m_state.crBk = crColor & 0x00FFFFFFu;
    return old;
}

int CDC::SetBkMode(int nBkMode) {
    // An unknown mode returns 0 and changes nothing.
    if (nBkMode != TRANSPARENT && nBkMode != OPAQUE)
        return 0;
    int old = m_state.nBkMode;
    m_state.nBkMode = nBkMode;
    return old;
}

int CDC::SetROP2(int nDrawMode) {
    if (nDrawMode < R2_BLACK || nDrawMode > R2_WHITE)
        return 0;
    int old = m_state.nRop2;
    m_state.nRop2 = nDrawMode;
    return old;
}

int CDC::SetPolyFillMode(int nPolyFillMode) {
    if (nPolyFillMode != ALTERNATE && nPolyFillMode != WINDING)
        return 0;
    int old = m_state.nPolyFillMode;
    m_state.nPolyFillMode = nPolyFillMode;
    return old;
}

int CDC::SaveDC() {
    // The copy shares the selected objects' data, so they outlive a later selection or deletion
    // until this level is dropped.
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

BOOL CDC::RestoreDC(int nSavedDC) {
    int n = static_cast<int>(m_saved.size());
    // Negative levels count back from the top: with 3 saved, -1 gives 3 + 1 - 1 = 3 and -2 gives
    // 2. Level 0, or one beyond the stack, is refused.
    int level = nSavedDC < 0 ? n + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > n)
        return FALSE;
    m_state = m_saved[static_cast<size_t>(level - 1)];
    // The restored level is dropped too: restoring level 2 of 3 leaves one saved state. The copy
    // above must come first, since this destroys its source.
    m_saved.resize(static_cast<size_t>(level - 1));
    return TRUE;
}

CPoint CDC::MoveTo(int x, int y) {
    CPoint old = m_state.ptCurrent;
    m_state.ptCurrent = CPoint(x, y);
    return old;
}

BOOL CDC::MoveToEx(int x, int y, CPoint* lpPoint) {
    CPoint old = MoveTo(x, y);
    if (lpPoint != nullptr)
        *lpPoint = old;
    return TRUE;
}

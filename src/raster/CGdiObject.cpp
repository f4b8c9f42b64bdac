/*
 * Creates pens, brushes and fonts as handles to shared, constant data blocks. Each successful
 * creation builds a new block and swaps it in, so a holder of the old block keeps seeing the old
 * values; a failed creation returns FALSE before the swap and leaves the object as it was. Stock
 * pens and brushes live in one static set, and CreateStockObject shares their blocks instead of
 * copying them. Colours are cut to their low 24 bits on the way in.
 */
#include "raster/CGdiObject.h"

#include <algorithm>

#include "raster/CBitmap.h"

namespace {

struct StockObjects {
    CBrush whiteBrush, ltGrayBrush, grayBrush, dkGrayBrush, blackBrush, nullBrush;
    CPen whitePen, blackPen, nullPen;
    StockObjects() {
        whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
        ltGrayBrush.CreateSolidBrush(RGB(192, 192, 192));
        grayBrush.CreateSolidBrush(RGB(128, 128, 128));
        dkGrayBrush.CreateSolidBrush(RGB(64, 64, 64));
        blackBrush.CreateSolidBrush(RGB(0, 0, 0));
        LOGBRUSH lb{BS_NULL, 0, 0};
        nullBrush.CreateBrushIndirect(&lb);
        whitePen.CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
        blackPen.CreatePen(PS_SOLID, 1, RGB(0, 0, 0));
        nullPen.CreatePen(PS_NULL, 1, 0);
    }
};

// The set is built on the first call, so stock objects can be requested during the static
// initialisation of other files. Their storage belongs to this static; callers must not delete the
// returned objects.
StockObjects& Stock() {
    static StockObjects stock;
    return stock;
}

}  // namespace

CGdiObject* GetStockObject(int nIndex) {
    StockObjects& s = Stock();
    switch (nIndex) {
        case WHITE_BRUSH:
            return &s.whiteBrush;
        case LTGRAY_BRUSH:
            return &s.ltGrayBrush;
        case GRAY_BRUSH:
            return &s.grayBrush;
        case DKGRAY_BRUSH:
            return &s.dkGrayBrush;
        case BLACK_BRUSH:
            return &s.blackBrush;
        case NULL_BRUSH:
            return &s.nullBrush;
        case WHITE_PEN:
            return &s.whitePen;
        case BLACK_PEN:
            return &s.blackPen;
        case NULL_PEN:
            return &s.nullPen;
        default:
            return nullptr;
    }
}

// --- CBrush ----------------------------------------------------------------------------------

BOOL CBrush::DeleteObject() {
    // Must be read before the reset: the result tells whether there was anything to delete, so a
    // second call gives FALSE. Only this object's reference goes; the data lives on while others
    // hold it.
    BOOL had = m_data != nullptr;
    m_data.reset();
    return had;
}

BOOL CBrush::CreateStockObject(int nIndex) {
    // The cast yields null both for an unknown index and for a stock object of another kind, such
    // as BLACK_PEN asked of a brush.
    auto* stock = dynamic_cast<CBrush*>(GetStockObject(nIndex));
    if (stock == nullptr)
        return FALSE;
    m_data = stock->m_data;
    return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor) {
    BrushData d;
    d.kind = BrushData::Kind::Solid;
    d.color = crColor & 0x00FFFFFFu;
    m_data = std::make_shared<const BrushData>(d);
    return TRUE;
}

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    if (pBitmap == nullptr || !pBitmap->IsMonochrome())
        return FALSE;
    const BitmapData& bm = *pBitmap->Data();
    BrushData d;
    d.kind = BrushData::Kind::Pattern;
    // A bitmap smaller than 8 × 8 repeats its own size over the tile.
    for (int y = 0; y < 8; ++y) {
        // The modulo does the repeating: a height of 3 reads rows 0, 1, 2, 0, 1, 2, 0, 1. For a
        // larger bitmap it changes nothing, which selects the top-left pixels.
        const BYTE* row = bm.MonoRow(y % bm.height);
        BYTE b = 0;
        for (int x = 0; x < 8; ++x) {
            int sx = x % bm.width;
            // Shifts pixels in from the left, so x = 0 ends in the top bit. A row 101 of width 3
            // becomes 10110110, or 0xB6.
            b = static_cast<BYTE>((b << 1) | ((row[sx / 8] >> (7 - sx % 8)) & 1));
        }
        d.pattern[y] = b;
    }
    m_data = std::make_shared<const BrushData>(d);
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush) {
    if (lpLogBrush == nullptr)
        return FALSE;
    if (lpLogBrush->lbStyle == BS_SOLID)
        return CreateSolidBrush(lpLogBrush->lbColor);
    if (lpLogBrush->lbStyle == BS_NULL) {
        BrushData d;
        d.kind = BrushData::Kind::Null;
        m_data = std::make_shared<const BrushData>(d);
        return TRUE;
    }
    // Other styles are refused here, pattern brushes included; those are made by
    // CreatePatternBrush.
    return FALSE;
}

// --- CPen ------------------------------------------------------------------------------------

BOOL CPen::DeleteObject() {
    BOOL had = m_data != nullptr;
    m_data.reset();
    return had;
}

BOOL CPen::CreateStockObject(int nIndex) {
    auto* stock = dynamic_cast<CPen*>(GetStockObject(nIndex));
    if (stock == nullptr)
        return FALSE;
    m_data = stock->m_data;
    return TRUE;
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
    PenData d;
    // Every style but PS_NULL is stored as solid, so a PS_DASH pen draws an unbroken line.
    d.style = (nPenStyle & PS_STYLE_MASK) == PS_NULL ? PS_NULL : PS_SOLID;
    d.geometric = (nPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
    d.width = std::clamp(nWidth, 1, kMaxPenWidth);
    d.color = crColor & 0x00FFFFFFu;
    m_data = std::make_shared<const PenData>(d);
    return TRUE;
}

BOOL CPen::ExtCreatePen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* lplb, DWORD dwStyleCount,
                        const DWORD* lpStyle) {
    if (lplb == nullptr || dwStyleCount != 0 || lpStyle != nullptr)
        return FALSE;
    PenData d;
    d.geometric = (dwPenStyle & PS_TYPE_MASK) == PS_GEOMETRIC;
    // Limits the width while it is still unsigned: 0xFFFFFFFF becomes kMaxPenWidth, where an
    // earlier cast to int would have made it negative and then 1.
    d.width = static_cast<int>(std::min<DWORD>(std::max<DWORD>(dwWidth, 1), kMaxPenWidth));
    // Either a null style or a null brush makes a null pen. The style is tested first, so PS_NULL
    // succeeds even with a brush style that is refused below.
    if ((dwPenStyle & PS_STYLE_MASK) == PS_NULL || lplb->lbStyle == BS_NULL) {
        d.style = PS_NULL;
    } else if (lplb->lbStyle == BS_SOLID) {
        d.style = PS_SOLID;
        d.color = lplb->lbColor & 0x00FFFFFFu;
        // Sets this pen apart from one made by CreatePen, which leaves usesBrush false. The brush
        // is held by value, so the pen depends on no CBrush.
        d.usesBrush = true;
        d.brush.kind = BrushData::Kind::Solid;
        d.brush.color = d.color;
    } else {
        return FALSE;
    }
    m_data = std::make_shared<const PenData>(d);
    return TRUE;
}

// --- CFont -----------------------------------------------------------------------------------

BOOL CFont::DeleteObject() {
    BOOL had = m_data != nullptr;
    m_data.reset();
    return had;
}

BOOL CFont::CreateStockObject(int) {
    return FALSE;
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont, IGlyphSource* pGlyphs) {
    if (lpLogFont == nullptr)
        return FALSE;
    // Filled while still mutable, then moved into a pointer to const. A null pGlyphs is accepted;
    // CDC::DrawText then returns 0 and CDC::GetTextExtent an empty size.
    auto d = std::make_shared<FontData>();
    d->logFont = *lpLogFont;
    d->glyphs = pGlyphs;
    m_data = std::move(d);
    return TRUE;
}

int CFont::GetLogFont(LOGFONT* pLogFont) const {
    if (!m_data || pLogFont == nullptr)
        return 0;
    *pLogFont = m_data->logFont;
    return 1;
}

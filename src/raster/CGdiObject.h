#pragma once
// Drawing objects that a surface selects: the common base, pens, brushes and fonts. A surface
// keeps its own reference to the data of every object it has selected, so destroying an object
// while it is selected never leaves the surface with a dangling reference.

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "raster/RasterDefs.h"

class CBitmap;
class IGlyphSource;

enum class GdiObjectType { Pen, Brush, Font, Bitmap };

class CGdiObject {
  public:
    virtual ~CGdiObject() = default;
    virtual GdiObjectType GetObjectType() const = 0;
    // Null until the object is created; any non-null value identifies the created object.
    virtual const void* GetSafeHandle() const = 0;
    virtual BOOL DeleteObject() = 0;
    // Makes this object a copy of stock object nIndex (WHITE_PEN, NULL_BRUSH, ...). FALSE when
    // nIndex names a stock object of another kind.
    virtual BOOL CreateStockObject(int nIndex) = 0;

  protected:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = default;
    CGdiObject& operator=(const CGdiObject&) = default;
};

// The shared stock objects. Null for an unknown index.
CGdiObject* GetStockObject(int nIndex);

// ---------------------------------------------------------------------------------------------
// Brushes

struct BrushData {
    enum class Kind { Null, Solid, Pattern };
    Kind kind = Kind::Solid;
    COLORREF color = 0;
    // Pattern rows top to bottom, most significant bit leftmost, 1 = the background colour.
    std::array<BYTE, 8> pattern{};
};

class CBrush : public CGdiObject {
  public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    GdiObjectType GetObjectType() const override { return GdiObjectType::Brush; }
    const void* GetSafeHandle() const override { return m_data.get(); }
    BOOL DeleteObject() override;
    BOOL CreateStockObject(int nIndex) override;

    BOOL CreateSolidBrush(COLORREF crColor);
    // An 8 × 8 monochrome bitmap (larger ones use their top-left 8 × 8 pixels; a colour or
    // missing bitmap fails). 0 bits paint in the surface's text colour, 1 bits in its
    // background colour.
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);

    const std::shared_ptr<const BrushData>& Data() const { return m_data; }

  private:
    std::shared_ptr<const BrushData> m_data;
};

// ---------------------------------------------------------------------------------------------
// Pens

struct PenData {
    int style = PS_SOLID;  // PS_SOLID or PS_NULL (the end and join bits are always round)
    int width = 1;         // 1 … kMaxPenWidth
    bool geometric = false;
    // Cosmetic pens and CreatePen pens paint this colour (the nearest of black and white on a
    // monochrome surface); pens of ExtCreatePen paint as their brush would.
    COLORREF color = 0;
    bool usesBrush = false;
    BrushData brush;
};

class CPen : public CGdiObject {
  public:
    static constexpr int kMaxPenWidth = 4096;

    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    GdiObjectType GetObjectType() const override { return GdiObjectType::Pen; }
    const void* GetSafeHandle() const override { return m_data.get(); }
    BOOL DeleteObject() override;
    BOOL CreateStockObject(int nIndex) override;

    // A solid pen of the width (below 1 counts as 1) with round ends and joins.
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    // A geometric pen that paints its stroke area as the brush would (a grey brush dithers on
    // a monochrome surface). Only solid and null brushes; style entries are not supported.
    BOOL ExtCreatePen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* lplb, DWORD dwStyleCount = 0,
                      const DWORD* lpStyle = nullptr);

    const std::shared_ptr<const PenData>& Data() const { return m_data; }

  private:
    std::shared_ptr<const PenData> m_data;
};

// ---------------------------------------------------------------------------------------------
// Fonts

struct LOGFONT {
    LONG lfHeight = 0;  // cell height in pixels; negative: character height; 0: the default
    LONG lfWidth = 0;
    LONG lfEscapement = 0;
    LONG lfOrientation = 0;
    LONG lfWeight = 0;
    BYTE lfItalic = 0;
    BYTE lfUnderline = 0;
    BYTE lfStrikeOut = 0;
    BYTE lfCharSet = 0;
    BYTE lfOutPrecision = 0;
    BYTE lfClipPrecision = 0;
    BYTE lfQuality = 0;
    BYTE lfPitchAndFamily = 0;
    std::string lfFaceName;  // UTF-8; empty: the default face
    bool operator==(const LOGFONT&) const = default;
};

struct FontData {
    LOGFONT logFont;
    IGlyphSource* glyphs = nullptr;  // not owned; outlives the font
};

class CFont : public CGdiObject {
  public:
    CFont() = default;
    GdiObjectType GetObjectType() const override { return GdiObjectType::Font; }
    const void* GetSafeHandle() const override { return m_data.get(); }
    BOOL DeleteObject() override;
    // No stock font carries glyphs here: always FALSE.
    BOOL CreateStockObject(int nIndex) override;

    // The glyph source renders the text of this font; it must outlive every use of the font.
    BOOL CreateFontIndirect(const LOGFONT* lpLogFont, IGlyphSource* pGlyphs);
    int GetLogFont(LOGFONT* pLogFont) const;

    const std::shared_ptr<const FontData>& Data() const { return m_data; }

  private:
    std::shared_ptr<const FontData> m_data;
};

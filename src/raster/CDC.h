#pragma once
// A memory drawing surface: the bitmap it draws on and its drawing state (pen, brush, font,
// text and background colours, background mode, raster mode, current position). Every
// operation clips to the selected bitmap: no coordinate, however far out, touches memory
// outside it.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/CGdiObject.h"
#include "raster/RasterDefs.h"

class CDC {
  public:
    CDC();
    ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // A memory surface with the stock objects and a 1 × 1 monochrome bitmap selected.
    BOOL CreateCompatibleDC(CDC* pDC);
    // A surface of the display's format that has no pixels of its own; it stands for a
    // window's drawing surface: bitmaps made compatible with it are colour.
    BOOL CreateDisplayDC();
    BOOL DeleteDC();
    bool IsDisplay() const { return m_bDisplay; }
    const void* GetSafeHdc() const { return m_bCreated ? this : nullptr; }

    // Selection returns the object that was selected before (a stock object or the caller's own
    // object); selecting that pointer back restores it. Null when pObject is null or unusable.
    CBitmap* SelectObject(CBitmap* pBitmap);
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CGdiObject* SelectObject(CGdiObject* pObject);
    CGdiObject* SelectStockObject(int nIndex);
    CBitmap* GetCurrentBitmap() const { return m_state.pBitmap; }
    CPen* GetCurrentPen() const { return m_state.pPen; }
    CBrush* GetCurrentBrush() const { return m_state.pBrush; }
    CFont* GetCurrentFont() const { return m_state.pFont; }

    COLORREF SetTextColor(COLORREF crColor);
    COLORREF GetTextColor() const { return m_state.crText; }
    COLORREF SetBkColor(COLORREF crColor);
    COLORREF GetBkColor() const { return m_state.crBk; }
    int SetBkMode(int nBkMode);  // TRANSPARENT or OPAQUE; returns the old mode
    int GetBkMode() const { return m_state.nBkMode; }
    int SetROP2(int nDrawMode);  // R2_COPYPEN, R2_XORPEN, ...; returns the old mode
    int GetROP2() const { return m_state.nRop2; }
    int SetPolyFillMode(int nPolyFillMode);
    int GetPolyFillMode() const { return m_state.nPolyFillMode; }

    // Saves the whole drawing state (selected objects, colours, modes, current position) on a
    // stack; returns its level (1 for the first). RestoreDC(-1) restores the latest, a positive
    // level restores that one; the states above it are dropped.
    int SaveDC();
    BOOL RestoreDC(int nSavedDC);

    // Lines paint from the current position up to, not including, the end point, which becomes
    // the current position. A pen wider than 1 paints round ends, so a zero-length line paints a
    // disc of the pen's width.
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(CPoint point) { return MoveTo(point.x, point.y); }
    BOOL MoveToEx(int x, int y, CPoint* lpPoint);
    BOOL LineTo(int x, int y);
    BOOL LineTo(CPoint point) { return LineTo(point.x, point.y); }
    CPoint GetCurrentPosition() const { return m_state.ptCurrent; }
    BOOL Polyline(const CPoint* lpPoints, int nCount);

    // The figure lies within columns l … r − 1 and rows t … b − 1 (the pen's width inside that
    // box); outline by the pen, interior by the brush.
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT lpRect) {
        return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT lpRect) {
        return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
    }
    // Interior by the fill mode (ALTERNATE by default), outline by the pen along every edge.
    BOOL Polygon(const CPoint* lpPoints, int nCount);

    void FillRect(LPCRECT lpRect, CBrush* pBrush);
    // Fills with the exact colour (on a monochrome surface: the nearest of black and white).
    // Unlike some frameworks, the background colour is left as it was.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);

    // CLR_INVALID outside the bitmap.
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(CPoint point) const { return GetPixel(point.x, point.y); }
    // Returns the colour actually set, CLR_INVALID outside the bitmap.
    COLORREF SetPixel(int x, int y, COLORREF crColor);
    COLORREF SetPixel(CPoint point, COLORREF crColor) {
        return SetPixel(point.x, point.y, crColor);
    }

    // Paints with the brush the connected region around (x, y) of pixels not of colour crColor
    // (pixels of that colour bound it). FALSE, painting nothing, when (x, y) has that colour or
    // lies outside the bitmap.
    BOOL FloodFill(int x, int y, COLORREF crColor);

    // Ternary raster operations per pixel. Between a monochrome and a colour surface the
    // pixels are converted first: monochrome into colour, 0 bits become this surface's text
    // colour and 1 bits its background colour; colour into monochrome, pixels of the source
    // surface's background colour become 1 and all others 0. pSrcDC may be null for operations
    // that use no source.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                DWORD dwRop);
    // Nearest-pixel scaling: enlarging by a whole factor repeats pixels as blocks. Negative
    // extents mirror.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc,
                    int nSrcWidth, int nSrcHeight, DWORD dwRop);

    // Text of the selected font, top-left aligned, lines broken at "\r\n", "\n" or "\r" only,
    // tabs not expanded, "&" underlining the next character ("&&" one ampersand) unless
    // DT_NOPREFIX. Glyph pixels take the text colour; in OPAQUE mode the line cells take the
    // background colour first. DT_CALCRECT only measures: lpRect's right and bottom become
    // left + widest line and top + lines × line height. Returns the height of the text (0
    // without a font with a glyph source).
    int DrawText(std::string_view str, LPRECT lpRect, UINT nFormat);
    int DrawText(const char* lpszString, int nCount, LPRECT lpRect, UINT nFormat);
    CSize GetTextExtent(std::string_view str) const;

    // The selected bitmap's data, for the drawing code and the shell.
    BitmapData* GetBitmapData() const { return m_state.bitmap.get(); }

  private:
    struct State {
        std::shared_ptr<BitmapData> bitmap;
        std::shared_ptr<const PenData> pen;
        std::shared_ptr<const BrushData> brush;
        std::shared_ptr<const FontData> font;
        CBitmap* pBitmap = nullptr;
        CPen* pPen = nullptr;
        CBrush* pBrush = nullptr;
        CFont* pFont = nullptr;
        COLORREF crText = RGB(0, 0, 0);
        COLORREF crBk = RGB(255, 255, 255);
        int nBkMode = OPAQUE;
        int nRop2 = R2_COPYPEN;
        int nPolyFillMode = ALTERNATE;
        CPoint ptCurrent;
    };

    void ResetState();

    bool m_bCreated = false;
    bool m_bDisplay = false;
    State m_state;
    std::vector<State> m_saved;
    std::unique_ptr<CBitmap> m_pDefaultBitmap;  // the 1 × 1 bitmap of a fresh surface
};

// Saves a surface's drawing state and gives it back at the end of the scope, however the scope
// is left: what a drawing selects for a while never stays selected.
class CSaveDC {
  public:
    explicit CSaveDC(CDC& dc) : m_dc(dc), m_nSaved(dc.SaveDC()) {}
    ~CSaveDC() { m_dc.RestoreDC(m_nSaved); }
    CSaveDC(const CSaveDC&) = delete;
    CSaveDC& operator=(const CSaveDC&) = delete;

  private:
    CDC& m_dc;
    int m_nSaved;
};

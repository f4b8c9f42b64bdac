#pragma once
// Bitmaps: monochrome (1 bit a pixel) and colour (32 bits a pixel).
//
// Monochrome bits are kept in the frame pixel layout: rows top to bottom, each row
// 2 × ceil(width / 16) bytes, the most significant bit the leftmost pixel, 1 white, 0 black.
// GetBitmapBits and SetBitmapBits are therefore plain copies.
//
// Colour pixels are 32-bit words 0x00RRGGBB, rows top to bottom, 4 × width bytes a row (the
// layout of a QImage of Format_RGB32, so the shell can show one without converting it). Colours
// cross the interface as COLORREF 0x00BBGGRR.

#include <cstdint>
#include <memory>
#include <vector>

#include "raster/CGdiObject.h"

class CDC;

struct BitmapData {
    int width = 0;
    int height = 0;
    int bitsPixel = 1;                  // 1 or 32
    int stride = 0;                     // bytes a row
    std::vector<BYTE> mono;             // bitsPixel 1: stride × height bytes
    std::vector<std::uint32_t> colour;  // bitsPixel 32: width × height pixels

    bool IsMono() const { return bitsPixel == 1; }
    BYTE* MonoRow(int y) { return mono.data() + static_cast<size_t>(y) * stride; }
    const BYTE* MonoRow(int y) const { return mono.data() + static_cast<size_t>(y) * stride; }
    std::uint32_t* ColourRow(int y) { return colour.data() + static_cast<size_t>(y) * width; }
    const std::uint32_t* ColourRow(int y) const {
        return colour.data() + static_cast<size_t>(y) * width;
    }
    size_t ByteSize() const { return static_cast<size_t>(stride) * height; }
};

// Row stride of a monochrome bitmap in the frame layout, computed at full integer width.
constexpr long long MonoStride(long long width) {
    return ((width + 15) / 16) * 2;
}

// Pixel values of colour bitmaps <-> COLORREF.
constexpr std::uint32_t ColorRefToPixel(COLORREF c) {
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr COLORREF PixelToColorRef(std::uint32_t p) {
    return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

class CBitmap : public CGdiObject {
  public:
    // Largest width and height accepted, so that sizes and byte counts stay far inside int.
    static constexpr int kMaxDimension = 32768;

    CBitmap() = default;
    // A copy would share the pixels; bitmaps move but do not copy.
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;
    CBitmap(CBitmap&&) noexcept = default;
    CBitmap& operator=(CBitmap&&) noexcept = default;
    GdiObjectType GetObjectType() const override { return GdiObjectType::Bitmap; }
    const void* GetSafeHandle() const override { return m_data.get(); }
    BOOL DeleteObject() override;
    BOOL CreateStockObject(int nIndex) override;

    // nPlanes must be 1 and nBitcount 1 (monochrome) or 32 (colour). lpBits, when given, holds
    // the rows in this class's layout (frame layout for monochrome); without it a monochrome
    // bitmap starts black and a colour bitmap black. FALSE for sizes below 1 or above
    // kMaxDimension. Re-creating replaces the bitmap; surfaces that selected the old one keep it.
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    // The format of the surface: colour for a display surface (or a null pDC), otherwise the
    // format of the bitmap selected into pDC (monochrome for a fresh memory surface).
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);

    // Copy up to dwCount bytes of the pixel data from or into the bitmap; returns the number of
    // bytes copied (0 when there is no bitmap).
    DWORD GetBitmapBits(DWORD dwCount, void* lpBits) const;
    DWORD SetBitmapBits(DWORD dwCount, const void* lpBits);

    CSize GetBitmapDimension() const;
    int GetWidth() const { return m_data ? m_data->width : 0; }
    int GetHeight() const { return m_data ? m_data->height : 0; }
    bool IsMonochrome() const { return m_data && m_data->IsMono(); }
    // Direct access for the shell and the player: the first row and the bytes of a row. Null and
    // 0 when there is no bitmap. Valid until the bitmap is re-created or deleted.
    BYTE* GetBits();
    const BYTE* GetBits() const;
    int GetStride() const { return m_data ? m_data->stride : 0; }
    size_t GetByteSize() const { return m_data ? m_data->ByteSize() : 0; }

    const std::shared_ptr<BitmapData>& Data() const { return m_data; }

  private:
    std::shared_ptr<BitmapData> m_data;
};

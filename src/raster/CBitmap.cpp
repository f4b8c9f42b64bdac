/*
 * Creates bitmaps and copies their pixels in and out as plain bytes. The pixels live in a
 * BitmapData held by shared pointer, which a surface shares once the bitmap is selected into it.
 * Creating again therefore builds a new block and swaps it in, while writing bits changes the
 * shared block, and a surface holding it sees the change.
 */
#include "raster/CBitmap.h"

#include <algorithm>
#include <cstring>

#include "raster/CDC.h"

// Drops only this object's reference; a surface that has the bitmap selected keeps the pixels
// alive.
BOOL CBitmap::DeleteObject() {
    BOOL had = m_data != nullptr;
    m_data.reset();
    return had;
}

BOOL CBitmap::CreateStockObject(int) {
    return FALSE;
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount,
                           const void* lpBits) {
    // A refusal comes before anything is touched, so the earlier bitmap stays.
    if (nWidth < 1 || nHeight < 1 || nWidth > kMaxDimension || nHeight > kMaxDimension ||
        nPlanes != 1 || (nBitcount != 1 && nBitcount != 32)) {
        return FALSE;
    }
    auto d = std::make_shared<BitmapData>();
    d->width = nWidth;
    d->height = nHeight;
    d->bitsPixel = static_cast<int>(nBitcount);
    if (nBitcount == 1) {
        // Rows are padded to 16 bits: width 17 gives (17 + 15) / 16 = 2 words, a stride of 4
        // bytes.
        d->stride = static_cast<int>(MonoStride(nWidth));
        d->mono.assign(d->ByteSize(), 0);
    } else {
        d->stride = nWidth * 4;
        d->colour.assign(static_cast<size_t>(nWidth) * nHeight, 0);
    }
    m_data = std::move(d);
    if (lpBits != nullptr)
        SetBitmapBits(static_cast<DWORD>(m_data->ByteSize()), lpBits);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    // A fresh memory surface holds a 1 × 1 monochrome bitmap, so the result is monochrome until a
    // colour bitmap is selected there.
    bool colour = pDC == nullptr || pDC->IsDisplay() ||
                  (pDC->GetBitmapData() != nullptr && !pDC->GetBitmapData()->IsMono());
    return CreateBitmap(nWidth, nHeight, 1, colour ? 32 : 1, nullptr);
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, void* lpBits) const {
    if (!m_data || lpBits == nullptr)
        return 0;
    // A larger count is cut to the bitmap's size: 17 × 3 monochrome pixels take 12 bytes, so
    // asking for 100 copies 12.
    size_t n = std::min<size_t>(dwCount, m_data->ByteSize());
    std::memcpy(lpBits, GetBits(), n);
    return static_cast<DWORD>(n);
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits) {
    if (!m_data || lpBits == nullptr)
        return 0;
    size_t n = std::min<size_t>(dwCount, m_data->ByteSize());
    std::memcpy(GetBits(), lpBits, n);
    if (!m_data->IsMono()) {
        // Colour pixels keep their unused top byte clear.
        for (auto& p : m_data->colour)
            p &= 0x00FFFFFFu;
    }
    return static_cast<DWORD>(n);
}

CSize CBitmap::GetBitmapDimension() const {
    return m_data ? CSize(m_data->width, m_data->height) : CSize();
}

BYTE* CBitmap::GetBits() {
    if (!m_data)
        return nullptr;
    return m_data->IsMono() ? m_data->mono.data() : reinterpret_cast<BYTE*>(m_data->colour.data());
}

const BYTE* CBitmap::GetBits() const {
    if (!m_data)
        return nullptr;
    return m_data->IsMono() ? m_data->mono.data()
                            : reinterpret_cast<const BYTE*>(m_data->colour.data());
}

#include "tools/QuadRender.h"

#include "raster/MonoBits.h"

void RenderPictureOnQuad(CDC& dcTarget, const CBitmap& picture, int w, int h,
                         const CQuad& corners) {
    const BitmapData* pPicture = picture.Data().get();
    if (pPicture == nullptr || w <= 0 || h <= 0 || pPicture->width < w || pPicture->height < h)
        return;
    const CSaveDC saved(dcTarget);
    for (int i = 0; i < h; ++i) {
        const BYTE* pRow = pPicture->MonoRow(i);
        for (int j = 0; j < w; ++j) {
            const bool bWhite = mono::GetBit(pRow, j);
            dcTarget.SelectStockObject(bWhite ? WHITE_PEN : BLACK_PEN);
            dcTarget.SelectStockObject(bWhite ? WHITE_BRUSH : BLACK_BRUSH);
            const CQuad cell = QuadCell(corners, w, h, j, i);
            dcTarget.Polygon(cell.data(), 4);
        }
    }
}

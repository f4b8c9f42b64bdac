#include "app/ToneStrip.h"

#include "raster/CBitmap.h"
#include "raster/CDC.h"
#include "raster/CGdiObject.h"
#include "tools/Tones.h"

QImage BuildToneStrip() {
    // Drawn on a one-bit surface with the raster layer, so a tone's cell dithers exactly as the
    // tools paint that tone into a frame.
    CBitmap bmpTones;
    bmpTones.CreateBitmap(272, 15, 1, 1, nullptr);
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    {
        const CSaveDC saved(dc);
        dc.SelectObject(&bmpTones);
        for (int i = 0; i < 17; ++i) {
            // The default pen frames the cell in black; the brush fills it with the tone's grey.
            CBrush brush(ToneGrey(i));
            CBrush* pOld = dc.SelectObject(&brush);
            dc.Rectangle(16 * i, 0, 16 * (i + 1), 15);
            dc.SelectObject(pOld);
        }
    }

    QImage strip(272, 15, QImage::Format_Mono);
    strip.setColor(0, qRgb(0, 0, 0));
    strip.setColor(1, qRgb(255, 255, 255));
    const BYTE* bits = bmpTones.GetBits();
    // Both are rows of bits with the leftmost pixel in the high bit and 1 for white.
    for (int y = 0; y < 15; ++y) {
        const BYTE* row = bits + static_cast<size_t>(y) * bmpTones.GetStride();
        for (int x = 0; x < 272; ++x)
            strip.setPixel(x, y, (row[x / 8] >> (7 - x % 8)) & 1);
    }
    return strip;
}

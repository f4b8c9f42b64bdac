// The picture on its quadrilateral, stamped from cached cell shapes, against the plain rule:
// every cell through Polygon with the stock pen and brush of its pixel, in row order.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "raster/MonoBits.h"
#include "tools/QuadRender.h"

namespace {

void Noise(CBitmap& bm, int w, int h, int bitsPixel, unsigned seed) {
    bm.CreateBitmap(w, h, 1, static_cast<UINT>(bitsPixel), nullptr);
    std::mt19937 rng(seed);
    BitmapData& d = *bm.Data();
    for (BYTE& b : d.mono)
        b = static_cast<BYTE>(rng());
    for (std::uint32_t& p : d.colour)
        p = (rng() & 1) ? 0x00FFFFFFu : 0x00336699u;
}

void PlainRule(CDC& dc, const CBitmap& picture, int w, int h, const CQuad& corners) {
    dc.SaveDC();
    for (int i = 0; i < h; ++i) {
        for (int j = 0; j < w; ++j) {
            const bool bWhite = mono::GetBit(picture.Data()->MonoRow(i), j);
            dc.SelectStockObject(bWhite ? WHITE_PEN : BLACK_PEN);
            dc.SelectStockObject(bWhite ? WHITE_BRUSH : BLACK_BRUSH);
            const CQuad cell = QuadCell(corners, w, h, j, i);
            dc.Polygon(cell.data(), 4);
        }
    }
    dc.RestoreDC(-1);
}

struct Case {
    const char* name;
    int w, h;  // picture
    CQuad corners;
    int nFillMode = ALTERNATE;
    int nRop2 = R2_COPYPEN;
};

}  // namespace

TEST(QuadRender, StampedCellsPaintWhatPolygonPaints) {
    const Case kCases[] = {
        {"turned by 10 degrees",
         37,
         23,
         {CPoint(12, 4), CPoint(48, 10), CPoint(44, 33), CPoint(8, 27)}},
        {"distorted", 31, 17, {CPoint(3, 9), CPoint(70, 2), CPoint(55, 66), CPoint(14, 40)}},
        {"twisted, alternate",
         19,
         13,
         {CPoint(5, 5), CPoint(60, 10), CPoint(10, 50), CPoint(70, 60)}},
        {"twisted, winding",
         19,
         13,
         {CPoint(5, 5), CPoint(60, 10), CPoint(10, 50), CPoint(70, 60)},
         WINDING},
        {"mirrored", 23, 9, {CPoint(80, 5), CPoint(10, 8), CPoint(12, 40), CPoint(78, 44)}},
        {"enlarged cells", 5, 4, {CPoint(2, 3), CPoint(92, 1), CPoint(95, 77), CPoint(0, 70)}},
        {"cells past the shape table",
         3,
         2,
         {CPoint(-20, -10), CPoint(200, 0), CPoint(180, 150), CPoint(0, 140)}},
        {"shrunk, cells overlap",
         200,
         150,
         {CPoint(10, 10), CPoint(50, 14), CPoint(47, 44), CPoint(8, 40)}},
        {"partly outside",
         41,
         29,
         {CPoint(-15, -9), CPoint(70, -20), CPoint(90, 60), CPoint(-5, 95)}},
        {"far out",
         3,
         2,
         {CPoint(-3000000, 5), CPoint(3000000, 9), CPoint(3000000, 70), CPoint(-3000000, 60)}},
        {"xor",
         17,
         11,
         {CPoint(4, 4), CPoint(50, 8), CPoint(46, 40), CPoint(2, 36)},
         ALTERNATE,
         R2_XORPEN},
    };
    for (const Case& c : kCases) {
        CBitmap picture;
        Noise(picture, c.w + 3, c.h + 2, 1, static_cast<unsigned>(c.w * 7 + c.h));
        for (const int nBits : {1, 32}) {
            const std::string name = std::string(c.name) + (nBits == 1 ? ", frame" : ", compose");
            CBitmap want, got;
            Noise(want, 97, 81, nBits, 3);
            Noise(got, 97, 81, nBits, 3);
            CDC dcWant, dcGot;
            dcWant.CreateCompatibleDC(nullptr);
            dcGot.CreateCompatibleDC(nullptr);
            for (CDC* pDC : {&dcWant, &dcGot}) {
                pDC->SetPolyFillMode(c.nFillMode);
                pDC->SetROP2(c.nRop2);
            }
            dcWant.SelectObject(&want);
            dcGot.SelectObject(&got);
            PlainRule(dcWant, picture, c.w, c.h, c.corners);
            RenderPictureOnQuad(dcGot, picture, c.w, c.h, c.corners);
            EXPECT_EQ(got.Data()->mono, want.Data()->mono) << name;
            EXPECT_EQ(got.Data()->colour, want.Data()->colour) << name;
            // The surface's own pen and brush are back.
            EXPECT_EQ(dcGot.GetCurrentPen(), dcWant.GetCurrentPen()) << name;
            EXPECT_EQ(dcGot.GetCurrentBrush(), dcWant.GetCurrentBrush()) << name;
        }
    }
}

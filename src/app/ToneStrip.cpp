#include "app/ToneStrip.h"

namespace {

// 8 x 8 ordered dither: a grey level g leaves the cells whose threshold is below g white.
constexpr int kBayer[8][8] = {{0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
                              {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
                              {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
                              {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

int ToneLevel(int i) {
    return i == 16 ? 250 : 16 * i;
}

}  // namespace

QImage BuildToneStrip() {
    QImage strip(272, 15, QImage::Format_Mono);
    strip.setColor(0, qRgb(0, 0, 0));
    strip.setColor(1, qRgb(255, 255, 255));
    for (int i = 0; i < 17; ++i) {
        const int g = ToneLevel(i);
        for (int y = 0; y < 15; ++y) {
            for (int x = 16 * i; x < 16 * (i + 1); ++x) {
                const bool frame = x == 16 * i || x == 16 * i + 15 || y == 0 || y == 14;
                const bool white = !frame && kBayer[y & 7][x & 7] * 4 + 2 < g;
                strip.setPixel(x, y, white ? 1 : 0);
            }
        }
    }
    return strip;
}

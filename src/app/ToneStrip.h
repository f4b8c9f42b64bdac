// The image strip of the fill style bar.
#pragma once

#include <QImage>

// 272 x 15, one bit a pixel: tone i is the cell from (16 i, 0) to (16 (i + 1), 15), framed in
// black and filled with the monochrome rendering of its grey, as the tools paint that tone.
QImage BuildToneStrip();

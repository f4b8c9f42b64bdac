#pragma once
// The grey that stands for a tone: level 16·t for tones 0 … 15 and the near-white 250 for 16.
// The shell builds the "Fill style" button images from it as well.

#include "raster/Types.h"

constexpr COLORREF ToneGrey(int t) {
    return t == 16 ? COLORREF{0xFAFAFA} : static_cast<COLORREF>(t & 15) * COLORREF{0x101010};
}

// Bitwise complement of a colour, kept within the 24 colour bits.
constexpr COLORREF ComplementColor(COLORREF c) {
    return ~c & COLORREF{0x00FFFFFF};
}

/*
 * Checks at compile time that RGB puts red in the lowest byte.
 */
#include "raster/Types.h"

static_assert(RGB(1, 2, 3) == 0x00030201u, "COLORREF is 0x00BBGGRR");

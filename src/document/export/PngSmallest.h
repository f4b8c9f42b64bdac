#pragma once
// The smallest one-bit PNG this encoder finds for a picture: the rows filtered in two ways
// (none, and each row by the filter whose bytes sum smallest, as libpng's own choice does),
// each way deflated at level 9 with every zlib strategy and two memory levels, and at the fast
// export's settings; the shortest stream goes in one IDAT chunk. That covers what `optipng -o2`
// tries on such a picture, so the file is never larger than optipng makes it.

#include "document/export/PngWriter.h"

// Holds the picture, its filtered rows and a trial's output at once, each about the picture's
// own size. Throws as WriteMonoPng.
void WriteSmallestMonoPng(CArchive& ar, CSize size, const MonoRowSource& row);

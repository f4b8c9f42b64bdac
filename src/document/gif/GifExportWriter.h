#pragma once
// Writes a two-colour GIF89a animation: black and white global colour table, the looping
// application extension, one graphic control extension and image per planned image
// (GifExportPlan.h), and a closing comment.

#include <cstddef>
#include <span>

#include "document/ParallelTasks.h"
#include "document/gif/GifExportOptions.h"
#include "document/gif/GifExportPlan.h"
#include "raster/Types.h"

class CArchive;

// Images are independent, so up to nThreads of them are encoded at once; the bytes written do
// not depend on nThreads. progress is told as each image is encoded, of all the planned ones;
// false when it asked to stop, the archive then holding a partial file. Throws what the
// archive throws.
bool WriteGifAnimation(CArchive& ar, CSize size, std::span<const GifExportFrame> frames,
                       int nThreads, const GifExportOptions& options = {},
                       const TaskProgress& progress = {});

// Image data as GIF data sub-blocks: full blocks of 255 bytes while more than 255 remain, then
// one block of the remaining 1 to 255, then the block terminator.
void WriteGifSubBlocks(CArchive& ar, const BYTE* pData, std::size_t nSize);

#pragma once
// What the user may choose for an animated GIF beyond its frames: how often it plays, whether
// only what changes is stored, whether the backdrop is left out and how many screen pixels a
// frame pixel takes. The defaults write the file the export has always written.

#include "document/Backdrop.h"

enum class GifOptimize { No, Yes };

struct GifExportOptions {
    // 0: for ever; N >= 1: N plays in total. A file can say at most 65535 repeats after the first.
    int nPlays = 0;
    GifOptimize optimize = GifOptimize::No;
    // Each frame pixel as a block of nScale × nScale (1 … kMaxScale), without smoothing.
    int nScale = 1;
    BackdropUse backdrop = BackdropUse::Include;

    static constexpr int kMaxPlays = 65536;
    static constexpr int kMaxScale = 8;
};

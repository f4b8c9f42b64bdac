#pragma once
// What the user may choose for an animated GIF beyond its frames: how often it plays, whether
// only what changes is stored, and whether the backdrop is left out. The defaults write the file
// the export has always written.

#include "document/Backdrop.h"

enum class GifOptimize { No, Yes };

struct GifExportOptions {
    // 0: for ever; N >= 1: N plays in total. A file can say at most 65535 repeats after the first.
    int nPlays = 0;
    GifOptimize optimize = GifOptimize::No;
    BackdropUse backdrop = BackdropUse::Include;

    static constexpr int kMaxPlays = 65536;
};

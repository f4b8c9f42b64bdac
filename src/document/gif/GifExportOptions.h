#pragma once
// What the user may choose for an animated GIF beyond its frames: how often it plays and whether
// only what changes is stored. The defaults write the file the export has always written.

enum class GifOptimize { No, Yes };

struct GifExportOptions {
    // 0: for ever; N >= 1: N plays in total. A file can say at most 65535 repeats after the first.
    int nPlays = 0;
    GifOptimize optimize = GifOptimize::No;

    static constexpr int kMaxPlays = 65536;
};

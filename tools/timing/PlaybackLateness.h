#pragma once
// What the playback timing programs share: the frames they play and how they read the moments
// frames reached the screen. A frame's lateness is how much longer than its time × 10 ms it
// stayed up.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "document/KalvettoDoc.h"

namespace playback_timing {

// The value below which a share p of v lies (nearest rank); v must not be empty.
inline double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// What changes from frame to frame.
enum class FrameMotion {
    Everywhere,  // diagonal bands that move: every row of every frame changes
    Block,       // a 64 × 64 block that moves across white, as a ball would
};

// nFrames frames of sizeFrame with times 1, 2, 5 and 25 hundredths in turn, each really drawn
// anew.
inline void MakeFrames(CKalvettoDoc& doc, int nFrames, CSize sizeFrame,
                       FrameMotion motion = FrameMotion::Everywhere) {
    const int times[] = {1, 2, 5, 25};
    doc.SetFrameSize(sizeFrame);
    for (int i = 0; i < nFrames; ++i) {
        doc.AddFrame();
        doc.SetFrameTime(i, times[i % 4]);
        BitmapData& d = *doc.GetFrameBitmap(i)->Data();
        const int xBlock = (8 * i) % std::max(1, d.width - 64);
        const int yBlock = d.height / 2 - 32;
        for (int y = 0; y < d.height; ++y) {
            for (int x = 0; x < d.width; ++x) {
                const bool bBlack = motion == FrameMotion::Everywhere
                                        ? (x + y + 3 * i) % 40 < 12
                                        : x >= xBlock && x < xBlock + 64 && y >= yBlock &&
                                              y < yBlock + 64;
                if (bBlack)
                    d.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
            }
        }
    }
}

// The moments frames reached the screen (µs) and the times of those frames: the lateness of
// each but the last, how much longer than its time it stayed up, in ms.
inline std::vector<double> Lateness(const std::vector<std::int64_t>& shownMicros,
                                    const std::vector<int>& times) {
    std::vector<double> lateness;
    for (std::size_t k = 0; k + 1 < shownMicros.size() && k < times.size(); ++k)
        lateness.push_back((shownMicros[k + 1] - shownMicros[k]) / 1000.0 - 10.0 * times[k]);
    return lateness;
}

inline std::ptrdiff_t CountOver(const std::vector<double>& lateness, double dMs) {
    return std::count_if(lateness.begin(), lateness.end(), [&](double d) { return d > dMs; });
}

// "label: n frames, lateness ms: median …  p95 …  max …; later than 1 ms: …, later than 5 ms: …"
inline void PrintLateness(const char* pszLabel, const std::vector<double>& lateness) {
    if (lateness.empty()) {
        std::printf("%s: no frames\n", pszLabel);
        return;
    }
    std::printf("%s: %zu frames, lateness ms: median %.3f  p95 %.3f  max %.3f; later than 1 ms: "
                "%td, later than 5 ms: %td\n",
                pszLabel, lateness.size(), Percentile(lateness, 0.5), Percentile(lateness, 0.95),
                Percentile(lateness, 1.0), CountOver(lateness, 1.0), CountOver(lateness, 5.0));
}

}  // namespace playback_timing

#include "document/gif/GifExportPlan.h"

#include <algorithm>
#include <cstdint>

#include "document/gif/GifFrameDiff.h"

namespace {

// Appends the images of one shown picture: the first with up to the longest delay, then 1 × 1
// images over its top left pixel for the rest of the time.
void AddTimed(std::vector<GifImageJob>& jobs, GifImageJob job, std::int64_t nDelay) {
    job.nDelay = static_cast<int>(std::min<std::int64_t>(nDelay, kGifMaxDelay));
    jobs.push_back(job);
    for (nDelay -= job.nDelay; nDelay > 0; nDelay -= kGifMaxDelay) {
        jobs.push_back({job.pBits, job.pBits, CRect(0, 0, 1, 1),
                        static_cast<int>(std::min<std::int64_t>(nDelay, kGifMaxDelay))});
    }
}

}  // namespace

std::vector<GifImageJob> PlanGifImages(CSize size, std::span<const FrameBits> frames,
                                       GifOptimize optimize) {
    std::vector<GifImageJob> jobs;
    const CRect whole(0, 0, size.cx, size.cy);
    if (optimize == GifOptimize::No || frames.empty() || size.cx <= 0 || size.cy <= 0) {
        jobs.reserve(frames.size());
        for (const FrameBits& f : frames) {
            jobs.push_back({f.pBits, nullptr, whole, f.nTime});
        }
        return jobs;
    }
    // A negative time (never set by the editor) shows for no time at all.
    const auto delay = [](const FrameBits& f) { return std::max(f.nTime, 0); };
    GifImageJob shown{frames[0].pBits, nullptr, whole, 0};
    std::int64_t nDelay = delay(frames[0]);
    for (std::size_t i = 1; i < frames.size(); ++i) {
        const CRect changed = GetChangedRect(shown.pBits, frames[i].pBits, size);
        if (changed.Width() <= 0) {
            nDelay += delay(frames[i]);
            continue;
        }
        AddTimed(jobs, shown, nDelay);
        shown = {frames[i].pBits, shown.pBits, changed, 0};
        nDelay = delay(frames[i]);
    }
    AddTimed(jobs, shown, nDelay);
    return jobs;
}

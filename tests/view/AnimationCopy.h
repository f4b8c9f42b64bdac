#pragma once
// A whole copy of an animation for the history's tests: every frame's pixels, identity and own
// time in order, and the default time.

#include <cstdint>
#include <vector>

#include "document/KalvettoDoc.h"

struct CAnimationCopy {
    std::vector<std::vector<BYTE>> bits;
    std::vector<std::uint64_t> ids;
    std::vector<int> times;
    int nDefault = 0;
    bool operator==(const CAnimationCopy&) const = default;
};

inline CAnimationCopy CopyAnimation(CKalvettoDoc& doc) {
    CAnimationCopy a;
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        a.bits.push_back(doc.GetFrameBitmap(i)->Data()->mono);
        a.ids.push_back(doc.GetFrameId(i));
        a.times.push_back(doc.GetFrameTime(i));
    }
    a.nDefault = doc.GetDefaultFrameTime();
    return a;
}

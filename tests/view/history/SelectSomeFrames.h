#pragma once
// The random history tests' selection: a run of one to three frames from a frame picked at
// random, which becomes the current frame, as a click and a Shift-click on the Timeline give.

#include <algorithm>
#include <vector>

#include "view/KalvettoView.h"

// pick(n): a random number from 0 to n - 1.
template <class Pick>
void SelectSomeFrames(CKalvettoView& v, int nFrames, Pick&& pick) {
    const int a = pick(nFrames);
    const int b = std::min(nFrames - 1, a + pick(3));
    std::vector<int> sel;
    for (int i = a; i <= b; ++i)
        sel.push_back(i);
    v.m_selFrames.Reset(nFrames, a);
    v.m_selFrames.Select(sel);
    v.m_nCurFrame = a;
}

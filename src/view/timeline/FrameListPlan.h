#pragma once
// New frame orders for the timeline's edits, as lists of old indices: entry k of a plan is the
// old index of the frame that ends up at k. Pure index arithmetic, so that every drag direction
// and selection shape can be checked without frames.

#include <vector>

struct CMovePlan {
    std::vector<int> order;  // empty: the drop changes nothing
    int nFirst = 0;          // where the first moved frame lands
};

// The selected frames (ascending, of nCount) gathered, in their order, at gap nGap (0 … count:
// before the frame of that index, nCount after the last).
CMovePlan PlanMove(int nCount, const std::vector<int>& selected, int nGap);

// The selected positions (ascending) take their frames in reverse order; the others stay.
std::vector<int> PlanReverse(int nCount, const std::vector<int>& selected);

// Milliseconds typed by the user into a frame time (hundredths): rounded to tens, at least 10
// ms, at most nMaxTime hundredths; "default", "0" or an empty text give 0 (the animation's
// default applies). -1 for anything else.
int ParseFrameTimeMs(const char* pszText, int nMaxTime);

/*
 * Works out new frame orders and parses typed frame times, without touching a frame. PlanMove and
 * PlanReverse both put the selection into ascending order without duplicates or indices outside
 * the list, then build a list of old indices. An unchanged order comes back empty from PlanMove
 * but in full from PlanReverse. ParseFrameTimeMs stands apart and shares nothing with them.
 */
#include "view/timeline/FrameListPlan.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

CMovePlan PlanMove(int nCount, const std::vector<int>& selected, int nGap) {
    CMovePlan plan;
    if (nCount <= 0 || selected.empty())
        return plan;
    nGap = std::clamp(nGap, 0, nCount);
    std::vector<char> bMoved(static_cast<std::size_t>(nCount), 0);
    std::vector<int> moved;
    for (int i : selected) {
        if (i >= 0 && i < nCount && !bMoved[static_cast<std::size_t>(i)]) {
            bMoved[static_cast<std::size_t>(i)] = 1;
            moved.push_back(i);
        }
    }
    std::sort(moved.begin(), moved.end());
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(nCount));
    // The loop runs one step past the last frame so that gap nCount is reached too. Five frames
    // with 1 and 3 moved to gap 4 give 0, 2, 1, 3, 4 and nFirst = 2.
    for (int i = 0; i <= nCount; ++i) {
        if (i == nGap) {
            plan.nFirst = static_cast<int>(order.size());
            order.insert(order.end(), moved.begin(), moved.end());
        }
        if (i < nCount && !bMoved[static_cast<std::size_t>(i)])
            order.push_back(i);
    }
    bool bSame = true;
    for (int k = 0; k < nCount && bSame; ++k)
        bSame = order[static_cast<std::size_t>(k)] == k;
    if (!bSame)
        plan.order = std::move(order);
    return plan;
}

std::vector<int> PlanReverse(int nCount, const std::vector<int>& selected) {
    std::vector<int> order(static_cast<std::size_t>(std::max(0, nCount)));
    for (int k = 0; k < nCount; ++k)
        order[static_cast<std::size_t>(k)] = k;
    std::vector<int> pos;
    for (int i : selected)
        if (i >= 0 && i < nCount)
            pos.push_back(i);
    std::sort(pos.begin(), pos.end());
    pos.erase(std::unique(pos.begin(), pos.end()), pos.end());
    // One index climbs while the other falls: positions 1, 3, 4 of five give 0, 4, 2, 3, 1.
    for (std::size_t a = 0, b = pos.size(); a < pos.size(); ++a)
        order[static_cast<std::size_t>(pos[a])] = pos[--b];
    return order;
}

int ParseFrameTimeMs(const char* pszText, int nMaxTime) {
    std::string s = pszText ? pszText : "";
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
    s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
    std::string lower = s;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.empty() || lower == "default")
        return 0;
    if (lower.size() > 2 && lower.compare(lower.size() - 2, 2, "ms") == 0) {
        lower.resize(lower.size() - 2);
        while (!lower.empty() && std::isspace(static_cast<unsigned char>(lower.back())))
            lower.pop_back();
    }
    // Nine digits at most keep the value, and the 5 added below, within a 32-bit long. A sign or a
    // decimal point is refused.
    if (lower.empty() || lower.size() > 9 ||
        !std::all_of(lower.begin(), lower.end(), [](unsigned char c) { return std::isdigit(c); }))
        return -1;
    const long ms = std::strtol(lower.c_str(), nullptr, 10);
    if (ms == 0)
        return 0;
    // 14 ms gives 1, 15 ms gives 2, and 3 ms is raised from 0 to 1, because 0 would mean the
    // default.
    const long t = std::max(1L, (ms + 5) / 10);
    return t > nMaxTime ? -1 : static_cast<int>(t);
}

#pragma once
// The one statistic of every ratio the benchmarks report: both sides run in turn, ours then
// theirs, pair after pair, so that a change of the machine's speed (it is shared) meets both
// alike; each pair gives a ratio theirs / ours, and the median of those ratios is quoted, beside
// the median time of each side.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace benchpair {

constexpr int kPairs = 9;

struct Figures {
    double dOurs = 0;    // median seconds of our side
    double dTheirs = 0;  // median seconds of the other side
    double dRatio = 0;   // median of the pairs' theirs / ours: above 1, ours is faster
};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// A side for Compare: the wall seconds of one run of work, measured over nRepeats runs in a row
// so that work of a millisecond or less is not lost in the clock's own cost.
template <class Work>
auto Timed(Work work, int nRepeats = 1) {
    return [work = std::move(work), nRepeats]() mutable {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < nRepeats; ++i)
            work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() /
               nRepeats;
    };
}

// ours and theirs each return the seconds of one run (timed by Timed, or by the other side
// itself when it runs in a process of its own and its start is not part of the job). One
// warm-up of each, then nPairs pairs. A side that cannot run returns 0 or less: no figures.
template <class Ours, class Theirs>
Figures Compare(Ours&& ours, Theirs&& theirs, int nPairs = kPairs) {
    if (ours() <= 0 || theirs() <= 0)
        return {};
    std::vector<double> a, b, r;
    for (int i = 0; i < nPairs; ++i) {
        const double dA = ours(), dB = theirs();
        if (dA <= 0 || dB <= 0)
            return {};
        a.push_back(dA);
        b.push_back(dB);
        r.push_back(dB / dA);
    }
    return {Median(a), Median(b), Median(r)};
}

// Runs a shell command and reads the seconds it prints on its first line; 0 when it fails.
inline double SecondsPrintedBy(const std::string& strCommand) {
    double d = 0;
    if (FILE* p = ::popen((strCommand + " 2>/dev/null").c_str(), "r")) {
        if (std::fscanf(p, "%lf", &d) != 1)
            d = 0;
        if (::pclose(p) != 0)
            d = 0;
    }
    return d;
}

}  // namespace benchpair

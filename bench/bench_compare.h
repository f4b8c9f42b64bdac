#pragma once
// Side-by-side timing for benchmarks that report a ratio against a reference: both sides are
// timed here, with the same statistic (the best of kRuns runs after one warm-up), so that the
// ratio compares like with like whatever Google Benchmark's own loop measures.

#include <algorithm>
#include <chrono>

namespace benchcompare {

constexpr int kRuns = 7;

// The shortest of kRuns runs of work, in seconds.
template <class Work>
double BestSeconds(Work&& work) {
    work();  // warm up
    double best = 1e30;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        best = std::min(best,
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    return best;
}

}  // namespace benchcompare

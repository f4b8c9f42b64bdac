#pragma once
// Side-by-side figures for the raster benchmarks: each benchmark records its time per
// iteration under a name, and at exit the pairs are printed with their ratio.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace rasterbench {

class Ratios {
  public:
    static Ratios& Get() {
        static Ratios r;
        return r;
    }
    void Record(const std::string& name, double secondsPerIteration) {
        m_times[name] = secondsPerIteration;
    }
    void Pair(std::string fast, std::string reference) {
        m_pairs.emplace_back(std::move(fast), std::move(reference));
    }
    ~Ratios() {
        for (const auto& [fast, ref] : m_pairs) {
            auto f = m_times.find(fast), r = m_times.find(ref);
            if (f == m_times.end() || r == m_times.end() || f->second <= 0)
                continue;
            std::printf("%-28s %10.3f ms   %-28s %10.3f ms   ratio %.1fx\n", fast.c_str(),
                        f->second * 1e3, ref.c_str(), r->second * 1e3, r->second / f->second);
        }
    }

  private:
    std::map<std::string, double> m_times;
    std::vector<std::pair<std::string, std::string>> m_pairs;
};

// Runs body once per iteration and records the mean wall time under name.
template <class Body>
void Measure(benchmark::State& state, const std::string& name, Body&& body) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    std::int64_t n = 0;
    for (auto _ : state) {
        body();
        ++n;
    }
    const double seconds = std::chrono::duration<double>(clock::now() - start).count();
    if (n > 0)
        Ratios::Get().Record(name, seconds / static_cast<double>(n));
}

}  // namespace rasterbench

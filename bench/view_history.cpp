// A drawing action's recording and its Undo on a 1024 × 1024 frame.

#include <benchmark/benchmark.h>

#include "../tests/view/ViewFakes.h"

namespace {

void BM_TakeSnapshotAndUndo_1024(benchmark::State& state) {
    ViewFixture f(1, CSize(1024, 1024));
    for (auto _ : state) {
        f.Draw(10, 10);  // press snapshot, release snapshot
        f.view->OnEditUndo();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TakeSnapshotAndUndo_1024)->Unit(benchmark::kMicrosecond);

void BM_TakeSnapshot_1024(benchmark::State& state) {
    ViewFixture f(1, CSize(1024, 1024));
    for (auto _ : state) {
        f.view->TakeSnapshot(HISTORY_PICTURE);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TakeSnapshot_1024)->Unit(benchmark::kMicrosecond);

}  // namespace

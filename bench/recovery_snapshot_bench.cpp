// The autosave's snapshot is taken on the UI thread: 500 frames of 1024 x 1024 must copy well
// under 20 ms to leave drawing smooth. "Reused" is every autosave after the first (the buffer of
// the last written snapshot comes back); "Fresh" allocates and first-touches all 64 MiB.
// The write itself runs on the worker thread and is timed apart.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "document/KalvettoDoc.h"
#include "document/recovery/RecoverySnapshot.h"
#include "document/recovery/RecoveryStore.h"

namespace {

CKalvettoDoc& BigAnimation() {
    static CKalvettoDoc doc;
    if (doc.GetFrameCount() == 0) {
        doc.SetFrameSize(CSize(1024, 1024));
        for (int i = 0; i < 500; ++i)
            doc.AddFrame();
    }
    return doc;
}

void BM_SnapshotReused(benchmark::State& state) {
    CKalvettoDoc& doc = BigAnimation();
    RecoverySnapshot snapshot;
    TakeRecoverySnapshot(doc, snapshot);
    for (auto _ : state) {
        TakeRecoverySnapshot(doc, snapshot);
        benchmark::DoNotOptimize(snapshot.bits.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(snapshot.bits.size()));
}

void BM_SnapshotFresh(benchmark::State& state) {
    CKalvettoDoc& doc = BigAnimation();
    for (auto _ : state) {
        RecoverySnapshot snapshot;
        TakeRecoverySnapshot(doc, snapshot);
        benchmark::DoNotOptimize(snapshot.bits.data());
    }
}

void BM_WriteCopy(benchmark::State& state) {
    CKalvettoDoc& doc = BigAnimation();
    RecoverySnapshot snapshot;
    TakeRecoverySnapshot(doc, snapshot);
    const auto folder = std::filesystem::temp_directory_path() / "kalvetto-bench-recovery";
    CRecoveryStore store(folder.string(), ::getpid(), 0);
    for (auto _ : state)
        store.WriteCopy(snapshot);
    store.RemoveCopy();
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SnapshotReused)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotFresh)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

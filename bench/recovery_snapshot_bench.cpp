// The autosave's snapshot is taken on the UI thread and must stay well under 20 ms at any size.
// It shares the frames' bits copy-on-write: "Take" is the stall of one autosave at 500, 2,000 and
// 12,000 frames of 1024 x 1024 (64 MiB, 250 MiB and 1.5 GiB of frames); "FirstStroke" is what the
// first change of a frame costs while a copy is being written (that frame gets bits of its own,
// and the old ones count in the memory budget until the copy is written).
// The write itself runs on the worker thread and is timed apart.

#include <benchmark/benchmark.h>

#include <iterator>
#include <map>
#include <unistd.h>

#include "document/KalvettoDoc.h"
#include "document/recovery/RecoverySnapshot.h"
#include "document/recovery/RecoveryStore.h"
#include "../tests/support/ScratchFolder.h"

namespace {

CKalvettoDoc& BigAnimation(int nFrames) {
    static std::map<int, CKalvettoDoc> docs;
    CKalvettoDoc& doc = docs[nFrames];
    if (doc.GetFrameCount() == 0) {
        for (auto it = docs.begin(); it != docs.end();)  // one at a time: 1.5 GiB is plenty
            it = it->first == nFrames ? std::next(it) : docs.erase(it);
        doc.SetFrameSize(CSize(1024, 1024));
        for (int i = 0; i < nFrames; ++i)
            doc.AddFrame();
    }
    return doc;
}

void BM_SnapshotTake(benchmark::State& state) {
    CKalvettoDoc& doc = BigAnimation(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
        benchmark::DoNotOptimize(snapshot.frames.data());
        state.PauseTiming();
        snapshot = {};  // released: the next one starts from frames of their own
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(doc.GetFrameCount());
}

void BM_SnapshotFirstStroke(benchmark::State& state) {
    CKalvettoDoc& doc = BigAnimation(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
        state.ResumeTiming();
        doc.GetFrameDC(7)->FillSolidRect(0, 0, 8, 8, RGB(0, 0, 0));
        state.PauseTiming();
        snapshot = {};
        state.ResumeTiming();
    }
}

void BM_WriteCopy(benchmark::State& state) {
    CKalvettoDoc& doc = BigAnimation(500);
    const testsupport::ScratchFolder folder;
    CRecoveryStore store(folder.Str(), ::getpid(), 0);
    for (auto _ : state) {
        const RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
        store.WriteCopy(snapshot);
    }
    store.RemoveCopy();
}

}  // namespace

BENCHMARK(BM_SnapshotTake)->Arg(500)->Arg(2000)->Arg(12000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SnapshotFirstStroke)->Arg(500)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteCopy)->Unit(benchmark::kMillisecond)->Iterations(3);

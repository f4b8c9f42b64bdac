// The history's costs: a drawing action's recording and Undo on a 1024 × 1024 frame; Undo and
// Redo of a stroke on a frame 2,000 frames away in a 5,000-frame animation, with the Timeline's
// catch-up (its scroll to the frame) included; an import of 100 frames of 1024² as one step, and
// the bytes that step holds.

#include <benchmark/benchmark.h>

#include <chrono>

#include "../tests/view/ViewFakes.h"
#include "view/history/FrameSpliceChange.h"
#include "view/ports/TimelinePort.h"
#include "view/timeline/TimelineModel.h"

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

class ScrollCountingPort : public ITimelinePort {
  public:
    void SetStripExtent(int, int) override {}
    void RepaintCells(int, int) override {}
    void ScrollCellIntoView(int nIndex) override {
        nScrolledTo = nIndex;
        ++nScrolls;
    }
    void SetTotalsText(const std::string&) override {}
    int nScrolledTo = -1;
    int nScrolls = 0;
};

// 5,000 frames of 1024 × 1024: 640 MiB of frames. The stroke is on frame 1,000; each timed Undo
// and each timed Redo starts from frame 3,000 (the move there is not timed).
struct FarStroke {
    FarStroke() : f(5000, CSize(1024, 1024)), model(f.doc, *f.view, port) {
        model.Sync();
        f.view->GoToFrameKeepingHistory(1000);
        f.Draw(10, 10);
        f.Draw(11, 10);
    }
    void AwayAndBack() {
        f.view->GoToFrameKeepingHistory(3000);
        model.Sync();
    }
    // One command and the strip's catch-up, timed.
    double Timed(UINT nID) {
        const auto t0 = std::chrono::steady_clock::now();
        f.view->OnCommand(nID);
        model.Sync();
        const auto t1 = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(t1 - t0).count();
    }
    ViewFixture f;
    ScrollCountingPort port;
    CTimelineModel model;
};

void BM_UndoRedoStroke2000FramesAway(benchmark::State& state) {
    FarStroke s;
    const bool bUndo = state.range(0) == 0;
    state.SetLabel(bUndo ? "Undo + Timeline sync" : "Redo + Timeline sync");
    if (!bUndo)
        s.f.view->OnCommand(ID_EDIT_UNDO);
    bool bWent = true;
    for (auto _ : state) {
        s.AwayAndBack();
        state.SetIterationTime(s.Timed(bUndo ? ID_EDIT_UNDO : ID_EDIT_REDO));
        bWent = bWent && s.port.nScrolledTo == 1000 && s.f.view->m_nCurFrame == 1000;
        // Back to where the next timed command starts from.
        s.AwayAndBack();
        s.f.view->OnCommand(bUndo ? ID_EDIT_REDO : ID_EDIT_UNDO);
    }
    if (!bWent)
        state.SkipWithError("the command did not go to the stroke's frame");
}
BENCHMARK(BM_UndoRedoStroke2000FramesAway)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMillisecond);

// An import of 100 frames of 1024 × 1024 into a 10-frame animation, as one step: the bytes the
// history counts for it against the imported frames' own bytes (their pixels and frame
// objects), and the frames the step holds: none while done (they are the animation's), the
// imported ones, moved, once undone.
void BM_Import100FramesAsOneStep(benchmark::State& state) {
    const CSize size(1024, 1024);
    const double nOwn = 100.0 * static_cast<double>(GetFrameByteSize(size) + sizeof(CFrame));
    double nCounted = 0;  // what the history's byte limit counts for the step
    double nHeldDone = 0;  // frames the step holds, done and undone
    double nHeldUndone = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ViewFixture f(10, size);
        CKalvettoDoc imported;
        imported.SetFrameSize(size);
        for (int i = 0; i < 100; ++i)
            imported.AddFrame();
        const double nBefore = static_cast<double>(f.view->HistoryBytes());
        state.ResumeTiming();
        f.view->InsertImportedFrames(imported, "in.gif");
        state.PauseTiming();
        nCounted = static_cast<double>(f.view->HistoryBytes()) - nBefore;
        const auto& pStep = f.view->m_historyStep[static_cast<std::size_t>(f.view->m_nHistoryPos - 1)];
        const auto* pSplice = dynamic_cast<const CFrameSpliceChange*>(pStep.pChange.get());
        nHeldDone = pSplice ? static_cast<double>(pSplice->HeldFrameCount()) : -1;
        f.view->OnCommand(ID_EDIT_UNDO);
        nHeldUndone = pSplice ? static_cast<double>(pSplice->HeldFrameCount()) : -1;
        if (f.doc.GetFrameCount() != 10)
            state.SkipWithError("Undo did not take the imported frames away");
        state.ResumeTiming();
    }
    state.counters["step_bytes_counted"] = nCounted;
    state.counters["frames_own_bytes"] = nOwn;
    state.counters["bookkeeping_bytes"] = nCounted - nOwn;
    state.counters["frames_held_done"] = nHeldDone;
    state.counters["frames_held_undone"] = nHeldUndone;
}
BENCHMARK(BM_Import100FramesAsOneStep)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

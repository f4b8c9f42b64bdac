// Play in the canvas against the preview player on 1,024 x 1,024 frames at zoom 2, the
// Timeline shown: how much longer than its time each frame stays on the screen (its lateness).
// Both play in one run, in turns of a round each, so that their figures come from one machine
// state; the load average before and after is printed beside them.
//
// Under an X server (xvfb-run -a -s "-screen 0 1280x1024x24" bench_shell_play_lateness) a frame
// is on the screen once the server has answered; on the offscreen platform (scripts/bench) the
// figures hold the editor's own work only. Args: frames a round, rounds, what moves (0: every
// row of every frame, 1: a 64 × 64 block).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QToolBar>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/AppCommands.h"
#include "app/CanvasPlayer.h"
#include "app/CommandActions.h"
#include "app/CompositionRoot.h"
#include "app/ControlBars.h"
#include "app/MainFrame.h"
#include "dialogs/CPlayDlg.h"
#include "document/KalvettoDoc.h"
#include "timing/PlaybackLateness.h"
#include "view/KalvettoView.h"
#include "shell_bench_main.h"

using namespace playback_timing;

namespace {

const CSize kFrameSize(1024, 1024);
constexpr int kZoom = 2;

void PrintLoad(const char* pszWhen) {
    double load[3] = {0, 0, 0};
    if (getloadavg(load, 3) == 3)
        std::printf("load average %s: %.2f %.2f %.2f\n", pszWhen, load[0], load[1], load[2]);
}

// One round of the preview player from the first frame: the lateness of nFrames frames.
std::vector<double> PlayerRound(CKalvettoDoc& doc, int nFrames) {
    std::vector<std::int64_t> shown;
    std::vector<int> times;
    CSteadyPreviewClock clock;  // the player's own
    CPlayDlg dlg(nullptr, &doc, kZoom, 0, doc.GetFrameCount() - 1);
    dlg.SetShownCallback([&](int nIndex) {
        shown.push_back(clock.GetTickMicros());
        times.push_back(doc.GetFrameTime(nIndex));
        if (static_cast<int>(shown.size()) > nFrames)
            dlg.done(0);
    });
    dlg.DoModal();
    return Lateness(shown, times);
}

// The whole editor as the user has it, as large as the screen lets it be, on the frames.
std::unique_ptr<CShellParts> OpenEditor(int nFrames, FrameMotion motion) {
    std::unique_ptr<CShellParts> shell = ComposeShell();
    CKalvettoDoc frames;
    MakeFrames(frames, nFrames, kFrameSize, motion);
    shell->pCommands->TakeRecovered(frames, "", DocumentFormat::Klv001);
    shell->pDoc->SetModifiedFlag(false);  // closing asks nothing
    shell->pFrame->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    shell->pFrame->Bars().m_wndTimeline->setVisible(true);
    shell->pFrame->show();
    shell->pFrame->SetZoomFactor(kZoom);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    return shell;
}

// One round of play in the canvas from the first frame, as Enter starts it.
std::vector<double> CanvasRound(CShellParts& shell, int nFrames) {
    CKalvettoView& view = *shell.pView;
    std::vector<std::int64_t> shown;
    std::vector<int> times;
    QEventLoop loop;
    shell.pCanvasPlayer->SetShownCallback([&](int nIndex) {
        shell.pFrame->ScheduleIdleUpdate();  // the panes and bars follow, as they do for the user
        shown.push_back(shell.pCanvasPlayer->Clock().GetTickMicros());
        times.push_back(shell.pDoc->GetFrameTime(nIndex));
        if (static_cast<int>(shown.size()) > nFrames && view.IsPlayingInCanvas()) {
            view.StopPlayingInCanvas();
            loop.quit();
        }
    });
    view.m_nCurFrame = 0;
    shell.pFrame->Actions().Send(ID_VIEW_PLAY_IN_CANVAS);
    loop.exec();
    shell.pCanvasPlayer->SetShownCallback([&shell](int) { shell.pFrame->ScheduleIdleUpdate(); });
    return Lateness(shown, times);
}

void SetCounters(benchmark::State& state, const char* pszSide, const std::vector<double>& v) {
    const std::string side(pszSide);
    state.counters[side + "_median_ms"] = Percentile(v, 0.5);
    state.counters[side + "_max_ms"] = Percentile(v, 1.0);
    state.counters[side + "_over_5ms"] = static_cast<double>(CountOver(v, 5.0));
}

void BM_PlayLateness(benchmark::State& state) {
    const int nFrames = static_cast<int>(state.range(0));
    const int nRounds = static_cast<int>(state.range(1));
    const FrameMotion motion = state.range(2) == 0 ? FrameMotion::Everywhere : FrameMotion::Block;
    CKalvettoDoc doc;
    MakeFrames(doc, nFrames, kFrameSize, motion);
    const std::unique_ptr<CShellParts> pShell = OpenEditor(nFrames, motion);
    CShellParts& shell = *pShell;
    std::vector<double> player;
    std::vector<double> canvas;
    PrintLoad("before");
    for (auto _ : state) {
        for (int i = 0; i < nRounds; ++i) {
            const std::vector<double> p = PlayerRound(doc, nFrames);
            player.insert(player.end(), p.begin(), p.end());
            const std::vector<double> c = CanvasRound(shell, nFrames);
            canvas.insert(canvas.end(), c.begin(), c.end());
        }
    }
    PrintLoad("after");
    const QToolBar* pTimeline = shell.pFrame->Bars().m_wndTimeline;
    std::printf("canvas at zoom %d, Timeline %s, window %dx%d, on %s; %s\n", shell.pView->m_nZoom,
                pTimeline->isVisible() ? "shown" : "hidden", shell.pFrame->width(),
                shell.pFrame->height(), qPrintable(QGuiApplication::platformName()),
                motion == FrameMotion::Everywhere ? "every row changes" : "a block moves");
    PrintLateness("player", player);
    PrintLateness("canvas", canvas);
    if (player.empty() || canvas.empty()) {
        state.SkipWithError("no frame was shown");
        return;
    }
    SetCounters(state, "player", player);
    SetCounters(state, "canvas", canvas);
}
BENCHMARK(BM_PlayLateness)
    ->Args({100, 3, 0})
    ->Args({100, 3, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunShellBenchmarks(argc, argv);
}

// Measures the preview player's timekeeping on a real window system: a run of 200 frames of
// mixed times (1, 2, 5 and 25 hundredths) is played in the preview dialog at zoom 3, and the
// moment each frame has reached the X server is taken. A frame's lateness is how much longer
// than its time × 10 ms it stayed up. Also reports the CPU the process used while playing.
//
//   xvfb-run -a kalvetto-player-timing [frames]
//   xvfb-run -a -s "-screen 0 1280x1024x24" kalvetto-player-timing --canvas [frames]
//
// With --canvas, frames of 1024 × 1024 are played twice in one run: in the preview dialog at
// zoom 2 (reduced as it must be to fit the screen), then in the canvas of the whole editor at
// zoom 2 with the Timeline shown, so that the two lateness figures come from one machine state.

#include <sys/resource.h>

#include <QApplication>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include <QMainWindow>
#include <QScreen>
#include <cstring>

#include "app/AppCommands.h"
#include "app/CanvasPlayer.h"
#include "app/CommandActions.h"
#include "app/CompositionRoot.h"
#include "app/MainFrame.h"
#include "dialogs/CPlayDlg.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(p * (v.size() - 1) + 0.5));
    return v[i];
}

// The system's clock, remembering every reading: the player reads it at every tick.
class CRecordingClock : public IPreviewClock {
  public:
    std::int64_t GetTickMicros() override {
        const std::int64_t n = m_steady.GetTickMicros();
        if (m_reads.size() < m_reads.capacity())
            m_reads.push_back(n);
        return n;
    }
    void SleepUntil(std::int64_t nTick) override { m_steady.SleepUntil(nTick); }
    CSteadyPreviewClock m_steady;
    std::vector<std::int64_t> m_reads;
};

// Frames that differ, so that every frame is really drawn: a diagonal band that moves.
void MakeFrames(CKalvettoDoc& doc, int nFrames, CSize sizeFrame) {
    const int times[] = {1, 2, 5, 25};
    doc.SetFrameSize(sizeFrame);
    for (int i = 0; i < nFrames; ++i) {
        doc.AddFrame();
        doc.SetFrameTime(i, times[i % 4]);
        BitmapData& d = *doc.GetFrameBitmap(i)->Data();
        for (int y = 0; y < d.height; ++y) {
            for (int x = 0; x < d.width; ++x) {
                if ((x + y + 3 * i) % 40 < 12) {
                    d.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
                }
            }
        }
    }
}

// Lateness of each interval between two frames shown: how much longer than its time the
// earlier one stayed up.
std::vector<double> Lateness(const std::vector<std::int64_t>& shownMicros,
                             const std::vector<int>& times) {
    std::vector<double> lateness;
    for (std::size_t k = 0; k + 1 < shownMicros.size(); ++k)
        lateness.push_back((shownMicros[k + 1] - shownMicros[k]) / 1000.0 - 10.0 * times[k]);
    return lateness;
}

void PrintLateness(const char* label, const std::vector<double>& lateness) {
    const auto nOver = [&](double dMs) {
        return std::count_if(lateness.begin(), lateness.end(), [&](double d) { return d > dMs; });
    };
    std::printf("%s: %zu frames, lateness ms: median %.3f  p95 %.3f  max %.3f; later than 1 ms: "
                "%td, later than 5 ms: %td\n",
                label, lateness.size(), Percentile(lateness, 0.5), Percentile(lateness, 0.95),
                Percentile(lateness, 1.0), nOver(1.0), nOver(5.0));
}

// The player and the canvas on 1024 × 1024 frames at zoom 2, one after the other.
int CompareWithCanvas(int nFrames) {
    const CSize sizeFrame(1024, 1024);
    CKalvettoDoc doc;
    MakeFrames(doc, nFrames, sizeFrame);
    std::vector<std::int64_t> shown;
    std::vector<int> times;
    {
        CPlayDlg dlg(nullptr, &doc, 2, 0, nFrames - 1);
        dlg.SetShownCallback([&](int nIndex) {
            shown.push_back(dlg.GetSequence().GetLastTick());
            times.push_back(doc.GetFrameTime(nIndex));
            if (static_cast<int>(shown.size()) > nFrames)
                dlg.done(0);
        });
        dlg.DoModal();
        std::printf("player at zoom 2, shown at 1:%d\n",
                    1024 / std::max(1, dlg.GetLayout().rcFrame.Width()));
        PrintLateness("player", Lateness(shown, times));
    }

    std::unique_ptr<CShellParts> shell = ComposeShell();
    CKalvettoDoc copy;
    MakeFrames(copy, nFrames, sizeFrame);
    shell->pCommands->TakeRecovered(copy, "", DocumentFormat::Klv001);
    // As large as the screen lets it be, as a user playing a big frame would have it.
    shell->pFrame->resize(QGuiApplication::primaryScreen()->availableGeometry().size());
    shell->pFrame->show();
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    CKalvettoView& view = *shell->pView;
    shown.clear();
    times.clear();
    bool bDone = false;
    const double dCpuStart = CpuSeconds();
    shell->pCanvasPlayer->SetShownCallback([&](int nIndex) {
        shell->pFrame->ScheduleIdleUpdate();
        shown.push_back(shell->pCanvasPlayer->Clock().GetTickMicros());
        times.push_back(doc.GetFrameTime(nIndex));
        if (static_cast<int>(shown.size()) > nFrames && !bDone) {
            bDone = true;
            view.StopPlayingInCanvas();
            // Quitting closes the window, which would ask to save the animation.
            shell->pDoc->SetModifiedFlag(false);
            QTimer::singleShot(0, qApp, [] { qApp->quit(); });
        }
    });
    // The times of the frames before each shown one: the canvas starts at frame 0.
    view.m_nCurFrame = 0;
    shell->pFrame->Actions().Send(ID_VIEW_PLAY_IN_CANVAS);
    QApplication::exec();
    const double dCpu = CpuSeconds() - dCpuStart;
    std::printf("canvas at zoom %d, Timeline %s, window %dx%d\n", view.m_nZoom,
                shell->pTimeline != nullptr ? "shown" : "absent", shell->pFrame->width(),
                shell->pFrame->height());
    PrintLateness("canvas", Lateness(shown, times));
    std::printf("CPU while the canvas played: %.2f s\n", dCpu);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], "--canvas") == 0)
        return CompareWithCanvas(argc > 2 ? std::max(2, std::atoi(argv[2])) : 200);
    const int nFrames = argc > 1 ? std::max(2, std::atoi(argv[1])) : 200;

    CKalvettoDoc doc;
    MakeFrames(doc, nFrames, CSize(160, 120));

    using Clock = std::chrono::steady_clock;
    std::vector<Clock::time_point> shown;
    std::vector<int> indices;
    shown.reserve(nFrames + 2);
    indices.reserve(nFrames + 2);
    double dCpuStart = 0;
    Clock::time_point wallStart;

    CRecordingClock clock;
    clock.m_reads.reserve(1 << 20);
    std::vector<std::int64_t> dues;  // when each shown frame may give way, on the player's clock
    dues.reserve(nFrames + 2);
    CPlayDlg dlg(nullptr, &doc, 3, 0, nFrames - 1, &clock);
    dlg.SetShownCallback([&](int nIndex) {
        if (static_cast<int>(shown.size()) > nFrames)
            return;
        // On the screen: the player reads its clock once the window system has the frame.
        shown.push_back(
            Clock::time_point(std::chrono::microseconds(dlg.GetSequence().GetLastTick())));
        indices.push_back(nIndex);
        dues.push_back(dlg.GetSequence().GetDueTick());
        if (shown.size() == 1) {
            dCpuStart = CpuSeconds();
            wallStart = shown.front();
        }
        if (static_cast<int>(shown.size()) == nFrames + 1) {
            // What drawing and showing one frame costs, on its own.
            std::vector<double> draw, sync;
            for (int i = 0; i < 100; ++i) {
                const auto t0 = Clock::now();
                dlg.DrawFrame();
                const auto t1 = Clock::now();
                QGuiApplication::sync();
                const auto t2 = Clock::now();
                draw.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                sync.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
            }
            std::printf("drawing a frame (magnify, paint, flush), ms: median %.3f  max %.3f\n",
                        Percentile(draw, 0.5), Percentile(draw, 1.0));
            std::printf("X server round trip after it, ms: median %.3f  max %.3f\n",
                        Percentile(sync, 0.5), Percentile(sync, 1.0));
            dlg.done(0);
        }
    });
    dlg.DoModal();
    const double dCpu = CpuSeconds() - dCpuStart;
    const double dWall = std::chrono::duration<double>(shown.back() - wallStart).count();

    // Interval k is the time frame indices[k] stayed up.
    std::vector<double> lateness;
    for (std::size_t k = 0; k + 1 < shown.size(); ++k) {
        const double dUp =
            std::chrono::duration<double, std::milli>(shown[k + 1] - shown[k]).count();
        lateness.push_back(dUp - 10.0 * doc.GetFrameTime(indices[k]));
    }
    const double dMin = *std::min_element(lateness.begin(), lateness.end());
    const double dMax = *std::max_element(lateness.begin(), lateness.end());
    const auto nOver = [&](double dMs) {
        return std::count_if(lateness.begin(), lateness.end(), [&](double d) { return d > dMs; });
    };
    std::printf("frames measured: %zu (times 1, 2, 5, 25 hundredths in turn, zoom 3)\n",
                lateness.size());
    std::printf("lateness per frame, ms: min %.3f  median %.3f  p95 %.3f  p99 %.3f  max %.3f\n",
                dMin, Percentile(lateness, 0.5), Percentile(lateness, 0.95),
                Percentile(lateness, 0.99), dMax);
    std::printf("frames later than 1 ms: %td, later than 5 ms: %td, shorter than their time: %td\n",
                nOver(1.0), nOver(5.0),
                std::count_if(lateness.begin(), lateness.end(), [](double d) { return d < 0; }));
    // The tick that ended each frame against the moment it was due, and from there to the new
    // frame on the screen (the player reads the clock once more when it is).
    std::vector<double> tickLate, tickGap, drawn;
    for (std::size_t k = 0; k + 1 < dues.size(); ++k) {
        const auto it = std::lower_bound(clock.m_reads.begin(), clock.m_reads.end(), dues[k]);
        if (it == clock.m_reads.end())
            continue;
        tickLate.push_back((*it - dues[k]) / 1000.0);
        if (it + 1 != clock.m_reads.end())
            drawn.push_back((*(it + 1) - *it) / 1000.0);
    }
    for (std::size_t i = 1; i < clock.m_reads.size(); ++i) {
        tickGap.push_back((clock.m_reads[i] - clock.m_reads[i - 1]) / 1000.0);
    }
    std::printf("the tick that ends a frame, after its due time, ms: median %.3f  max %.3f\n",
                Percentile(tickLate, 0.5), Percentile(tickLate, 1.0));
    std::printf("from that tick to the new frame on the screen, ms: median %.3f  max %.3f\n",
                Percentile(drawn, 0.5), Percentile(drawn, 1.0));
    std::printf("clock readings: %zu, gap median %.3f ms\n", clock.m_reads.size(),
                Percentile(tickGap, 0.5));
    std::printf("CPU while playing: %.2f s of %.2f s wall, %.1f %% of one core\n", dCpu, dWall,
                100.0 * dCpu / dWall);
    return 0;
}

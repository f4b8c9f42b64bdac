// Measures the preview player's timekeeping on a real window system: a run of 200 frames of
// mixed times (1, 2, 5 and 25 hundredths) is played in the preview dialog at zoom 3, and the
// moment each frame has reached the X server is taken. A frame's lateness is how much longer
// than its time × 10 ms it stayed up. Also reports the CPU the process used while playing.
//
//   xvfb-run -a kalvetto-player-timing [frames]
//
// Play in the canvas is set against the player by bench/shell_play_lateness.cpp.

#include <sys/resource.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "PlaybackLateness.h"
#include "dialogs/CPlayDlg.h"
#include "document/KalvettoDoc.h"

using namespace playback_timing;

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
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

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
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
    // When each shown frame was put up and when it may give way, on the player's clock.
    std::vector<std::int64_t> putUps;
    std::vector<std::int64_t> dues;
    putUps.reserve(nFrames + 2);
    dues.reserve(nFrames + 2);
    CPlayDlg dlg(nullptr, &doc, 3, 0, nFrames - 1, &clock);
    dlg.SetShownCallback([&](int nIndex) {
        if (static_cast<int>(shown.size()) > nFrames)
            return;
        // On the screen: the player calls once the window system has the frame.
        shown.push_back(Clock::now());
        indices.push_back(nIndex);
        putUps.push_back(dlg.GetSequence().GetLastTick());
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
    std::printf("frames measured: %zu (times 1, 2, 5, 25 hundredths in turn, zoom 3)\n",
                lateness.size());
    std::printf("lateness per frame, ms: min %.3f  median %.3f  p95 %.3f  p99 %.3f  max %.3f\n",
                dMin, Percentile(lateness, 0.5), Percentile(lateness, 0.95),
                Percentile(lateness, 0.99), dMax);
    std::printf("frames later than 1 ms: %td, later than 5 ms: %td, shorter than their time: %td\n",
                CountOver(lateness, 1.0), CountOver(lateness, 5.0),
                std::count_if(lateness.begin(), lateness.end(), [](double d) { return d < 0; }));
    // The change that ended each frame against the moment it was due, and from there to the
    // new frame on the screen.
    std::vector<double> tickLate, tickGap, drawn;
    for (std::size_t k = 0; k + 1 < dues.size(); ++k) {
        tickLate.push_back((putUps[k + 1] - dues[k]) / 1000.0);
        const auto up = Clock::time_point(std::chrono::microseconds(putUps[k + 1]));
        drawn.push_back(std::chrono::duration<double, std::milli>(shown[k + 1] - up).count());
    }
    for (std::size_t i = 1; i < clock.m_reads.size(); ++i) {
        tickGap.push_back((clock.m_reads[i] - clock.m_reads[i - 1]) / 1000.0);
    }
    std::printf("the change that ends a frame, after its due time, ms: median %.3f  max %.3f\n",
                Percentile(tickLate, 0.5), Percentile(tickLate, 1.0));
    std::printf("from that change to the new frame on the screen, ms: median %.3f  max %.3f\n",
                Percentile(drawn, 0.5), Percentile(drawn, 1.0));
    std::printf("clock readings: %zu, gap median %.3f ms\n", clock.m_reads.size(),
                Percentile(tickGap, 0.5));
    std::printf("CPU while playing: %.2f s of %.2f s wall, %.1f %% of one core\n", dCpu, dWall,
                100.0 * dCpu / dWall);
    return 0;
}

// The Qt side of a canvas update, end to end: a mouse move delivered to the canvas, the view's
// compose and present, and the paint of what became dirty; and the repaint after a scroll.
// Run with QT_QPA_PLATFORM=offscreen, or under an X server to include the flush to the screen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>

#include <memory>
#include <string>

#include "app/CanvasWidget.h"
#include "app/CompositionRoot.h"
#include "app/MainFrame.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"
#include "shell_bench_events.h"
#include "shell_bench_main.h"

namespace {

// Counts the window pixels each paint of the canvas covers, to report beside the time.
class PaintCounter : public QObject {
  public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++nPaints;
            for (const QRect& r : static_cast<QPaintEvent*>(event)->region())
                nPixels += static_cast<double>(r.width()) * r.height();
        }
        return false;
    }
    double nPaints = 0;
    double nPixels = 0;
};

struct Shell {
    std::unique_ptr<CShellParts> parts;
    PaintCounter counter;

    CKalvettoView& View() { return *parts->pView; }
    CCanvasWidget& Canvas() { return *parts->pCanvas; }

    // Three frames of the given size, the middle one current with both neighbours tinted in.
    void Reset(int cx, int cy, int nZoom) {
        CKalvettoDoc& doc = *parts->pDoc;
        doc.DeleteContents();
        doc.SetFrameSize(CSize(cx, cy));
        for (int i = 0; i < 3; ++i)
            doc.AddFrame();
        View().OnInitialUpdate();
        View().m_nCurFrame = 1;
        View().m_bOverlayPrev = View().m_bOverlayNext = true;
        View().RenderOverlays();
        View().SetZoom(nZoom);
        Canvas().SetScrollPos(ScrollBar::Horz, 0);
        Canvas().SetScrollPos(ScrollBar::Vert, 0);
        View().m_pWnd->Invalidate(EraseBackground::No);
        Settle();
        counter.nPaints = counter.nPixels = 0;
    }
    static void Settle() { SettleEvents(); }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        SendMouse(Canvas().viewport(), type, p, button, buttons);
    }
};

Shell& TheShell() {
    static Shell* shell = [] {
        auto* s = new Shell;
        s->parts = ComposeShell(nullptr);
        s->parts->pFrame->resize(1280, 960);
        s->parts->pFrame->show();
        s->Canvas().viewport()->installEventFilter(&s->counter);
        Shell::Settle();
        return s;
    }();
    return *shell;
}

void Report(benchmark::State& state, const Shell& s) {
    const double n = static_cast<double>(state.iterations());
    state.counters["paints/iter"] = s.counter.nPaints / n;
    state.counters["px/paint"] = s.counter.nPaints > 0 ? s.counter.nPixels / s.counter.nPaints : 0;
}

// One pen stroke step: the move, then the event loop paints the rectangle the view presented.
void BM_PenMove(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    Shell& s = TheShell();
    s.Reset(size, size, zoom);
    // Near the picture's top left corner, so the stroke stays on it at every size and zoom.
    const CPoint start = s.View().FrameToWindow(CPoint(20, 20));
    const QPoint centre(start.x, start.y);
    s.Send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    s.Settle();
    s.counter.nPaints = s.counter.nPixels = 0;
    int i = 0;
    for (auto _ : state) {
        // A small back-and-forth stroke of two frame pixels a step.
        const int dx = ((i++ & 7) - 4) * 2 * zoom;
        s.Send(QEvent::MouseMove, centre + QPoint(dx, dx / 2), Qt::NoButton, Qt::LeftButton);
        s.Settle();
    }
    s.Send(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    s.Settle();
    Report(state, s);
}
BENCHMARK(BM_PenMove)
    ->Args({160, 1})
    ->Args({160, 4})
    ->Args({160, 10})
    ->Args({1024, 1})
    ->Args({1024, 4})
    ->Args({1024, 10})
    ->Unit(benchmark::kMicrosecond);

// The parts of a pen step apart: the present of a small rectangle with its paint, and the
// pointer position written into the status bar with the repaint that causes.
void BM_PresentOnly(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    Shell& s = TheShell();
    s.Reset(size, size, zoom);
    int i = 0;
    for (auto _ : state) {
        const int x = 100 + (i++ & 7) * 2;
        s.View().PresentImage(nullptr, CRect(x - 2, 100 - 2, x + 3, 100 + 3));
        s.Settle();
    }
    Report(state, s);
}
BENCHMARK(BM_PresentOnly)->Args({1024, 1})->Args({1024, 4})->Unit(benchmark::kMicrosecond);

// Two presents far apart before one paint: the paint gets a region of two rectangles.
void BM_PresentTwoApart(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    Shell& s = TheShell();
    s.Reset(size, size, zoom);
    int i = 0;
    for (auto _ : state) {
        const int x = 10 + (i++ & 7) * 2;
        s.View().PresentImage(nullptr, CRect(x - 2, 10 - 2, x + 3, 10 + 3));
        s.View().PresentImage(nullptr, CRect(x + 50, 60, x + 55, 65));
        s.Settle();
    }
    Report(state, s);
}
BENCHMARK(BM_PresentTwoApart)
    ->Args({1024, 1})
    ->Args({1024, 4})
    ->Args({1024, 10})
    ->Unit(benchmark::kMicrosecond);

void BM_StatusPosition(benchmark::State& state) {
    Shell& s = TheShell();
    s.Reset(1024, 1024, 4);
    int i = 0;
    for (auto _ : state) {
        s.View().m_pFrameWnd->SetStatusText(0, std::to_string(100 + (i++ & 7)) + ",100");
        s.Settle();
    }
    Report(state, s);
}
BENCHMARK(BM_StatusPosition)->Unit(benchmark::kMicrosecond);

// A scroll by one step, then the repaint of the viewport it causes.
void BM_ScrollRepaint(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    Shell& s = TheShell();
    s.Reset(size, size, zoom);
    QScrollBar* bar = s.Canvas().verticalScrollBar();
    int i = 0;
    for (auto _ : state) {
        bar->setValue((i++ & 1) ? 64 : 0);
        s.Settle();
    }
    Report(state, s);
}
BENCHMARK(BM_ScrollRepaint)->Args({1024, 4})->Args({1024, 10})->Unit(benchmark::kMicrosecond);

// The whole canvas again, recomposed: what a frame change or an undo costs on the Qt side.
void BM_InvalidateRepaint(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int zoom = static_cast<int>(state.range(1));
    Shell& s = TheShell();
    s.Reset(size, size, zoom);
    for (auto _ : state) {
        s.View().m_pWnd->Invalidate(EraseBackground::No);
        s.Settle();
    }
    Report(state, s);
}
BENCHMARK(BM_InvalidateRepaint)
    ->Args({160, 4})
    ->Args({1024, 1})
    ->Args({1024, 4})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return RunShellBenchmarks(argc, argv);
}

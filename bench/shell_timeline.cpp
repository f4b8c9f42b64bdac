// The timeline strip in the composed shell: the paint of the visible strip of a 5,000-frame
// animation of 1,024 x 1,024 (with its thumbnails kept, and scrolled to cells never drawn), a pen
// stroke's step with the strip shown and hidden, and opening a 5,000-frame file with the strip
// shown and hidden. Run with QT_QPA_PLATFORM=offscreen.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QToolBar>

#include <memory>
#include <random>

#include "app/AppCommands.h"
#include "app/CanvasWidget.h"
#include "app/CompositionRoot.h"
#include "app/ControlBars.h"
#include "app/MainFrame.h"
#include "app/TimelineStrip.h"
#include "document/io/ArchiveFile.h"
#include "document/KalvettoDoc.h"
#include "document/OpenDocument.h"
#include "view/KalvettoView.h"
#include "view/timeline/TimelineModel.h"
#include "shell_bench_main.h"

namespace {

void Settle() {
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

CShellParts& TheShell() {
    static CShellParts* parts = [] {
        CShellParts* p = ComposeShell(nullptr).release();
        p->pFrame->resize(1400, 900);
        p->pFrame->show();
        Settle();
        return p;
    }();
    return *parts;
}

// n frames of size x size, each with a few random strokes, the view started afresh on them.
void Fill(CShellParts& s, int n, int size) {
    CKalvettoDoc& doc = *s.pDoc;
    doc.DeleteContents();
    doc.SetFrameSize(CSize(size, size));
    std::mt19937 rng(3);
    for (int i = 0; i < n; ++i) {
        doc.AddFrame();
        BitmapData& d = *doc.GetFrameBitmap(i)->Data();
        for (int k = 0; k < 8; ++k) {
            const int y = static_cast<int>(rng() % size);
            for (int x = static_cast<int>(rng() % size), j = 0; j < 100 && x < size; ++j, ++x)
                d.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
        }
    }
    s.pView->OnInitialUpdate();
    s.pView->m_pWnd->Invalidate(EraseBackground::No);
    s.pFrame->OnIdleUpdate();
    Settle();
}

// The 5,000 frames of 1,024 x 1,024 every benchmark here works on, made once.
void FillLong(CShellParts& s) {
    static bool bFilled = false;
    if (!bFilled)
        Fill(s, 5000, 1024);
    bFilled = true;
}

void ShowStrip(CShellParts& s, bool bShown) {
    s.pFrame->Bars().m_wndTimeline->setVisible(bShown);
    Settle();
}

void BM_StripPaintKept(benchmark::State& state) {
    CShellParts& s = TheShell();
    ShowStrip(s, true);
    FillLong(s);
    CTimelineStrip& strip = *s.pTimeline;
    strip.horizontalScrollBar()->setValue(2500 * strip.Model().Layout().Pitch());
    strip.viewport()->repaint();
    for (auto _ : state)
        strip.viewport()->repaint();
    int a = 0;
    int b = 0;
    strip.Model().Layout().VisibleRange(strip.ScrollX(), strip.viewport()->width(), &a, &b);
    state.counters["cells"] = b - a + 1;
}
BENCHMARK(BM_StripPaintKept)->Unit(benchmark::kMicrosecond);

// Every paint shows cells never drawn: all their thumbnails are made.
void BM_StripPaintNewCells(benchmark::State& state) {
    CShellParts& s = TheShell();
    ShowStrip(s, true);
    FillLong(s);
    CTimelineStrip& strip = *s.pTimeline;
    const int page = strip.viewport()->width() + strip.Model().Layout().Pitch();
    int x = 0;
    for (auto _ : state) {
        x = (x + page) % (4900 * strip.Model().Layout().Pitch());
        strip.horizontalScrollBar()->setValue(x);
        strip.viewport()->repaint();
    }
}
BENCHMARK(BM_StripPaintNewCells)->Unit(benchmark::kMicrosecond);

// A pen step on a 1,024 x 1,024 frame, zoom 1, with the strip shown or hidden; the difference
// is the strip's share (its 30-a-second thumbnail refresh included).
void BM_PenMove(benchmark::State& state) {
    CShellParts& s = TheShell();
    FillLong(s);
    ShowStrip(s, state.range(0) != 0);
    s.pView->m_nCurFrame = 10;
    s.pView->RefreshCurrentFrame();
    s.pFrame->OnIdleUpdate();
    Settle();
    QWidget* vp = s.pCanvas->viewport();
    const CPoint start = s.pView->FrameToWindow(CPoint(40, 40));
    const QPoint centre(start.x - s.pCanvas->GetScrollPosition().x,
                        start.y - s.pCanvas->GetScrollPosition().y);
    const auto send = [&](QEvent::Type type, QPoint p, Qt::MouseButton b, Qt::MouseButtons bs) {
        QMouseEvent e(type, QPointF(p), QPointF(vp->mapToGlobal(p)), b, bs, Qt::NoModifier);
        QApplication::sendEvent(vp, &e);
    };
    send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    Settle();
    const std::uint64_t nMade = s.pTimeline->Model().ThumbnailsMade();
    // A stroke that keeps reaching white pixels, row after row, so that the picture changes
    // at every step, also in the benchmark's later rounds.
    static int i = 0;
    for (auto _ : state) {
        const int step = 2 * i++;
        const QPoint p(step % 900, (step / 900) % 800);
        send(QEvent::MouseMove, centre + p, Qt::NoButton, Qt::LeftButton);
        Settle();
    }
    send(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    Settle();
    state.counters["thumbs/iter"] = static_cast<double>(s.pTimeline->Model().ThumbnailsMade() - nMade) /
                                    static_cast<double>(state.iterations());
}
// Shown and hidden twice each, in turn, so that neither gets the warm start.
BENCHMARK(BM_PenMove)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// File Open of 5,000 frames of 1,024 x 1,024 (655 MB), through to the first paint.
void BM_Open5000(benchmark::State& state) {
    CShellParts& s = TheShell();
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        Fill(s, 5000, 1024);
        path = dir.filePath(QStringLiteral("long.klv"));
        SaveDocumentFile(*s.pDoc, path.toStdString());
        s.pDoc->SetModifiedFlag(false);
    }
    ShowStrip(s, state.range(0) != 0);
    for (auto _ : state) {
        s.pDoc->SetModifiedFlag(false);
        s.pCommands->OpenDocumentFile(path);
        s.pFrame->OnIdleUpdate();
        QApplication::sendPostedEvents();
        s.pFrame->repaint();
    }
}
BENCHMARK(BM_Open5000)
    ->Arg(1)
    ->Arg(0)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(4)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    return RunShellBenchmarks(argc, argv);
}

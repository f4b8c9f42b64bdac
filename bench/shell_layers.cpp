// One pen step on a 1024 × 1024 frame at zoom 2, end to end on the Qt side (the mouse move, the
// stroke, the compose of the changed rectangle, its present and the paint), as it is drawn today
// (the onion skin's one frame each side) and with everything under and around the frame: a
// backdrop, a reference picture at 50 % and six onion frames, once plain and once with fade and
// loop chosen in "Onion skin options" as the user would. All in one run; run with
// QT_QPA_PLATFORM=offscreen, or under an X server to include the flush to the screen. For
// figures that hold on a busy machine, add --benchmark_repetitions=N
// --benchmark_enable_random_interleaving=true and read the medians.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "app/AppCommands.h"
#include "app/CanvasWidget.h"
#include "app/CompositionRoot.h"
#include "app/MainFrame.h"
#include "app/ReferenceShell.h"
#include "dialogs/COnionSkinDlg.h"
#include "dialogs/DialogScript.h"
#include "document/KalvettoDoc.h"
#include "shell_bench_events.h"
#include "shell_bench_main.h"
#include "view/CommandIds.h"
#include "view/KalvettoView.h"

namespace {

constexpr int kSize = 1024;
constexpr int kZoom = 2;

// What is under and around the frame.
enum Layers : int {
    kToday = 0,          // one onion frame each side, nothing more
    kPlainOnion = 1,     // backdrop, reference at 50 %, three onion frames each side
    kFadeLoopOnion = 2,  // the same with fade and loop, on the first frame so that the loop wraps
};

const char* LayersLabel(int nLayers) {
    switch (nLayers) {
        case kPlainOnion:
            return "backdrop, reference 50 %, 6 onion frames";
        case kFadeLoopOnion:
            return "backdrop, reference 50 %, 6 onion frames, fade and loop";
        default:
            return "as today";
    }
}

struct Shell {
    std::unique_ptr<CShellParts> parts;
    QTemporaryDir dir;
    std::optional<CReferenceOptions> reference;

    CKalvettoView& View() { return *parts->pView; }
    CKalvettoDoc& Doc() { return *parts->pDoc; }

    // Seven frames of scattered strokes, the fourth current (the first with the loop); the
    // layers as nLayers says.
    void Reset(int nLayers) {
        const bool bLayers = nLayers != kToday;
        Doc().DeleteContents();
        Doc().SetFrameSize(CSize(kSize, kSize));
        std::mt19937 rng(7);
        std::uniform_int_distribution<int> pos(0, kSize - 1);
        for (int i = 0; i < 7; ++i) {
            Doc().AddFrame();
            CDC* pDC = Doc().GetFrameDC(i);
            for (int k = 0; k < 4000; ++k)
                pDC->SetPixel(pos(rng), pos(rng), RGB(0, 0, 0));
        }
        const int nOnion = bLayers ? 3 : 1;
        Doc().SetPrevOverlayCount(nOnion);
        Doc().SetNextOverlayCount(nOnion);
        if (bLayers) {
            auto pBackdrop = std::make_unique<CFrame>(kSize, kSize);
            for (int x = 0; x < kSize; ++x)
                pBackdrop->m_dc.SetPixel(x, kSize - 100, RGB(0, 0, 0));
            Doc().SetBackdrop(std::move(pBackdrop));
        }
        View().OnInitialUpdate();
        ChooseOnionOptions(nLayers == kFadeLoopOnion);
        View().m_nCurFrame = nLayers == kFadeLoopOnion ? 0 : 3;
        View().RenderOverlays();
        View().SetZoom(kZoom);
        reference.reset();
        if (bLayers) {
            // A photograph-like picture: a smooth gradient with noise.
            QImage picture(800, 600, QImage::Format_RGB32);
            for (int y = 0; y < picture.height(); ++y) {
                for (int x = 0; x < picture.width(); ++x) {
                    const int g = (x * 255 / picture.width() + (x * y) % 31) & 0xFF;
                    picture.setPixel(x, y, qRgb(g, g, g));
                }
            }
            const QString path = dir.filePath(QStringLiteral("reference.png"));
            picture.save(path, "PNG");
            CReferenceOptions options;
            options.strPath = path.toStdString();
            options.nOpacity = 50;
            reference = options;
        }
        parts->pCommands->OnCommand(ID_FILE_REFERENCE);
        View().m_pWnd->Invalidate(EraseBackground::No);
        Settle();
    }
    // Through "Onion skin options...", as the menu sends it: "Defaults", then fade and loop.
    void ChooseOnionOptions(bool bFadeLoop) {
        std::vector<DialogScript::Step> steps = {ClickControl(COnionSkinDlg::IDC_DEFAULTS)};
        if (bFadeLoop) {
            steps.push_back(ClickControl(COnionSkinDlg::IDC_FADE));
            steps.push_back(ClickControl(COnionSkinDlg::IDC_LOOP));
        }
        steps.push_back(ClickControl(IDOK));
        DialogScript script(std::move(steps));
        parts->pFrame->OnCommand(ID_VIEW_ONION_OPTIONS);
    }
    // Whether the onion skin is what nLayers asks for.
    bool OnionAsAsked(int nLayers) const {
        const COnionOptions& options = parts->pView->m_onion;
        const bool bFadeLoop = nLayers == kFadeLoopOnion;
        if (options.bFade != bFadeLoop || options.bLoop != bFadeLoop)
            return false;
        const std::vector<COnionLayer> layers = parts->pView->PlanOnion();
        const int nCurrent = parts->pView->m_nCurFrame;
        const bool bWraps = std::any_of(layers.begin(), layers.end(), [&](const COnionLayer& l) {
            return l.role == OnionRole::Previous && l.nFrame > nCurrent;
        });
        return layers.size() == (nLayers == kToday ? 2u : 6u) && bWraps == bFadeLoop;
    }
    static void Settle() { SettleEvents(); }
    void Send(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons buttons) {
        SendMouse(parts->pCanvas->viewport(), type, p, button, buttons);
    }
};

Shell& TheShell() {
    static Shell* shell = [] {
        auto* s = new Shell;
        s->parts = ComposeShell(nullptr);
        s->parts->pReference->SetDialog([s](const std::optional<CReferenceOptions>&) {
            return std::optional<std::optional<CReferenceOptions>>(s->reference);
        });
        s->parts->pFrame->resize(1280, 960);
        s->parts->pFrame->show();
        Shell::Settle();
        return s;
    }();
    return *shell;
}

// The shell set up for the benchmark's case, or the benchmark skipped with the reason.
Shell& ShellFor(benchmark::State& state) {
    const int nLayers = static_cast<int>(state.range(0));
    Shell& s = TheShell();
    s.Reset(nLayers);
    if (nLayers != kToday && s.View().ShownReference() == nullptr)
        state.SkipWithError("the reference picture is not shown");
    if (!s.OnionAsAsked(nLayers))
        state.SkipWithError("the onion skin is not the one asked for");
    state.SetLabel(LayersLabel(nLayers));
    return s;
}

// A small back-and-forth stroke of two frame pixels a step, as the user's hand moves.
void BM_PenStep1024Zoom2(benchmark::State& state) {
    Shell& s = ShellFor(state);
    const CPoint start = s.View().FrameToWindow(CPoint(60, 60));
    const QPoint centre(start.x, start.y);
    s.Send(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton);
    s.Settle();
    int i = 0;
    for (auto _ : state) {
        const int dx = ((i++ & 7) - 4) * 2 * kZoom;
        s.Send(QEvent::MouseMove, centre + QPoint(dx, dx / 2), Qt::NoButton, Qt::LeftButton);
        s.Settle();
    }
    s.Send(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton);
    s.Settle();
}
BENCHMARK(BM_PenStep1024Zoom2)->DenseRange(kToday, kFadeLoopOnion)->Unit(benchmark::kMicrosecond);

// The view's part of the same step alone: the compose of the rectangle a pen move changes and
// its present, without Qt's event and paint.
void BM_ComposePresentPenRect(benchmark::State& state) {
    Shell& s = ShellFor(state);
    int x = 0;
    for (auto _ : state) {
        const CRect rc(100 + x, 200, 106 + x, 205);
        s.View().ComposeImage(rc);
        s.View().PresentImage(nullptr, rc);
        x = (x + 7) & 511;
        benchmark::ClobberMemory();
    }
    s.Settle();
}
BENCHMARK(BM_ComposePresentPenRect)
    ->DenseRange(kToday, kFadeLoopOnion)
    ->Unit(benchmark::kMicrosecond);

// A whole-frame compose, as a frame change or an undo makes it.
void BM_ComposeWhole(benchmark::State& state) {
    Shell& s = ShellFor(state);
    for (auto _ : state) {
        s.View().ComposeImage();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ComposeWhole)->DenseRange(kToday, kFadeLoopOnion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return RunShellBenchmarks(argc, argv);
}

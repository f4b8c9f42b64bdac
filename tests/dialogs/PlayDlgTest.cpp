// The preview player on the offscreen platform: layout, picture, timing on a fake clock, ending.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QProgressBar>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QMouseEvent>
#include <QToolButton>
#include <QTimer>
#include <algorithm>

#include "dialogs/CPlayDlg.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogScript.h"
#include "document/KalvettoDoc.h"

namespace {

class FakeClock : public IPreviewClock {
  public:
    std::int64_t GetTickMicros() override {
        const std::int64_t n = m_nNow;
        m_nNow += m_nAfterFirstRead;  // time that passes once the run has started
        m_nAfterFirstRead = 0;
        return n;
    }
    void SleepUntil(std::int64_t nTick) override { m_nNow = std::max(m_nNow, nTick); }
    std::int64_t m_nNow = 1'000'000;
    std::int64_t m_nAfterFirstRead = 0;
};

// A 160 × 120 animation of n white frames; frame i has a black pixel at (i, 0).
void MakeFrames(CKalvettoDoc& doc, int n) {
    for (int i = 0; i < n; ++i) {
        doc.AddFrame();
        BYTE* pBits = doc.GetFrameBitmap(i)->GetBits();
        pBits[i / 8] = static_cast<BYTE>(pBits[i / 8] & ~(0x80 >> (i % 8)));
    }
}

// Runs the event loop until pred holds or a second has passed.
template <class Pred>
bool WaitFor(Pred pred, int nMaxMs = 1000) {
    QElapsedTimer timer;
    timer.start();
    while (!pred() && timer.elapsed() < nMaxMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return pred();
}

QRect Geometry(QDialog& dlg, int nID) {
    return FindControl(&dlg, nID)->geometry();
}

TEST(PlayDlg, LayoutAndPictureAtZoom3) {
    CKalvettoDoc doc;
    MakeFrames(doc, 2);
    CPlayDlg dlg(nullptr, &doc, 3, 0, 1);
    bool bChecked = false;
    DialogScript script({[&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Preview");
        EXPECT_EQ(Geometry(d, CPlayDlg::IDC_PICTURE), QRect(0, 0, 482, 362));
        EXPECT_EQ(Geometry(d, CPlayDlg::IDC_COUNTER), QRect(0, 366, 482, 16));
        EXPECT_EQ(dlg.GetCounterText(), "1 / 2");
        EXPECT_EQ(Geometry(d, CPlayDlg::IDC_PROGRESS), QRect(0, 390, 482, 14));
        // The controls' row, five buttons of 30, centred under the bar; Close below it.
        EXPECT_EQ(Geometry(d, CPlayDlg::IDC_FIRST), QRect(166, 408, 30, 24));
        EXPECT_EQ(Geometry(d, CPlayDlg::IDC_LOOP), QRect(286, 408, 30, 24));
        EXPECT_EQ(Geometry(d, CPlayDlg::IDC_CLOSE), QRect(195, 436, 92, 24));
        EXPECT_EQ(d.size(), QSize(482, 468));
        EXPECT_EQ(FindControl(&d, CPlayDlg::IDC_STEP_FORWARD)->toolTip(), "Step forward (Right)");
        EXPECT_EQ(FindControl(&d, CPlayDlg::IDC_PLAY_PAUSE)->toolTip(), "Pause (Space)");
        EXPECT_TRUE(qobject_cast<QPushButton*>(FindControl(&d, CPlayDlg::IDC_CLOSE))->isDefault());
        // The frame fills (1, 1) to (481, 361): a 480 × 360 picture, 3 × 3 blocks.
        const QImage& image = dlg.GetPicture();
        EXPECT_EQ(image.size(), QSize(480, 360));
        EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
        EXPECT_EQ(image.pixel(2, 2), 0xFF000000u);
        EXPECT_EQ(image.pixel(3, 0), 0xFFFFFFFFu);
        EXPECT_EQ(image.pixel(0, 3), 0xFFFFFFFFu);
        EXPECT_EQ(image.pixel(479, 359), 0xFFFFFFFFu);
        bChecked = true;
        qobject_cast<QPushButton*>(FindControl(&d, CPlayDlg::IDC_CLOSE))->click();
    }});
    EXPECT_EQ(dlg.DoModal(), 0);
    EXPECT_TRUE(bChecked);
}

TEST(PlayDlg, PlaysOnTheClockAndKeepsThePictureOfAMissingFrame) {
    CKalvettoDoc doc;
    MakeFrames(doc, 3);
    doc.SetFrameTime(1, 25);
    FakeClock clock;
    // Segment 2 to 4 of a 3-frame animation: indices 1, 2 and the missing 3.
    CPlayDlg dlg(nullptr, &doc, 1, 1, 3, &clock);
    clock.m_nAfterFirstRead = 40'000;  // the window comes up 40 ms after the start
    DialogScript script({[&](QDialog& d) {
        // The first frame's time counts from when the window first showed it, not from the
        // start before the window was up.
        EXPECT_TRUE(WaitFor([&] { return dlg.GetSequence().GetLastTick() == 1'040'000; }));
        auto* pProgress = qobject_cast<QProgressBar*>(FindControl(&d, CPlayDlg::IDC_PROGRESS));
        EXPECT_EQ(dlg.GetCurrent(), 1);
        EXPECT_EQ(pProgress->minimum(), 1);
        EXPECT_EQ(pProgress->maximum(), 3);
        EXPECT_EQ(pProgress->value(), 1);
        EXPECT_EQ(dlg.GetPicture().pixel(1, 0), 0xFF000000u);

        clock.m_nNow += 248'000;            // frame 1's own time is 25: 2 ms to go
        WaitFor([] { return false; }, 50);  // many ticks
        EXPECT_EQ(dlg.GetCurrent(), 1);
        clock.m_nNow += 2'000;
        EXPECT_TRUE(WaitFor([&] { return dlg.GetCurrent() == 2; }));
        EXPECT_EQ(pProgress->value(), 2);
        EXPECT_EQ(dlg.GetPicture().pixel(2, 0), 0xFF000000u);

        clock.m_nNow += 100'000;  // the default time
        EXPECT_TRUE(WaitFor([&] { return dlg.GetCurrent() == 3; }));
        // No frame 3: the picture still shows frame 2.
        EXPECT_EQ(dlg.GetPicture().pixel(2, 0), 0xFF000000u);
        EXPECT_EQ(dlg.GetPicture().pixel(1, 0), 0xFFFFFFFFu);

        clock.m_nNow += 100'000;  // it lasts the default time, then the run starts over
        EXPECT_TRUE(WaitFor([&] { return dlg.GetCurrent() == 1; }));
        EXPECT_EQ(pProgress->value(), 1);
        d.close();
    }});
    dlg.DoModal();
    EXPECT_TRUE(script.Finished());
}

void Press(QDialog& d, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(d.focusWidget() ? d.focusWidget() : &d, &press);
}

// Space pauses and resumes; paused, Left and Right step through the run and wrap at its ends;
// Home goes to the run's first frame; the counter follows; Enter still closes.
TEST(PlayDlg, TheKeysPauseStepAndRewind) {
    CKalvettoDoc doc;
    MakeFrames(doc, 4);
    FakeClock clock;
    CPlayDlg dlg(nullptr, &doc, 1, 0, 3, &clock);
    DialogScript script({[&](QDialog& d) {
        EXPECT_TRUE(WaitFor([&] { return dlg.GetSequence().GetLastTick() != 0; }));
        Press(d, Qt::Key_Space);
        clock.m_nNow += 10'000'000;  // long past any frame's time: paused, nothing moves
        WaitFor([] { return false; }, 30);
        EXPECT_EQ(dlg.GetCurrent(), 0);
        struct Step {
            Qt::Key key;
            int nExpected;  // the frame on show after the key
        };
        const Step steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Right, 2}, {Qt::Key_Right, 3},
                              {Qt::Key_Right, 0}, {Qt::Key_Left, 3},  {Qt::Key_Left, 2},
                              {Qt::Key_Home, 0},  {Qt::Key_Left, 3}};
        for (const Step& step : steps) {
            Press(d, step.key);
            EXPECT_EQ(dlg.GetCurrent(), step.nExpected) << step.key;
            EXPECT_EQ(dlg.GetCounterText(), QStringLiteral("%1 / 4").arg(step.nExpected + 1));
            // The picture is that frame's: its black pixel is at (index, 0).
            EXPECT_EQ(dlg.GetPicture().pixel(step.nExpected, 0), 0xFF000000u);
            auto* pProgress = qobject_cast<QProgressBar*>(FindControl(&d, CPlayDlg::IDC_PROGRESS));
            EXPECT_EQ(pProgress->value(), step.nExpected);
        }
        // Resumed, the frame on show keeps its whole time from now, then the run goes on.
        Press(d, Qt::Key_Space);
        WaitFor([] { return false; }, 30);
        EXPECT_EQ(dlg.GetCurrent(), 3);
        clock.m_nNow += 100'000;
        EXPECT_TRUE(WaitFor([&] { return dlg.GetCurrent() == 0; }));
        // Playing, the arrows do nothing; Home still rewinds.
        Press(d, Qt::Key_Right);
        EXPECT_EQ(dlg.GetCurrent(), 0);
        Press(d, Qt::Key_Return);
    }});
    EXPECT_EQ(dlg.DoModal(), 0);
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(dlg.isVisible());
}

void ClickAt(QWidget* pWidget, QPoint pt) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(pt), pWidget->mapToGlobal(QPointF(pt)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(pt), pWidget->mapToGlobal(QPointF(pt)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

// The controls' row: the step buttons pause and step, play/pause says which it will do, the bar
// seeks where it is clicked, and without the loop the run stays on its last frame.
TEST(PlayDlg, TheControlsStepSeekAndStopAtTheEndWithoutTheLoop) {
    CKalvettoDoc doc;
    MakeFrames(doc, 4);
    FakeClock clock;
    CPlayDlg dlg(nullptr, &doc, 1, 0, 3, &clock);
    DialogScript script({[&](QDialog& d) {
        EXPECT_TRUE(WaitFor([&] { return dlg.GetSequence().GetLastTick() != 0; }));
        const auto click = [&](int nID) {
            qobject_cast<QToolButton*>(FindControl(&d, nID))->click();
        };
        click(CPlayDlg::IDC_STEP_FORWARD);
        EXPECT_TRUE(dlg.GetSequence().IsPaused());
        EXPECT_EQ(dlg.GetCurrent(), 1);
        EXPECT_EQ(dlg.GetPicture().pixel(1, 0), 0xFF000000u);
        EXPECT_EQ(FindControl(&d, CPlayDlg::IDC_PLAY_PAUSE)->toolTip(), "Play (Space)");
        click(CPlayDlg::IDC_STEP_BACK);
        click(CPlayDlg::IDC_STEP_BACK);
        EXPECT_EQ(dlg.GetCurrent(), 3);
        click(CPlayDlg::IDC_FIRST);
        EXPECT_EQ(dlg.GetCurrent(), 0);
        // Each of the four frames owns a quarter of the bar.
        QWidget* pBar = FindControl(&d, CPlayDlg::IDC_PROGRESS);
        const int y = pBar->height() / 2;
        ClickAt(pBar, QPoint(pBar->width() * 5 / 8, y));
        EXPECT_EQ(dlg.GetCurrent(), 2);
        ClickAt(pBar, QPoint(pBar->width() - 1, y));
        EXPECT_EQ(dlg.GetCurrent(), 3);
        // Without the loop, playing from frame 2 ends on frame 3 and stays there.
        click(CPlayDlg::IDC_LOOP);
        ClickAt(pBar, QPoint(pBar->width() * 5 / 8, y));
        click(CPlayDlg::IDC_PLAY_PAUSE);
        EXPECT_FALSE(dlg.GetSequence().IsPaused());
        for (int i = 0; i < 3; ++i) {
            clock.m_nNow += 200'000;
            WaitFor([] { return false; }, 20);
        }
        EXPECT_EQ(dlg.GetCurrent(), 3);
        EXPECT_TRUE(dlg.GetSequence().IsPaused());
        EXPECT_EQ(FindControl(&d, CPlayDlg::IDC_PLAY_PAUSE)->toolTip(), "Play (Space)");
        // Play again starts the run over.
        click(CPlayDlg::IDC_PLAY_PAUSE);
        EXPECT_EQ(dlg.GetCurrent(), 0);
        Press(d, Qt::Key_Escape);
    }});
    dlg.DoModal();
    EXPECT_TRUE(script.Finished());
}

// A frame larger than the screen is shown reduced into greys, and the counter's row says by
// how much.
TEST(PlayDlg, AFrameLargerThanTheScreenIsReducedAndSaysSo) {
    CKalvettoDoc doc;
    doc.SetFrameSize(CSize(1024, 1024));
    doc.AddFrame();
    // The left half black: a reduced pixel straddling no edge is black or white, not grey.
    BitmapData& d = *doc.GetFrameBitmap(0)->Data();
    for (int y = 0; y < 1024; ++y)
        std::fill_n(d.MonoRow(y), 64, BYTE{0});
    CPlayDlg dlg(nullptr, &doc, 2, 0, 0);
    DialogScript script({[&](QDialog& dd) {
        const CPreviewFit fit = dlg.GetFit();
        EXPECT_EQ(fit.nScale, 1);
        EXPECT_GT(fit.nDivisor, 1);
        const QRect rcScreen = dd.screen()->availableGeometry();
        EXPECT_LE(dd.frameGeometry().height(), rcScreen.height());
        auto* pReduction = qobject_cast<QLabel*>(FindControl(&dd, CPlayDlg::IDC_REDUCTION));
        EXPECT_EQ(pReduction->text(), QStringLiteral("1:%1").arg(fit.nDivisor));
        const QImage& image = dlg.GetPicture();
        EXPECT_EQ(image.width(), (1024 + fit.nDivisor - 1) / fit.nDivisor);
        EXPECT_EQ(image.pixel(0, 0), 0xFF000000u);
        EXPECT_EQ(image.pixel(image.width() - 1, 0), 0xFFFFFFFFu);
        Press(dd, Qt::Key_Escape);
    }});
    dlg.DoModal();
    EXPECT_TRUE(script.Finished());
}

TEST(PlayDlg, EscapeAndTheCloseBoxEndItLikeClose) {
    for (const bool bCloseBox : {false, true}) {
        CKalvettoDoc doc;
        MakeFrames(doc, 1);
        CPlayDlg dlg(nullptr, &doc, 2, 0, 0);
        DialogScript script({[bCloseBox](QDialog& d) {
            if (bCloseBox) {
                d.close();
                return;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(d.focusWidget() ? d.focusWidget() : &d, &press);
        }});
        dlg.DoModal();
        EXPECT_TRUE(script.Finished());
        EXPECT_FALSE(dlg.isVisible());
        // One frame: the bar stays empty at its start, not a busy animation.
        auto* pProgress = qobject_cast<QProgressBar*>(FindControl(&dlg, CPlayDlg::IDC_PROGRESS));
        EXPECT_EQ(pProgress->value(), pProgress->minimum());
        EXPECT_LT(pProgress->minimum(), pProgress->maximum());
    }
}

}  // namespace

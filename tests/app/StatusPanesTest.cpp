// The status panes: formats of the four fact panes (times stored in hundredths, printed in
// milliseconds), widths for their widest texts in the font they are painted with.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QStatusBar>

#include "app/StatusPanes.h"

namespace {

TEST(StatusPanes, FormatsTheFacts) {
    struct Case {
        StatusFacts facts;
        std::array<const char*, 4> texts;
    };
    const Case cases[] = {
        // A new animation: the frame uses the default time of 10 hundredths.
        {{160, 120, 10, 0, 0, 1},
         {"Frame dimensions: 160x120", "Default Frame Time Exposure: 100 ms",
          "Frame Time Exposure: 100 ms", "Frame: 1/1"}},
        // Its own time of 1 s, on the last of 12 frames.
        {{160, 120, 10, 100, 11, 12},
         {"Frame dimensions: 160x120", "Default Frame Time Exposure: 100 ms",
          "Frame Time Exposure: 1000 ms", "Frame: 12/12"}},
        {{160, 120, 1, 3, 0, 2},
         {"Frame dimensions: 160x120", "Default Frame Time Exposure: 10 ms",
          "Frame Time Exposure: 30 ms", "Frame: 1/2"}},
        // The largest stored times.
        {{1024, 8, 65535, 32767, 0, 3},
         {"Frame dimensions: 1024x8", "Default Frame Time Exposure: 655350 ms",
          "Frame Time Exposure: 327670 ms", "Frame: 1/3"}},
    };
    for (const Case& c : cases) {
        const auto texts = CStatusPanes::Format(c.facts);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(texts[i].toStdString(), c.texts[i]);
    }
}

TEST(StatusPanes, FactPanesStartWithTheirTemplatesAndShowTheWidestTextsWhole) {
    const char* templates[] = {"Frame dimensions: 9999x9999", "Default Frame Time Exposure: 20 ms",
                               "Frame Time Exposure: 2000 ms", "Frame: 0000/0000"};
    const auto widest = CStatusPanes::Format({65535, 65535, 65535, 65535, 65534, 65535});
    for (int nPixels : {9, 12, 20, 31}) {
        QStatusBar bar;
        QFont font = bar.font();
        font.setPixelSize(nPixels);
        CStatusPanes panes(bar);
        bar.setFont(font);  // after the panes exist, as a change of screen or style would do
        bar.resize(4000, 60);
        bar.show();
        QApplication::processEvents();
        EXPECT_EQ(panes.Text(0), "Ready");
        for (int i = 1; i <= 4; ++i) {
            QLabel* pane = panes.Pane(i);
            EXPECT_EQ(pane->text(), templates[i - 1]);
            const QFontMetrics fm = pane->fontMetrics();
            for (const QString& text : {QString::fromUtf8(templates[i - 1]), widest[i - 1]})
                EXPECT_GE(pane->contentsRect().width(), fm.horizontalAdvance(text))
                    << nPixels << "px " << text.toStdString();
            EXPECT_LE(pane->width(),
                      fm.horizontalAdvance(widest[i - 1]) + 16 + fm.averageCharWidth());
        }
    }
}

// A bar narrower than the panes shrinks them: each keeps to its own place.
TEST(StatusPanes, ANarrowBarCutsTextsInsteadOfOverlapping) {
    QStatusBar bar;
    CStatusPanes panes(bar);
    bar.resize(300, 30);
    bar.show();
    QApplication::processEvents();
    for (int i = 1; i < 4; ++i)
        EXPECT_LE(panes.Pane(i)->geometry().right(), panes.Pane(i + 1)->geometry().left()) << i;
    EXPECT_LE(panes.Pane(4)->geometry().right(), bar.width());
}

// What the view says shows at once, even while a long task holds the window; the facts follow
// every frame of play and paint with the window's next painting.
TEST(StatusPanes, TheMessagePaintsAtOnceAndTheFactsWithTheNextPainting) {
    struct PaintCounter : QObject {
        int n = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    };
    QStatusBar bar;
    CStatusPanes panes(bar);
    bar.resize(1200, 30);
    bar.show();
    QApplication::processEvents();
    PaintCounter message;
    PaintCounter frame;
    panes.Pane(0)->installEventFilter(&message);
    panes.Pane(4)->installEventFilter(&frame);

    panes.SetText(0, "Saved bounce.klv");
    EXPECT_EQ(message.n, 1);
    panes.Refresh({160, 120, 10, 0, 1, 3});
    EXPECT_EQ(panes.Text(4), "Frame: 2/3");
    EXPECT_EQ(frame.n, 0);
    QApplication::processEvents();
    EXPECT_EQ(frame.n, 1);
}

}  // namespace

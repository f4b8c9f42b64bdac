// The status panes: formats of the four fact panes, widths from their template texts.
#include <gtest/gtest.h>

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
        // A new animation: the frame uses the default time.
        {{160, 120, 10, 0, 0, 1},
         {"Frame dimensions: 160x120", "Default Frame Time Exposure: 10 ms",
          "Frame Time Exposure: 10 ms", "Frame: 1/1"}},
        // Its own time 25, on the last of 12 frames.
        {{160, 120, 10, 25, 11, 12},
         {"Frame dimensions: 160x120", "Default Frame Time Exposure: 10 ms",
          "Frame Time Exposure: 25 ms", "Frame: 12/12"}},
        {{1024, 8, 65535, 40000, 0, 3},
         {"Frame dimensions: 1024x8", "Default Frame Time Exposure: 65535 ms",
          "Frame Time Exposure: 40000 ms", "Frame: 1/3"}},
    };
    for (const Case& c : cases) {
        const auto texts = CStatusPanes::Format(c.facts);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(texts[i].toStdString(), c.texts[i]);
    }
}

TEST(StatusPanes, FactPanesAreAsWideAsTheirTemplatesAndStartWithThem) {
    QStatusBar bar;
    CStatusPanes panes(bar);
    EXPECT_EQ(panes.Text(0), "Ready");
    const char* templates[] = {"Frame dimensions: 9999x9999", "Default Frame Time Exposure: 20 ms",
                               "Frame Time Exposure: 2000 ms", "Frame: 0000/0000"};
    for (int i = 1; i <= 4; ++i) {
        QLabel* pane = panes.Pane(i);
        EXPECT_EQ(pane->text(), templates[i - 1]);
        const int textWidth = pane->fontMetrics().horizontalAdvance(templates[i - 1]);
        EXPECT_GE(pane->width(), textWidth);
        EXPECT_LE(pane->width(), textWidth + 16);
        EXPECT_EQ(pane->minimumWidth(), pane->maximumWidth());
    }
    // A wider text is cut at the pane's edge rather than widening it.
    const int before = panes.Pane(3)->width();
    panes.SetText(3, "Frame Time Exposure: 32767 ms");
    EXPECT_EQ(panes.Pane(3)->width(), before);
}

}  // namespace

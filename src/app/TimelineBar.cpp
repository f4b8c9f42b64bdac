/*
 * Puts the frame strip and, under it, its totals label into the Timeline tool bar, then links the
 * strip to the main window. Commands go out through the window; its idle pass and the bar becoming
 * visible bring the strip up to date.
 */
#include "app/TimelineBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/ControlBars.h"
#include "app/MainFrame.h"
#include "app/TimelineStrip.h"

CTimelineStrip* MakeTimelineBar(CMainFrame& frame, CKalvettoDoc& doc, CKalvettoView& view) {
    QToolBar* bar = frame.Bars().m_wndTimeline;
    auto* panel = new QWidget(bar);
    panel->setObjectName(QStringLiteral("timelinePanel"));
    panel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(1);
    auto* strip = new CTimelineStrip(doc, view, panel);
    auto* totals = new QLabel(panel);
    totals->setObjectName(QStringLiteral("timelineTotals"));
    QFont f = totals->font();
    f.setPixelSize(11);
    totals->setFont(f);
    layout->addWidget(strip);
    layout->addWidget(totals);
    strip->SetTotalsLabel(totals);
    bar->addWidget(panel);

    // Both lambdas hold the window by reference, so it must outlive the strip.
    strip->SetCommandSink([&frame](UINT nID) { frame.OnCommand(nID); },
                          [&frame] { frame.ScheduleIdleUpdate(); });
    QObject::connect(&frame, &CMainFrame::idleUpdated, strip, [strip] { strip->Sync(); });
    // Sync returns early while the strip is hidden, so it has to be called again on showing.
    QObject::connect(bar, &QToolBar::visibilityChanged, strip, [strip](bool bVisible) {
        if (bVisible)
            strip->Sync();
    });
    strip->Sync();
    return strip;
}

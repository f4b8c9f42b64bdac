#include "app/StatusPanes.h"

#include <QLabel>
#include <QStatusBar>

#include "app/StringTable.h"
#include "view/CommandIds.h"

namespace {

constexpr UINT kPaneIDs[4] = {ID_INDICATOR_DIMENSIONS, ID_INDICATOR_DEFAULT_TIME,
                              ID_INDICATOR_FRAME_TIME, ID_INDICATOR_FRAME};

}  // namespace

CStatusPanes::CStatusPanes(QStatusBar& bar) {
    auto* message = new QLabel(QString::fromUtf8(kIdleText), &bar);
    message->setFrameShape(QFrame::NoFrame);
    message->setContentsMargins(4, 0, 4, 0);
    // A long prompt must not widen the window: it is cut at the pane's edge.
    message->setMinimumWidth(1);
    message->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar.addWidget(message, 1);
    m_panes[0] = message;
    for (int i = 0; i < 4; ++i) {
        const QString tmpl = CommandString(kPaneIDs[i]);
        auto* pane = new QLabel(tmpl, &bar);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setContentsMargins(3, 0, 3, 0);
        const int frame = 2 * pane->frameWidth() + 6 + 2;
        pane->setFixedWidth(pane->fontMetrics().horizontalAdvance(tmpl) + frame);
        pane->setProperty("kalvettoPane", kPaneIDs[i]);
        bar.addPermanentWidget(pane);
        m_panes[static_cast<size_t>(i + 1)] = pane;
    }
}

void CStatusPanes::SetText(int nPane, const QString& text) {
    if (nPane < 0 || nPane >= 5)
        return;
    QLabel* pane = m_panes[static_cast<size_t>(nPane)];
    if (pane->text() == text)
        return;
    pane->setText(text);
    pane->repaint();
}

QString CStatusPanes::Text(int nPane) const {
    if (nPane < 0 || nPane >= 5)
        return {};
    return m_panes[static_cast<size_t>(nPane)]->text();
}

std::array<QString, 4> CStatusPanes::Format(const StatusFacts& f) {
    const int shown = f.nFrameTime != 0 ? f.nFrameTime : f.nDefaultTime;
    return {QStringLiteral("Frame dimensions: %1x%2").arg(f.nWidth).arg(f.nHeight),
            QStringLiteral("Default Frame Time Exposure: %1 ms").arg(f.nDefaultTime),
            QStringLiteral("Frame Time Exposure: %1 ms").arg(shown),
            QStringLiteral("Frame: %1/%2").arg(f.nCurFrame + 1).arg(f.nFrameCount)};
}

void CStatusPanes::Refresh(const StatusFacts& facts) {
    const auto texts = Format(facts);
    for (int i = 0; i < 4; ++i)
        SetText(i + 1, texts[static_cast<size_t>(i)]);
}

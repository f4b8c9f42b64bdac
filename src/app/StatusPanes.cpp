#include "app/StatusPanes.h"

#include <QLabel>
#include <QStatusBar>

#include "app/StringTable.h"
#include "view/CommandIds.h"

namespace {

constexpr UINT kPaneIDs[4] = {ID_INDICATOR_DIMENSIONS, ID_INDICATOR_DEFAULT_TIME,
                              ID_INDICATOR_FRAME_TIME, ID_INDICATOR_FRAME};

// Holds the message pane at its place in the bar. The pane's text changes at every pointer move;
// a label placed by the bar's layout would make the whole bar lay out and repaint each time. Here
// its new size hint goes to this holder, which has no layout and ignores it: only the pane itself
// repaints. The text stays on one line, so the height the bar took at the start still fits.
class CMessageHolder : public QWidget {
  public:
    explicit CMessageHolder(QWidget* parent) : QWidget(parent) {}
    void SetPane(QLabel* pane) { m_pPane = pane; }
    QSize sizeHint() const override { return m_pPane->sizeHint(); }
    QSize minimumSizeHint() const override { return m_pPane->minimumSizeHint(); }

  protected:
    void resizeEvent(QResizeEvent*) override { m_pPane->setGeometry(rect()); }

  private:
    QLabel* m_pPane = nullptr;
};

}  // namespace

CStatusPanes::CStatusPanes(QStatusBar& bar) {
    auto* holder = new CMessageHolder(&bar);
    auto* message = new QLabel(QString::fromUtf8(kIdleText), holder);
    holder->SetPane(message);
    message->setFrameShape(QFrame::NoFrame);
    message->setContentsMargins(4, 0, 4, 0);
    // A long prompt must not widen the window: it is cut at the pane's edge.
    holder->setMinimumWidth(1);
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar.addWidget(holder, 1);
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

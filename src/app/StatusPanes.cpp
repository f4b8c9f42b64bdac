#include "app/StatusPanes.h"

#include <QEvent>
#include <QLabel>
#include <QStatusBar>

#include <algorithm>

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

// Facts at the largest values an animation can hold: 16-bit sizes, times and frame counts.
constexpr StatusFacts kWidestFacts{65535, 65535, 65535, 65535, 65534, 65535};

// A fact pane: wide enough for its template and for the widest text it can show, measured in
// the font it is painted with at the time of the layout (the font may change once the bar is
// shown on a screen of another scale). Without room it shrinks and cuts its text at its right
// edge instead of spilling over its neighbour.
class CFactPane : public QLabel {
  public:
    CFactPane(const QString& strTemplate, const QString& strWidest, QWidget* parent)
        : QLabel(strTemplate, parent), m_strTemplate(strTemplate), m_strWidest(strWidest) {}

    QSize sizeHint() const override {
        return QSize(TextWidth(m_strTemplate) > TextWidth(m_strWidest) ? Needed(m_strTemplate)
                                                                       : Needed(m_strWidest),
                     QLabel::sizeHint().height());
    }
    QSize minimumSizeHint() const override {
        return QSize(Chrome(), QLabel::minimumSizeHint().height());
    }

  protected:
    void changeEvent(QEvent* event) override {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            updateGeometry();
    }

  private:
    // Every digit at the width of the widest digit, so that no value is wider than this.
    int TextWidth(const QString& text) const {
        const QFontMetrics fm = fontMetrics();
        int nDigit = 0;
        for (char c = '0'; c <= '9'; ++c)
            nDigit = std::max(nDigit, fm.horizontalAdvance(QLatin1Char(c)));
        int n = 0;
        for (const QChar ch : text)
            n += ch.isDigit() ? nDigit : fm.horizontalAdvance(ch);
        return std::max(n, fm.horizontalAdvance(text));
    }
    int Chrome() const {
        const QMargins m = contentsMargins();
        return 2 * frameWidth() + m.left() + m.right() + 2;
    }
    int Needed(const QString& text) const { return TextWidth(text) + Chrome(); }

    QString m_strTemplate;
    QString m_strWidest;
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
    const auto widest = Format(kWidestFacts);
    for (int i = 0; i < 4; ++i) {
        const QString tmpl = CommandString(kPaneIDs[i]);
        auto* pane = new CFactPane(tmpl, widest[static_cast<size_t>(i)], &bar);
        pane->setFrameShape(QFrame::StyledPanel);
        pane->setFrameShadow(QFrame::Sunken);
        pane->setContentsMargins(3, 0, 3, 0);
        pane->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
        pane->setProperty("kalvettoPane", kPaneIDs[i]);
        bar.addPermanentWidget(pane);
        m_panes[static_cast<size_t>(i + 1)] = pane;
    }
}

bool CStatusPanes::Replace(int nPane, const QString& text) {
    if (nPane < 0 || nPane >= 5)
        return false;
    QLabel* pane = m_panes[static_cast<size_t>(nPane)];
    if (pane->text() == text)
        return false;
    pane->setText(text);
    return true;
}

void CStatusPanes::SetText(int nPane, const QString& text) {
    if (Replace(nPane, text))
        m_panes[static_cast<size_t>(nPane)]->repaint();
}

QString CStatusPanes::Text(int nPane) const {
    if (nPane < 0 || nPane >= 5)
        return {};
    return m_panes[static_cast<size_t>(nPane)]->text();
}

// A frame time, stored in hundredths of a second, in milliseconds.
static int TimeInMilliseconds(int nHundredths) {
    return nHundredths * 10;
}

std::array<QString, 4> CStatusPanes::Format(const StatusFacts& f) {
    const int shown = f.nFrameTime != 0 ? f.nFrameTime : f.nDefaultTime;
    // Times are stored in hundredths of a second; the panes say "ms" and mean it.
    return {QStringLiteral("Frame dimensions: %1x%2").arg(f.nWidth).arg(f.nHeight),
            QStringLiteral("Default Frame Time Exposure: %1 ms")
                .arg(TimeInMilliseconds(f.nDefaultTime)),
            QStringLiteral("Frame Time Exposure: %1 ms").arg(TimeInMilliseconds(shown)),
            QStringLiteral("Frame: %1/%2").arg(f.nCurFrame + 1).arg(f.nFrameCount)};
}

void CStatusPanes::Refresh(const StatusFacts& facts) {
    const auto texts = Format(facts);
    for (int i = 0; i < 4; ++i)
        Replace(i + 1, texts[static_cast<size_t>(i)]);
}

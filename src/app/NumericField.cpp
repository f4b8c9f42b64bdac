#include "app/NumericField.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

namespace {

// The least size of a field: the bars' compact rows of the small bar font.
constexpr int kMinFieldWidth = 48;
constexpr int kMinFieldHeight = 22;
// QLineEdit keeps this margin on each side of its text inside the contents rectangle.
constexpr int kLineEditTextMargin = 2;
// Between the spin buttons and the unit after them.
constexpr int kUnitGap = 3;

// The arrows are drawn by us: the style's arrow buttons are too wide for a 48-pixel field.
class CArrowButton : public QToolButton {
  public:
    CArrowButton(bool bUp, QWidget* parent) : QToolButton(parent), m_bUp(bUp) {
        setAutoRepeat(true);
        setAutoRepeatDelay(400);
        setAutoRepeatInterval(60);
        setFocusPolicy(Qt::NoFocus);
        setAutoRaise(false);
    }

  protected:
    void paintEvent(QPaintEvent* event) override {
        QToolButton::paintEvent(event);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? palette().color(QPalette::ButtonText)
                               : palette().color(QPalette::Disabled, QPalette::ButtonText));
        const int cx = width() / 2;
        const int cy = height() / 2;
        QPolygon tri;
        if (m_bUp)
            tri << QPoint(cx - 3, cy + 2) << QPoint(cx + 3, cy + 2) << QPoint(cx, cy - 1);
        else
            tri << QPoint(cx - 3, cy - 1) << QPoint(cx + 3, cy - 1) << QPoint(cx, cy + 2);
        p.drawPolygon(tri);
    }

  private:
    bool m_bUp;
};

}  // namespace

CSpinButtons::CSpinButtons(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pUp = new CArrowButton(true, this);
    m_pDown = new CArrowButton(false, this);
    for (QToolButton* b : {m_pUp, m_pDown}) {
        b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        b->setFixedSize(13, 11);
        layout->addWidget(b);
    }
    setFixedWidth(13);
}

CNumericField::CNumericField(UINT nFieldID, UINT nSpinID, int nMin, int nMax, QWidget* parent)
    : QWidget(parent),
      m_nFieldID(nFieldID),
      m_nMin(nMin),
      m_nMax(nMax),
      m_nValue(nMin),
      m_nWidest(nMax) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_pEdit = new QLineEdit(this);
    m_pEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_pEdit->setText(QStringLiteral("0"));
    m_pEdit->setProperty("kalvettoId", nFieldID);
    m_pEdit->setTextMargins(0, 0, 1, 0);
    m_pSpin = new CSpinButtons(this);
    m_pSpin->setProperty("kalvettoId", nSpinID);
    m_pSpin->Up()->setProperty("kalvettoId", nSpinID);
    m_pSpin->Down()->setProperty("kalvettoId", nSpinID);
    layout->addWidget(m_pEdit);
    layout->addWidget(m_pSpin);
    m_pEdit->installEventFilter(this);
    UpdateSize();
    connect(m_pEdit, &QLineEdit::textChanged, this, &CNumericField::OnTextChanged);
    connect(m_pSpin->Up(), &QToolButton::clicked, this, [this] { Step(+1); });
    connect(m_pSpin->Down(), &QToolButton::clicked, this, [this] { Step(-1); });
}

void CNumericField::SetUnit(const QString& strUnit) {
    if (m_pUnit == nullptr) {
        m_pUnit = new QLabel(this);
        m_pUnit->setContentsMargins(kUnitGap, 0, 0, 0);
        layout()->addWidget(m_pUnit);
    }
    m_pUnit->setText(strUnit);
    UpdateSize();
}

void CNumericField::SetWidestValue(int nValue) {
    m_nWidest = nValue;
    UpdateSize();
}

bool CNumericField::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (pWatched == m_pEdit &&
        (pEvent->type() == QEvent::FontChange || pEvent->type() == QEvent::StyleChange))
        UpdateSize();
    return QWidget::eventFilter(pWatched, pEvent);
}

// As wide as the widest number in the edit box's font, every digit taken at the width of the
// widest digit; at least as large as a toolbar button row, so that the bars keep their compact
// rows at the small bar font.
void CNumericField::UpdateSize() {
    const QFontMetrics fm = m_pEdit->fontMetrics();
    int nDigit = 0;
    for (char c = '0'; c <= '9'; ++c)
        nDigit = std::max(nDigit, fm.horizontalAdvance(QLatin1Char(c)));
    int nText = 0;
    for (const QChar ch : Format(std::max(m_nWidest, m_nMax)))
        nText += ch.isDigit() ? nDigit : fm.horizontalAdvance(ch);
    if (m_nMin < 0)
        nText += fm.horizontalAdvance(QLocale().negativeSign());

    // What the style takes around the contents, measured on a sample rectangle.
    QStyleOptionFrame opt;
    opt.initFrom(m_pEdit);
    opt.rect = QRect(0, 0, 200, 100);
    opt.lineWidth = m_pEdit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, m_pEdit);
    const QRect rcContents =
        m_pEdit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, m_pEdit);
    const QMargins margins = m_pEdit->textMargins();
    // One pixel more for the text cursor after the last digit.
    const int nEdit = nText + (opt.rect.width() - rcContents.width()) + margins.left() +
                      margins.right() + 2 * kLineEditTextMargin + 1;
    const int nHeight =
        std::max(kMinFieldHeight, fm.height() + (opt.rect.height() - rcContents.height()) +
                                      margins.top() + margins.bottom());
    const int nWidth = std::max(kMinFieldWidth, nEdit + m_pSpin->width());
    m_pEdit->setFixedSize(nWidth - m_pSpin->width(), nHeight);
    int nUnit = 0;
    if (m_pUnit != nullptr) {
        // In the number's font, beside it.
        m_pUnit->setFont(m_pEdit->font());
        nUnit = m_pUnit->sizeHint().width();
        m_pUnit->setFixedSize(nUnit, nHeight);
    }
    setFixedSize(nWidth + nUnit, nHeight);
}

QString CNumericField::Format(int nValue) const {
    return QLocale().toString(nValue);
}

QString CNumericField::Text() const {
    return m_pEdit->text();
}

void CNumericField::SetText(const QString& text) {
    if (m_pEdit->text() != text)
        m_pEdit->setText(text);
}

void CNumericField::SetValue(int nValue) {
    const int v = std::clamp<int>(static_cast<std::int16_t>(nValue & 0xFFFF), m_nMin, m_nMax);
    m_nValue = v;
    SetText(Format(v));
}

void CNumericField::ShowOutOfRange(int nValue) {
    m_bQuiet = true;
    SetText(Format(nValue));
    m_bQuiet = false;
    m_nValue = std::clamp(nValue, m_nMin, m_nMax);
}

void CNumericField::SetRange(int nMin, int nMax) {
    m_nMin = nMin;
    m_nMax = nMax;
}

void CNumericField::Step(int nDelta) {
    // The spin reads its position back from the text; bounds stop it, it never wraps.
    SetValue(std::clamp(m_nValue + nDelta, m_nMin, m_nMax));
}

void CNumericField::OnTextChanged(const QString& text) {
    if (m_bQuiet)
        return;
    bool ok = false;
    const QString trimmed = text.trimmed();
    int v = QLocale().toInt(trimmed, &ok);
    if (!ok)
        v = QLocale::c().toInt(trimmed, &ok);
    if (ok && v >= m_nMin && v <= m_nMax)
        m_nValue = v;
    emit valueChanged(m_nValue);
}

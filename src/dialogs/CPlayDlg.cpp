#include "dialogs/CPlayDlg.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QTimerEvent>
#include <algorithm>

#include "dialogs/DialogControls.h"
#include "document/Backdrop.h"
#include "document/KalvettoDoc.h"
#include "view/preview/PreviewPicture.h"

// Control 1005: a 1-pixel black frame with the magnified picture inside it.
class CPlayPicture : public QWidget {
  public:
    explicit CPlayPicture(QWidget* pParent) : QWidget(pParent) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    void SetImage(const QImage* pImage) { m_pImage = pImage; }
    // Called after each painting of the picture.
    void SetPaintedCallback(std::function<void()> fn) { m_fnPainted = std::move(fn); }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(0, 0, width() - 1, height() - 1);
        // Same size as the frame area: a plain copy, no scaling and no conversion.
        if (m_pImage != nullptr)
            painter.drawImage(1, 1, *m_pImage);
        if (m_fnPainted)
            m_fnPainted();
    }

  private:
    const QImage* m_pImage = nullptr;
    std::function<void()> m_fnPainted;
};

// The progress bar also seeks: a click or a drag puts the frame under the pointer on show.
class CSeekBar : public QProgressBar {
  public:
    explicit CSeekBar(QWidget* pParent) : QProgressBar(pParent) {}
    void SetSeekCallback(std::function<void(int nPos)> fn) { m_fnSeek = std::move(fn); }

  protected:
    void mousePressEvent(QMouseEvent* pEvent) override { Seek(*pEvent); }
    void mouseMoveEvent(QMouseEvent* pEvent) override {
        if (pEvent->buttons() & Qt::LeftButton)
            Seek(*pEvent);
    }

  private:
    void Seek(const QMouseEvent& event) {
        if (!m_fnSeek || width() <= 0 || maximum() <= minimum())
            return;
        // Each frame owns an equal stretch of the bar, the last one included.
        const int nSpan = maximum() - minimum() + 1;
        const int x = std::clamp(static_cast<int>(event.position().x()), 0, width() - 1);
        m_fnSeek(minimum() + std::min(nSpan - 1, x * nSpan / width()));
    }
    std::function<void(int)> m_fnSeek;
};

namespace {

QToolButton* MakeControl(QWidget* pParent, int nID, const char* pszIcon, const char* pszTip) {
    auto* pButton = new QToolButton(pParent);
    SetControlId(pButton, nID);
    pButton->setIcon(QIcon(QStringLiteral(":/buttons/%1.svg").arg(QLatin1String(pszIcon))));
    pButton->setIconSize(QSize(20, 18));
    pButton->setToolTip(QString::fromUtf8(pszTip));
    pButton->setAutoRaise(true);
    // The keys are the player's: no button takes the focus from it.
    pButton->setFocusPolicy(Qt::NoFocus);
    return pButton;
}

}  // namespace

CPlayDlg::CPlayDlg(QWidget* pParent, CKalvettoDoc* pDoc, int nScale, int nFirst, int nLast,
                   IPreviewClock* pClock)
    : QDialog(pParent),
      m_pDoc(pDoc),
      m_nScale(nScale),
      m_nFirst(nFirst),
      m_nLast(nLast),
      m_clock(pClock != nullptr ? *pClock : m_steadyClock),
      m_sequence(
          nFirst, nLast, [pDoc](int n) { return pDoc->GetFrameTime(n); },
          pDoc->GetDefaultFrameTime(), m_clock) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Preview"));
    setModal(true);

    m_pPicture = new CPlayPicture(this);
    SetControlId(m_pPicture, IDC_PICTURE);
    auto* pSeekBar = new CSeekBar(this);
    pSeekBar->SetSeekCallback([this](int nPos) { SeekTo(nPos); });
    m_ctlProgress = pSeekBar;
    SetControlId(m_ctlProgress, IDC_PROGRESS);
    m_ctlProgress->setTextVisible(false);
    m_pClose = new QPushButton(QStringLiteral("Close"), this);
    SetControlId(m_pClose, IDC_CLOSE);
    m_pClose->setDefault(true);
    // The keys are the player's (Space pauses): the button takes no focus, Enter still presses
    // it as the default button.
    m_pClose->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    m_pCounter = new QLabel(this);
    m_pCounter->setAlignment(Qt::AlignCenter);
    SetControlId(m_pCounter, IDC_COUNTER);
    connect(m_pClose, &QPushButton::clicked, this, [this] { done(0); });
    m_pReduction = new QLabel(this);
    m_pReduction->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetControlId(m_pReduction, IDC_REDUCTION);

    QToolButton* pFirst = MakeControl(this, IDC_FIRST, "nav-first", "First frame (Home)");
    QToolButton* pBack = MakeControl(this, IDC_STEP_BACK, "nav-back-one", "Step back (Left)");
    m_pPlayPause = MakeControl(this, IDC_PLAY_PAUSE, "player-pause", "Pause (Space)");
    QToolButton* pForward =
        MakeControl(this, IDC_STEP_FORWARD, "nav-forward-one", "Step forward (Right)");
    m_pLoop = MakeControl(this, IDC_LOOP, "player-loop", "Loop (L)");
    m_pLoop->setCheckable(true);
    m_pLoop->setChecked(true);
    connect(pFirst, &QToolButton::clicked, this, [this] {
        m_sequence.GoFirst();
        ShowNewCurrent();
    });
    connect(pBack, &QToolButton::clicked, this, [this] { PauseAndStep(false); });
    connect(m_pPlayPause, &QToolButton::clicked, this, [this] { TogglePause(); });
    connect(pForward, &QToolButton::clicked, this, [this] { PauseAndStep(true); });
    connect(m_pLoop, &QToolButton::toggled, this, [this](bool bOn) { m_sequence.SetLoop(bOn); });

    // The first frame comes up with the window's first painting, some time after the start: its
    // time counts from then, once that painting has reached the screen.
    m_pPicture->SetPaintedCallback([this] {
        if (m_bFirstShown)
            return;
        m_bFirstShown = true;
        QTimer::singleShot(0, this, [this] {
            QGuiApplication::sync();
            m_sequence.CountShowTimeFromNow();
            StopTicks();
            StartTicks();
        });
    });
}

CPlayDlg::~CPlayDlg() {
    StopTicks();
}

namespace {

// The magnified pictures are made once for the run; a huge frame at a high zoom would ask for
// gigabytes, so the magnification is lowered until each picture stays within this many pixels.
constexpr long long kMaxPicturePixels = 1LL << 25;

int FitScale(CSize sizeFrame, int nScale) {
    const long long cx = std::max(1, sizeFrame.cx);
    const long long cy = std::max(1, sizeFrame.cy);
    int s = std::max(1, nScale);
    while (s > 1 && cx * s * cy * s > kMaxPicturePixels)
        --s;
    return s;
}

}  // namespace

void CPlayDlg::OnInitDialog() {
    m_sequence.Start();
    StartTicks();

    const CSize sizeFrame = m_pDoc->GetFrameSize();
    // The free part of the screen, without its panels; the whole window fits in it.
    QScreen* pScreen = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    const QRect rcScreen =
        pScreen != nullptr ? pScreen->availableGeometry() : QRect(0, 0, 1024, 768);
    const int nBorder = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int nCaption = style()->pixelMetric(QStyle::PM_TitleBarHeight);
    const CSize sizeScreen(rcScreen.width(), rcScreen.height());
    m_fit = FitPreview(sizeFrame, m_nScale, sizeScreen, CSize(nBorder, nBorder), nCaption);
    m_fit.nScale = FitScale(sizeFrame, m_fit.nScale);
    m_nScale = m_fit.nScale;
    m_layout = ComputePreviewLayout(sizeFrame, m_fit, sizeScreen, CSize(nBorder, nBorder), nCaption);
    m_pReduction->setText(QString::fromStdString(FormatPreviewReduction(m_fit)));

    const auto toQRect = [](const CRect& rc) {
        return QRect(rc.left, rc.top, rc.Width(), rc.Height());
    };
    setFixedSize(m_layout.sizeClient.cx, m_layout.sizeClient.cy);
    move(rcScreen.left() + m_layout.rcWindow.left, rcScreen.top() + m_layout.rcWindow.top);
    m_pPicture->setGeometry(toQRect(m_layout.rcPicture));
    m_pCounter->setGeometry(toQRect(m_layout.rcCounter));
    m_pReduction->setGeometry(toQRect(m_layout.rcCounter));
    const QRect rcControls = toQRect(m_layout.rcControls);
    const int nButton = rcControls.width() / 5;
    int nSlot = 0;
    for (int nID : {IDC_FIRST, IDC_STEP_BACK, IDC_PLAY_PAUSE, IDC_STEP_FORWARD, IDC_LOOP}) {
        FindControl(this, nID)->setGeometry(rcControls.left() + nSlot * nButton, rcControls.top(),
                                            nButton, rcControls.height());
        ++nSlot;
    }
    m_ctlProgress->setGeometry(toQRect(m_layout.rcProgress));
    m_pClose->setGeometry(toQRect(m_layout.rcClose));

    const long long nPixels =
        static_cast<long long>(m_layout.rcFrame.Width()) * m_layout.rcFrame.Height();
    if (nPixels > 0 && nPixels <= kMaxPicturePixels) {
        for (QImage& image : m_imgFrame) {
            image =
                QImage(m_layout.rcFrame.Width(), m_layout.rcFrame.Height(), QImage::Format_RGB32);
            if (image.isNull()) {
                m_imgFrame[0] = m_imgFrame[1] = QImage();
                break;
            }
            image.fill(palette().color(QPalette::Window));
        }
    }
    m_pPicture->SetImage(&m_imgFrame[m_nFront]);
    SyncProgress();
    DrawFrame();
    setFocus(Qt::OtherFocusReason);
}

int CPlayDlg::DoModal() {
    OnInitDialog();
    return exec();
}

void CPlayDlg::StartTicks() {
    // Ask for the shortest interval the platform gives, kept precisely.
    m_nTimerID = startTimer(1, Qt::PreciseTimer);
}

void CPlayDlg::StopTicks() {
    if (m_nTimerID != 0)
        killTimer(m_nTimerID);
    m_nTimerID = 0;
}

void CPlayDlg::keyPressEvent(QKeyEvent* pEvent) {
    switch (pEvent->key()) {
        case Qt::Key_Space:
            TogglePause();
            return;
        case Qt::Key_L:
            m_pLoop->toggle();
            return;
        case Qt::Key_Left:
        case Qt::Key_Right:
            if (!m_sequence.IsPaused())
                return;
            if (pEvent->key() == Qt::Key_Right) {
                m_sequence.StepForward();
            } else {
                m_sequence.StepBack();
            }
            ShowNewCurrent();
            return;
        case Qt::Key_Home:
            m_sequence.GoFirst();
            ShowNewCurrent();
            return;
        default:
            QDialog::keyPressEvent(pEvent);
    }
}

// A frame put up by the user's keys: a picture made ready ahead may be another one.
void CPlayDlg::ShowNewCurrent() {
    m_nPrepared = -1;
    DrawFrame();
    SyncProgress();
    SyncControls();
}

void CPlayDlg::TogglePause() {
    if (m_sequence.IsPaused()) {
        const int nBefore = m_sequence.GetCurrent();
        m_sequence.Resume();
        // The end of a run that does not loop starts over.
        if (m_sequence.GetCurrent() != nBefore) {
            ShowNewCurrent();
            return;
        }
    } else {
        m_sequence.Pause();
    }
    m_nPrepared = -1;
    SyncControls();
}

void CPlayDlg::PauseAndStep(bool bForward) {
    m_sequence.Pause();
    if (bForward)
        m_sequence.StepForward();
    else
        m_sequence.StepBack();
    ShowNewCurrent();
}

void CPlayDlg::SeekTo(int nPos) {
    m_sequence.SeekTo(nPos);
    ShowNewCurrent();
}

void CPlayDlg::SyncControls() {
    const bool bPaused = m_sequence.IsPaused();
    m_pPlayPause->setIcon(QIcon(bPaused ? QStringLiteral(":/buttons/player-play.svg")
                                        : QStringLiteral(":/buttons/player-pause.svg")));
    m_pPlayPause->setToolTip(bPaused ? QStringLiteral("Play (Space)")
                                     : QStringLiteral("Pause (Space)"));
}

void CPlayDlg::UpdateCounter() {
    const QString text = QString::fromStdString(
        FormatPreviewCounter(m_sequence.GetCurrent(), m_pDoc->GetFrameCount()));
    if (m_pCounter->text() != text)
        m_pCounter->setText(text);
}

void CPlayDlg::SyncProgress() {
    const CPreviewProgress& progress = m_sequence.GetProgress();
    // A range without length (one frame, or a backward run) shows an empty bar; Qt would show an
    // endless busy animation for 0 to 0.
    const int nUpper = progress.nUpper > progress.nLower ? progress.nUpper : progress.nLower + 1;
    m_ctlProgress->setRange(progress.nLower, nUpper);
    m_ctlProgress->setValue(progress.nPos);
}

constexpr std::int64_t kFinishWait = PREVIEW_FINISH_WAIT;

void CPlayDlg::timerEvent(QTimerEvent* pEvent) {
    if (pEvent->timerId() != m_nTimerID) {
        QDialog::timerEvent(pEvent);
        return;
    }
    // While the frame on show is up, the next one is made ready behind it: a reduced picture
    // takes a few milliseconds to make.
    if (m_nPrepared < 0 && !m_sequence.IsPaused()) {
        const int nNext = m_sequence.PeekNext();
        if (nNext != m_sequence.GetCurrent() && PaintFrameInto(nNext, m_imgFrame[1 - m_nFront]))
            m_nPrepared = nNext;
    }
    const bool bWasPaused = m_sequence.IsPaused();
    if (!m_sequence.OnTimer(kFinishWait)) {
        // A run that does not loop has reached its end.
        if (m_sequence.IsPaused() != bWasPaused)
            SyncControls();
        return;
    }
    DrawFrame();
    // On the screen once the window system has answered; the ticks restart from then, so that
    // they come in step with the frame's due moment rather than up to a period after it.
    QGuiApplication::sync();
    StopTicks();
    StartTicks();
    if (m_fnShown)
        m_fnShown(m_sequence.GetCurrent());
    // The bar paints itself at once; after the frame, so that it does not hold the frame back.
    if (m_ctlProgress->value() != m_sequence.GetProgress().nPos)
        SyncProgress();
}

bool CPlayDlg::PaintFrameInto(int nIndex, QImage& image) const {
    if (image.isNull())
        return false;
    // The frame as every output shows it: over the backdrop, in the animation's frame layout.
    const BYTE* pBits = GetOutputFrameBits(*m_pDoc, nIndex, BackdropUse::Include, m_shownBits);
    if (pBits == nullptr)
        return false;
    const CSize sizeFrame = m_pDoc->GetFrameSize();
    if (m_fit.nDivisor > 1) {
        m_shownFrame.width = sizeFrame.cx;
        m_shownFrame.height = sizeFrame.cy;
        m_shownFrame.bitsPixel = 1;
        m_shownFrame.stride = static_cast<int>(MonoStride(sizeFrame.cx));
        m_shownFrame.mono.assign(pBits, pBits + m_pDoc->GetFrameByteSize());
        ReduceMonoFrame(m_shownFrame, PreviewPictureSize(sizeFrame, m_fit), m_thumb,
                        reinterpret_cast<std::uint32_t*>(image.bits()),
                        static_cast<int>(image.bytesPerLine() / 4));
        return true;
    }
    MagnifyMonoFrame(pBits, static_cast<int>(MonoStride(sizeFrame.cx)), sizeFrame.cx, sizeFrame.cy,
                     m_nScale, reinterpret_cast<std::uint32_t*>(image.bits()),
                     static_cast<int>(image.bytesPerLine() / 4));
    return true;
}

void CPlayDlg::DrawFrame() {
    const int nCurrent = m_sequence.GetCurrent();
    if (m_nPrepared == nCurrent) {
        m_nFront = 1 - m_nFront;
    } else if (!PaintFrameInto(nCurrent, m_imgFrame[m_nFront])) {
        m_nPrepared = -1;
        return;
    }
    m_nPrepared = -1;
    m_pPicture->SetImage(&m_imgFrame[m_nFront]);
    // Painted now, not at the next idle time, so the frame reaches the screen when it is due.
    if (isVisible())
        m_pPicture->repaint();
    UpdateCounter();
}

void CPlayDlg::done(int nResult) {
    StopTicks();
    QDialog::done(nResult);
}

QString CPlayDlg::GetCounterText() const {
    return m_pCounter->text();
}

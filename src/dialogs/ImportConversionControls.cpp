/*
 * Building blocks for import dialogs: controls for the conversion of a picture, controls for the
 * size of a new animation, and a preview of the converted frame. The two groups add rows to a form
 * they are given and report changes through a callback; the dialog then reads GetConversion and
 * GetFrameSize and passes both to CFramePreview::Show. That converts the picture, keeps the pixels
 * for GetBits and draws them into a label.
 */
#include "dialogs/ImportConversionControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

#include "dialogs/CNewOptionDlg.h"
#include "dialogs/PictureChoices.h"
#include "raster/CBitmap.h"

namespace {

// The preview is at most this big on the screen (in device-independent pixels, so that it fits
// beside the options on a small or scaled screen); smaller frames are magnified by whole factors.
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

// Entries in the order of the enum.
const char* const kMethods[] = {"Threshold", "Ordered 8 x 8", "Floyd-Steinberg", "Atkinson"};

}  // namespace

// onChange must hold a function, as it is called without a test. The connections last as long as
// the widgets and their lambda holds this, so the object must stay in place while the widgets can
// still change.
CConversionControls::CConversionControls(QFormLayout* pForm, const CPictureConversion& conversion,
                                         std::function<void()> onChange) {
    m_pPlacement = new QComboBox;
    for (const char* psz : kPlacementNames)
        m_pPlacement->addItem(QString::fromUtf8(psz));
    m_pPlacement->setCurrentIndex(static_cast<int>(conversion.placement));
    pForm->addRow(QStringLiteral("Placement:"), m_pPlacement);

    m_pMethod = new QComboBox;
    for (const char* psz : kMethods)
        m_pMethod->addItem(QString::fromUtf8(psz));
    m_pMethod->setCurrentIndex(static_cast<int>(conversion.method));
    pForm->addRow(QStringLiteral("Conversion:"), m_pMethod);

    m_pLevel = new QSpinBox;
    m_pLevel->setRange(0, 255);
    m_pLevel->setValue(conversion.nLevel);
    pForm->addRow(QStringLiteral("Threshold level:"), m_pLevel);

    m_pGamma = new QDoubleSpinBox;
    m_pGamma->setRange(kMinGamma, kMaxGamma);
    m_pGamma->setSingleStep(0.1);
    m_pGamma->setDecimals(2);
    m_pGamma->setValue(conversion.tones.dGamma);
    pForm->addRow(QStringLiteral("Gamma:"), m_pGamma);

    m_pContrast = new QSpinBox;
    m_pContrast->setRange(-kMaxContrast, kMaxContrast);
    m_pContrast->setValue(conversion.tones.nContrast);
    pForm->addRow(QStringLiteral("Contrast:"), m_pContrast);

    // The level means something to the threshold only.
    const auto changed = [this, onChange = std::move(onChange)] {
        m_pLevel->setEnabled(GetConversion().method == DitherMethod::Threshold);
        onChange();
    };
    // Set by hand once, since the lambda runs only after a change.
    m_pLevel->setEnabled(conversion.method == DitherMethod::Threshold);
    QObject::connect(m_pPlacement, &QComboBox::currentIndexChanged, m_pPlacement, changed);
    QObject::connect(m_pMethod, &QComboBox::currentIndexChanged, m_pMethod, changed);
    QObject::connect(m_pLevel, &QSpinBox::valueChanged, m_pLevel, changed);
    QObject::connect(m_pGamma, &QDoubleSpinBox::valueChanged, m_pGamma, changed);
    QObject::connect(m_pContrast, &QSpinBox::valueChanged, m_pContrast, changed);
}

CPictureConversion CConversionControls::GetConversion() const {
    CPictureConversion c;
    c.placement = static_cast<Placement>(m_pPlacement->currentIndex());
    c.method = static_cast<DitherMethod>(m_pMethod->currentIndex());
    c.nLevel = m_pLevel->value();
    c.tones.dGamma = m_pGamma->value();
    c.tones.nContrast = m_pContrast->value();
    return c;
}

// Fits the source into the largest allowed size, keeping its proportions and not enlarging it. If
// kMax were 500, a source of 2000 x 1000 would get the scale 0.25 and become 500 x 250. The final
// clamp lifts a side below kMin, so a very narrow source can lose its proportions.
CSize GetNewAnimationSize(CSize sizeSource) {
    constexpr int kMin = CNewOptionDlg::kMinSize;
    constexpr int kMax = CNewOptionDlg::kMaxSize;
    // A side of 0 or less counts as 1, which keeps the divisions below defined.
    const double w = std::max(sizeSource.cx, 1);
    const double h = std::max(sizeSource.cy, 1);
    const double dScale = std::min({1.0, kMax / w, kMax / h});
    return CSize(std::clamp(static_cast<int>(std::lround(w * dScale)), kMin, kMax),
                 std::clamp(static_cast<int>(std::lround(h * dScale)), kMin, kMax));
}

CNewAnimationControls::CNewAnimationControls(QFormLayout* pForm, CSize sizeAnimation,
                                             CSize sizeSource, bool bNewAnimation,
                                             std::function<void()> onChange)
    : m_sizeAnimation(sizeAnimation) {
    // The fields get the fitted source size even when the box is not ticked, so a useful size is
    // there once it is.
    const CSize sizeNew = GetNewAnimationSize(sizeSource);
    m_pNew = new QCheckBox(QStringLiteral("Import as new animation"));
    m_pNew->setChecked(bNewAnimation);
    pForm->addRow(QString(), m_pNew);
    const auto side = [](int n) {
        auto* pSpin = new QSpinBox;
        pSpin->setRange(CNewOptionDlg::kMinSize, CNewOptionDlg::kMaxSize);
        pSpin->setValue(n);
        pSpin->setSuffix(QStringLiteral(" px"));
        return pSpin;
    };
    m_pWidth = side(sizeNew.cx);
    m_pHeight = side(sizeNew.cy);
    pForm->addRow(QStringLiteral("Width:"), m_pWidth);
    pForm->addRow(QStringLiteral("Height:"), m_pHeight);
    const auto changed = [this, onChange = std::move(onChange)] {
        m_pWidth->setEnabled(m_pNew->isChecked());
        m_pHeight->setEnabled(m_pNew->isChecked());
        onChange();
    };
    m_pWidth->setEnabled(bNewAnimation);
    m_pHeight->setEnabled(bNewAnimation);
    QObject::connect(m_pNew, &QCheckBox::toggled, m_pNew, changed);
    QObject::connect(m_pWidth, &QSpinBox::valueChanged, m_pWidth, changed);
    QObject::connect(m_pHeight, &QSpinBox::valueChanged, m_pHeight, changed);
}

bool CNewAnimationControls::IsNewAnimation() const {
    return m_pNew->isChecked();
}

CSize CNewAnimationControls::GetFrameSize() const {
    // The disabled fields are ignored: without a new animation the frames take the size of the
    // open one.
    return IsNewAnimation() ? CSize(m_pWidth->value(), m_pHeight->value()) : m_sizeAnimation;
}

// The label is made without a parent; the layout of the dialog it is added to gives it one.
CFramePreview::CFramePreview() : m_pLabel(new QLabel) {
    m_pLabel->setAlignment(Qt::AlignCenter);
    m_pLabel->setFrameShape(QFrame::Box);
}

void CFramePreview::Show(const CGreyPicture& picture, CSize sizeFrame,
                         const CPictureConversion& conversion) {
    const int w = sizeFrame.cx;
    const int h = sizeFrame.cy;
    const std::vector<BYTE> bits = ConvertPicture(picture, sizeFrame, conversion);
    // The rows of the converted picture and those of QImage may be padded to different lengths, so
    // they are copied row by row, each with its own start.
    const auto nStride = static_cast<std::size_t>(MonoStride(w));
    QImage image(w, h, QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    m_bits.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1);
    for (int y = 0; y < h; ++y) {
        const BYTE* pRow = bits.data() + static_cast<std::size_t>(y) * nStride;
        // The bytes holding w bits, rounded up: 10 pixels need 2 bytes. Both sides keep the
        // leftmost pixel in the highest bit, so no bits have to be turned round.
        std::copy_n(pRow, (w + 7) / 8, image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // One bit becomes one byte: pixel 10 is in byte 1, shifted right by 7 - 2 = 5.
            m_bits[static_cast<std::size_t>(y) * w + x] =
                static_cast<BYTE>((pRow[x >> 3] >> (7 - (x & 7))) & 1);
        }
    }
    // Whole magnifications show the pixels as they are; a frame larger than the preview is
    // shown smaller, smoothly. The pixmap has the screen's own pixels, so it stays sharp on a
    // scaled screen.
    const qreal dRatio = m_pLabel->devicePixelRatioF();
    // The smaller factor wins, so that both sides fit: 100 x 50 allows 3 and 4 and is shown as 300
    // x 150. A frame wider than 320 divides to 0, which is raised to 1 and handled by the
    // shrinking below.
    const int nScale =
        std::max(1, std::min(kPreviewWidth / std::max(w, 1), kPreviewHeight / std::max(h, 1)));
    // Smooth shrinking mixes black and white into greys, which a one-bit image cannot hold.
    QPixmap pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    QSize shown(w * nScale, h * nScale);
    if (shown.width() > kPreviewWidth || shown.height() > kPreviewHeight) {
        // A frame of 640 x 240 becomes 320 x 120 here.
        shown = shown.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio);
        pixmap = pixmap.scaled(shown * dRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        // Nearest-pixel scaling adds no greys. At a screen ratio of 1.5, a shown size of 300 x 150
        // gets 450 x 225 pixels.
        pixmap = pixmap.scaled(shown * dRatio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    // Tells Qt that the extra pixels are for sharpness; without it the picture would appear larger
    // by the ratio.
    pixmap.setDevicePixelRatio(dRatio);
    // One pixel more on each side for the box frame.
    m_pLabel->setMinimumSize(shown + QSize(2, 2));
    m_pLabel->setPixmap(pixmap);
}

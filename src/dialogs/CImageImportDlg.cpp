#include "dialogs/CImageImportDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

#include "dialogs/PictureChoices.h"
#include "raster/CBitmap.h"

namespace {

// The preview is at most this big on the screen (in device-independent pixels, so that it fits
// beside the options on a small or scaled screen); smaller frames are magnified by whole factors.
constexpr int kPreviewWidth = 320;
constexpr int kPreviewHeight = 240;

// Entries in the order of the enum.
const char* const kMethods[] = {"Threshold", "Ordered 8 x 8", "Floyd-Steinberg", "Atkinson"};

QString FileName(const std::string& strPath) {
    return QFileInfo(QString::fromStdString(strPath)).fileName();
}

}  // namespace

CImageImportDlg::CImageImportDlg(QWidget* pParent, CSize sizeFrame, int nInsertBefore,
                                 std::vector<std::string> files, CGreyPicture first,
                                 const CImageImportSettings& settings)
    : QDialog(pParent),
      m_sizeFrame(sizeFrame),
      m_files(std::move(files)),
      m_first(std::move(first)) {
    setWindowTitle(QStringLiteral("Import image sequence"));
    if (m_files.size() == 1)
        m_series = NumberedSeries(m_files.front());

    auto* pForm = new QFormLayout;
    m_pFilesLabel = new QLabel;
    pForm->addRow(QStringLiteral("Pictures:"), m_pFilesLabel);
    m_pSeries = new QCheckBox(QStringLiteral("Numbered series from the first file"));
    m_pSeries->setEnabled(m_series.size() > 1);
    m_pSeries->setChecked(m_series.size() > 1);
    pForm->addRow(QString(), m_pSeries);

    m_pPlacement = new QComboBox;
    for (const char* psz : kPlacementNames)
        m_pPlacement->addItem(QString::fromUtf8(psz));
    m_pPlacement->setCurrentIndex(static_cast<int>(settings.conversion.placement));
    pForm->addRow(QStringLiteral("Placement:"), m_pPlacement);

    m_pMethod = new QComboBox;
    for (const char* psz : kMethods)
        m_pMethod->addItem(QString::fromUtf8(psz));
    m_pMethod->setCurrentIndex(static_cast<int>(settings.conversion.method));
    pForm->addRow(QStringLiteral("Conversion:"), m_pMethod);

    m_pLevel = new QSpinBox;
    m_pLevel->setRange(0, 255);
    m_pLevel->setValue(settings.conversion.nLevel);
    pForm->addRow(QStringLiteral("Threshold level:"), m_pLevel);

    m_pGamma = new QDoubleSpinBox;
    m_pGamma->setRange(kMinGamma, kMaxGamma);
    m_pGamma->setSingleStep(0.1);
    m_pGamma->setDecimals(2);
    m_pGamma->setValue(settings.conversion.tones.dGamma);
    pForm->addRow(QStringLiteral("Gamma:"), m_pGamma);

    m_pContrast = new QSpinBox;
    m_pContrast->setRange(-kMaxContrast, kMaxContrast);
    m_pContrast->setValue(settings.conversion.tones.nContrast);
    pForm->addRow(QStringLiteral("Contrast:"), m_pContrast);

    m_pFrameTime = new QSpinBox;
    m_pFrameTime->setRange(0, 65535);
    m_pFrameTime->setSpecialValueText(QStringLiteral("Default"));
    m_pFrameTime->setValue(settings.nFrameTime);
    pForm->addRow(QStringLiteral("Frame time (ms):"), m_pFrameTime);
    pForm->addRow(
        QString(),
        new QLabel(QStringLiteral("The new frames go before frame %1.").arg(nInsertBefore + 1)));

    m_pPreview = new QLabel;
    m_pPreview->setAlignment(Qt::AlignCenter);
    m_pPreview->setFrameShape(QFrame::Box);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pTop = new QHBoxLayout;
    pTop->addLayout(pForm);
    pTop->addWidget(m_pPreview, 1);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pButtons);

    const auto preview = [this] { UpdatePreview(); };
    connect(m_pPlacement, &QComboBox::currentIndexChanged, this, preview);
    connect(m_pMethod, &QComboBox::currentIndexChanged, this, preview);
    connect(m_pLevel, &QSpinBox::valueChanged, this, preview);
    connect(m_pGamma, &QDoubleSpinBox::valueChanged, this, preview);
    connect(m_pContrast, &QSpinBox::valueChanged, this, preview);
    connect(m_pSeries, &QCheckBox::toggled, this, [this] { UpdateFiles(); });
    UpdateFiles();
    UpdatePreview();
}

std::vector<std::string> CImageImportDlg::GetFiles() const {
    return m_pSeries->isChecked() ? m_series : m_files;
}

CImageImportSettings CImageImportDlg::GetSettings() const {
    CImageImportSettings s;
    s.conversion.placement = static_cast<Placement>(m_pPlacement->currentIndex());
    s.conversion.method = static_cast<DitherMethod>(m_pMethod->currentIndex());
    s.conversion.nLevel = m_pLevel->value();
    s.conversion.tones.dGamma = m_pGamma->value();
    s.conversion.tones.nContrast = m_pContrast->value();
    s.nFrameTime = m_pFrameTime->value();
    return s;
}

void CImageImportDlg::UpdateFiles() {
    const std::vector<std::string> files = GetFiles();
    QString strText = FileName(files.front());
    if (files.size() > 1) {
        strText = QStringLiteral("%1 files, %2 … %3")
                      .arg(files.size())
                      .arg(FileName(files.front()), FileName(files.back()));
    }
    m_pFilesLabel->setText(strText);
}

void CImageImportDlg::UpdatePreview() {
    const CImageImportSettings s = GetSettings();
    m_pLevel->setEnabled(s.conversion.method == DitherMethod::Threshold);
    const int w = m_sizeFrame.cx;
    const int h = m_sizeFrame.cy;
    const std::vector<BYTE> bits = ConvertPicture(m_first, m_sizeFrame, s.conversion);
    const auto nStride = static_cast<std::size_t>(MonoStride(w));
    QImage image(w, h, QImage::Format_Mono);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    m_previewBits.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 1);
    for (int y = 0; y < h; ++y) {
        const BYTE* pRow = bits.data() + static_cast<std::size_t>(y) * nStride;
        std::copy_n(pRow, (w + 7) / 8, image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            m_previewBits[static_cast<std::size_t>(y) * w + x] =
                static_cast<BYTE>((pRow[x >> 3] >> (7 - (x & 7))) & 1);
        }
    }
    // Whole magnifications show the pixels as they are; a frame larger than the preview is
    // shown smaller, smoothly. The pixmap has the screen's own pixels, so it stays sharp on a
    // scaled screen.
    const qreal dRatio = devicePixelRatioF();
    const int nScale =
        std::max(1, std::min(kPreviewWidth / std::max(w, 1), kPreviewHeight / std::max(h, 1)));
    QPixmap pixmap = QPixmap::fromImage(image.convertToFormat(QImage::Format_RGB32));
    QSize shown(w * nScale, h * nScale);
    if (shown.width() > kPreviewWidth || shown.height() > kPreviewHeight) {
        shown = shown.scaled(kPreviewWidth, kPreviewHeight, Qt::KeepAspectRatio);
        pixmap = pixmap.scaled(shown * dRatio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    } else {
        pixmap = pixmap.scaled(shown * dRatio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
    pixmap.setDevicePixelRatio(dRatio);
    m_pPreview->setMinimumSize(shown + QSize(2, 2));
    m_pPreview->setPixmap(pixmap);
}

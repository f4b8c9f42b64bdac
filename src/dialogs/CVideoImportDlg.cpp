/*
 * Collects the settings for turning a stretch of video into frames, with a live preview and a
 * frame count. A new start time makes ReadPicture fetch a picture, which UpdatePreview converts
 * and shows; changes to the conversion or the frame size reuse that picture. All these paths end
 * in UpdateEstimate, which enables fields, writes the line under the options and decides whether
 * OK can be pressed.
 */
#include "dialogs/CVideoImportDlg.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"

namespace {

// Seconds as the fields show them.
constexpr int kSecondDecimals = 2;
// Larger values are cut to this by the spin box; it is about 115 days.
constexpr double kMaxSeconds = 1e7;

QString Seconds(double d) {
    return QString::number(d, 'f', kSecondDecimals);
}

// A non-empty strZero is shown in place of the number at 0, the minimum, so that 0 can stand for a
// special choice. The value is set last because a new QDoubleSpinBox ends at 99.99 and would cut a
// start of 120 s.
QDoubleSpinBox* SecondsField(double dValue, const QString& strZero) {
    auto* pField = new QDoubleSpinBox;
    pField->setRange(0, kMaxSeconds);
    pField->setDecimals(kSecondDecimals);
    pField->setSingleStep(0.5);
    pField->setSuffix(QStringLiteral(" s"));
    if (!strZero.isEmpty())
        pField->setSpecialValueText(strZero);
    pField->setValue(dValue);
    return pField;
}

}  // namespace

CVideoImportDlg::CVideoImportDlg(QWidget* pParent, CSize sizeFrame, int nInsertBefore,
                                 int nFrameCount, const std::string& strPath,
                                 const CVideoInfo& info, PictureAt pictureAt,
                                 const CVideoImportSettings& settings, bool bNewAnimation)
    : QDialog(pParent),
      m_info(info),
      m_pictureAt(std::move(pictureAt)),
      m_nInsertBefore(nInsertBefore),
      m_nFrameCount(nFrameCount) {
    setWindowTitle(QStringLiteral("Import video"));
    auto* pForm = new QFormLayout;
    QString strAbout = QStringLiteral("%1 x %2").arg(info.nWidth).arg(info.nHeight);
    if (info.dDuration > 0)
        strAbout += QStringLiteral(", %1 s").arg(Seconds(info.dDuration));
    // Four significant digits: 29.97003 is shown as 29.97 and 25 as 25.
    if (info.dFrameRate > 0)
        strAbout += QStringLiteral(", %1 pictures a second").arg(info.dFrameRate, 0, 'g', 4);
    pForm->addRow(QStringLiteral("Video:"),
                  new QLabel(QFileInfo(QString::fromStdString(strPath)).fileName()));
    pForm->addRow(QString(), new QLabel(strAbout));

    m_pStart = SecondsField(settings.dStart, QString());
    pForm->addRow(QStringLiteral("Start:"), m_pStart);
    m_pEnd = SecondsField(settings.dEnd, QStringLiteral("End of the video"));
    pForm->addRow(QStringLiteral("End:"), m_pEnd);
    m_pRate = new QDoubleSpinBox;
    // The minimum 0 is shown as the special text and means that no rate was chosen; GetSettings
    // and UpdateEstimate test for it.
    m_pRate->setRange(0, 1000);
    m_pRate->setDecimals(2);
    m_pRate->setSuffix(QStringLiteral(" frames a second"));
    m_pRate->setSpecialValueText(QStringLiteral("The video's own"));
    m_pRate->setValue(settings.dFrameRate);
    pForm->addRow(QStringLiteral("Frame rate:"), m_pRate);
    m_pStep = new QSpinBox;
    m_pStep->setRange(1, 10000);
    m_pStep->setPrefix(QStringLiteral("every "));
    m_pStep->setSuffix(QStringLiteral(" pictures"));
    m_pStep->setSpecialValueText(QStringLiteral("every picture"));
    m_pStep->setValue(settings.nStep);
    pForm->addRow(QStringLiteral("Pictures taken:"), m_pStep);

    // UpdatePreview uses m_pNew, m_pEstimate and m_pButtons, which do not exist yet. That works
    // because both groups of controls set their first values before they connect their signals, so
    // the function is not called while they are built.
    const auto preview = [this] { UpdatePreview(); };
    m_pConversion = std::make_unique<CConversionControls>(pForm, settings.conversion, preview);
    m_pSteady = new QSpinBox;
    m_pSteady->setRange(0, kMaxSteady);
    m_pSteady->setSpecialValueText(QStringLiteral("Off"));
    m_pSteady->setValue(settings.nSteady);
    m_pSteady->setToolTip(QStringLiteral(
        "A pixel keeps its colour from the frame before while its grey changes by less than "
        "this, so that still parts do not flicker."));
    pForm->addRow(QStringLiteral("Steady:"), m_pSteady);
    m_pNew = std::make_unique<CNewAnimationControls>(
        pForm, sizeFrame, CSize(info.nWidth, info.nHeight), bNewAnimation, preview);
    m_pEstimate = new QLabel;
    m_pEstimate->setWordWrap(true);
    pForm->addRow(QString(), m_pEstimate);

    m_pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pTop = new QHBoxLayout;
    pTop->addLayout(pForm);
    // The preview keeps its own height at the top, beside the options.
    pTop->addWidget(m_preview.Label(), 1, Qt::AlignTop);
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(m_pButtons);

    // End, rate and step change the count of frames but not the first picture, so they skip the
    // reading and the conversion.
    const auto estimate = [this] { UpdateEstimate(); };
    connect(m_pStart, &QDoubleSpinBox::valueChanged, this, [this] {
        ReadPicture();
        UpdatePreview();
    });
    connect(m_pEnd, &QDoubleSpinBox::valueChanged, this, estimate);
    connect(m_pRate, &QDoubleSpinBox::valueChanged, this, estimate);
    connect(m_pStep, &QSpinBox::valueChanged, this, estimate);
    // All widgets exist by now. The picture has to be read first, as UpdatePreview shows nothing
    // without one and UpdateEstimate would keep OK disabled.
    ReadPicture();
    UpdatePreview();
}

CVideoImportDlg::~CVideoImportDlg() = default;

CVideoImportSettings CVideoImportDlg::GetSettings() const {
    CVideoImportSettings s;
    s.conversion = m_pConversion->GetConversion();
    // Steadying is left out for ordered dithering, whatever the disabled field still holds.
    s.nSteady = s.conversion.method == DitherMethod::Ordered ? 0 : m_pSteady->value();
    s.dStart = m_pStart->value();
    s.dEnd = m_pEnd->value();
    s.dFrameRate = m_pRate->value();
    // A chosen rate overrides the step: rate 12 with "every 3 pictures" gives a step of 1. The
    // field keeps its 3 for when the rate goes back to 0.
    s.nStep = s.dFrameRate > 0 ? 1 : m_pStep->value();
    return s;
}

QString CVideoImportDlg::GetEstimateText() const {
    return m_pEstimate->text();
}

// Fetches the picture at the start time. A failure is shown as text in place of the preview and
// clears m_bHasPicture, so that the older picture still in m_picture is not shown and OK is
// disabled.
void CVideoImportDlg::ReadPicture() {
    try {
        m_picture = m_pictureAt(m_pStart->value());
        m_bHasPicture = true;
    } catch (const std::exception& e) {
        m_bHasPicture = false;
        m_preview.Label()->setPixmap(QPixmap());
        m_preview.Label()->setText(QString::fromStdString(e.what()));
    }
}

void CVideoImportDlg::UpdatePreview() {
    if (m_bHasPicture)
        m_preview.Show(m_picture, GetFrameSize(), m_pConversion->GetConversion());
    // Needed without a picture too: the frame size changes the memory needed, and the method
    // decides whether the steady field is enabled.
    UpdateEstimate();
}

// The count of frames from what the container tells, and the refusal the import itself would
// give before decoding: too many frames for an animation, or for the memory budget.
void CVideoImportDlg::UpdateEstimate() {
    const CVideoImportSettings s = GetSettings();
    m_pStep->setEnabled(s.dFrameRate <= 0);
    m_pSteady->setEnabled(s.conversion.method != DitherMethod::Ordered);
    const CVideoImportEstimate estimate = EstimateVideoImport(m_info, s);
    // Frames already open count against the limits only when the new ones join them: 40 open and
    // 25 to come are checked as 65, but as 25 for a new animation.
    const std::uint64_t nExisting =
        IsNewAnimation() ? 0 : static_cast<std::uint64_t>(m_nFrameCount);
    const QString strWhere =
        IsNewAnimation() ? QStringLiteral("They make a new animation.")
                         : QStringLiteral("They go before frame %1.").arg(m_nInsertBefore + 1);
    QString strText;
    // Without a readable first picture OK stays disabled in each branch below; the branches can
    // only turn this to false.
    bool bPossible = m_bHasPicture;
    if (estimate.nFrames > 0) {
        const std::uint64_t nWould = nExisting + estimate.nFrames;
        strText = QStringLiteral("%1 s make %2 frames. ")
                      .arg(Seconds(estimate.dSeconds))
                      .arg(estimate.nFrames);
        try {
            // Thrown to be caught just below, so that this limit and the memory check put their
            // message into the text and refuse in the same way.
            if (nWould > static_cast<std::uint64_t>(kMaxFrameCount))
                throw std::length_error(FrameLimitMessage(nWould));
            CheckMemoryBudget(nWould, GetFrameSize());
            strText += strWhere;
        } catch (const std::exception& e) {
            strText += QString::fromStdString(e.what());
            bPossible = false;
        }
    } else if (estimate.dSeconds > 0) {
        // The length is known but not the number of frames, so there is nothing to hold against
        // the limits and OK is not refused here.
        strText = QStringLiteral("%1 s; the video does not tell its frame rate. ")
                      .arg(Seconds(estimate.dSeconds)) +
                  strWhere;
    } else if (m_info.dDuration > 0 && s.dStart >= m_info.dDuration) {
        strText = QStringLiteral("The video is %1 s long: the stretch must start before its end.")
                      .arg(Seconds(m_info.dDuration));
        bPossible = false;
    } else if (s.dEnd > 0 && s.dEnd <= s.dStart) {
        strText = QStringLiteral("The end must come after the start.");
        bPossible = false;
    } else {
        // Reached when neither a count nor a length came out and the times do not contradict each
        // other; the import stays possible if the picture could be read.
        strText = QStringLiteral("The video does not tell its length. ") + strWhere;
    }
    m_pEstimate->setText(strText);
    m_pButtons->button(QDialogButtonBox::Ok)->setEnabled(bPossible);
}

/*
 * Shows a picture path, a series switch, a placement and an opacity, and turns them into a
 * CReferenceOptions. The constructor fills the widgets first and connects their signals
 * afterwards, so opening the dialog sends no preview. GetOptions reads the widgets back, for the
 * caller as well as for Preview, which passes the result to the function given through SetPreview.
 */
#include "dialogs/CReferenceDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include "dialogs/PictureChoices.h"

CReferenceDlg::CReferenceDlg(QWidget* pParent, const std::optional<CReferenceOptions>& current)
    : QDialog(pParent) {
    setWindowTitle(QStringLiteral("Reference picture"));
    // Without a current reference the widgets start from the defaults of CReferenceOptions, and
    // m_strShownPath stays empty, which keeps Preview silent.
    const CReferenceOptions options = current.value_or(CReferenceOptions{});
    // No widget shows this flag; it is kept here so that GetOptions can hand it back unchanged.
    m_bShown = options.bShown;
    if (current)
        m_strShownPath = current->strPath;

    m_pPath = new QLineEdit(QString::fromStdString(options.strPath));
    m_pPath->setMinimumWidth(280);
    auto* pBrowse = new QPushButton(QStringLiteral("Browse..."));
    auto* pPathRow = new QHBoxLayout;
    pPathRow->addWidget(m_pPath, 1);
    pPathRow->addWidget(pBrowse);

    m_pSeries = new QCheckBox(QStringLiteral("Numbered series, one picture a frame"));
    m_pSeries->setChecked(options.bSeries);

    m_pPlacement = new QComboBox;
    for (const char* psz : kPlacementNames)
        m_pPlacement->addItem(QString::fromUtf8(psz));
    // The index is cast from the enum here and back to it in GetOptions, so kPlacementNames must
    // follow the order of Placement.
    m_pPlacement->setCurrentIndex(static_cast<int>(options.placement));

    m_pOpacity = new QSlider(Qt::Horizontal);
    m_pOpacity->setRange(0, kMaxReferenceOpacity);
    m_pOpacity->setPageStep(10);
    m_pOpacity->setValue(options.nOpacity);
    m_pOpacityText = new QLabel;
    // Room for three digits, so that the slider beside the text keeps its length when the value
    // goes from 9 to 10 or from 99 to 100.
    m_pOpacityText->setMinimumWidth(m_pOpacityText->fontMetrics().horizontalAdvance("100 %"));
    auto* pOpacityRow = new QHBoxLayout;
    pOpacityRow->addWidget(m_pOpacity, 1);
    pOpacityRow->addWidget(m_pOpacityText);

    auto* pForm = new QFormLayout;
    pForm->addRow(QStringLiteral("Picture:"), pPathRow);
    pForm->addRow(QString(), m_pSeries);
    pForm->addRow(QStringLiteral("Placement:"), m_pPlacement);
    pForm->addRow(QStringLiteral("Opacity:"), pOpacityRow);
    pForm->addRow(QString(), new QLabel(QStringLiteral(
                                 "Shown in grey under the frames; never drawn into them.")));

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QPushButton* pNone =
        pButtons->addButton(QStringLiteral("No reference"), QDialogButtonBox::ResetRole);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(pNone, &QPushButton::clicked, this, [this] {
        // The dialog closes as accepted, not rejected: the empty path makes GetOptions return
        // none, which the caller can tell apart from a cancel.
        m_pPath->clear();
        accept();
    });
    connect(pBrowse, &QPushButton::clicked, this, [this] { Browse(); });
    connect(m_pOpacity, &QSlider::valueChanged, this, [this] {
        UpdateOpacityText();
        Preview();
    });
    connect(m_pPlacement, &QComboBox::currentIndexChanged, this, [this] { Preview(); });
    connect(m_pSeries, &QCheckBox::toggled, this, [this] { Preview(); });

    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pForm);
    pLayout->addWidget(pButtons);
    UpdateOpacityText();
    m_pPath->setFocus(Qt::OtherFocusReason);
}

void CReferenceDlg::Browse() {
    // For an empty field absolutePath would give the working directory, so an empty start is
    // passed below instead.
    const QString strStart = QFileInfo(m_pPath->text()).absolutePath();
    const QString strPath = QFileDialog::getOpenFileName(
        this, QStringLiteral("Choose a picture to trace"), m_pPath->text().isEmpty() ? QString()
                                                                                     : strStart,
        QString::fromUtf8(kPictureNameFilters));
    if (!strPath.isEmpty())
        m_pPath->setText(strPath);
}

void CReferenceDlg::UpdateOpacityText() {
    m_pOpacityText->setText(QStringLiteral("%1 %").arg(m_pOpacity->value()));
}

void CReferenceDlg::Preview() {
    // Paths are compared as text and GetOptions gives an absolute one, so m_strShownPath must be
    // absolute as well to match. Cancel sends no further call, so a caller that applied previews
    // has to restore the earlier options itself.
    const std::optional<CReferenceOptions> options = GetOptions();
    if (m_preview && options && !m_strShownPath.empty() && options->strPath == m_strShownPath)
        m_preview(*options);
}

std::optional<CReferenceOptions> CReferenceDlg::GetOptions() const {
    // A path of nothing but spaces counts as empty too.
    const QString strPath = m_pPath->text().trimmed();
    if (strPath.isEmpty())
        return std::nullopt;
    CReferenceOptions options;
    // Kept whole: the options outlive the folder the editor was started in.
    options.strPath = QFileInfo(strPath).absoluteFilePath().toStdString();
    options.bSeries = m_pSeries->isChecked();
    options.placement = static_cast<Placement>(m_pPlacement->currentIndex());
    options.nOpacity = m_pOpacity->value();
    options.bShown = m_bShown;
    return options;
}

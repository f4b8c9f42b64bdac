/*
 * Collects the choices for turning pictures into frames and previews the first picture with them.
 * The constructor builds the form, and each change calls back into UpdatePreview or UpdateFiles.
 * Nothing is stored on OK: GetFiles and GetSettings read the controls as they stand, so the caller
 * asks them while the dialog still exists.
 */
#include "dialogs/CImageImportDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

QString FileName(const std::string& strPath) {
    return QFileInfo(QString::fromStdString(strPath)).fileName();
}

}  // namespace

// The list of files must not be empty, since the label is made from its first and last entries.
CImageImportDlg::CImageImportDlg(QWidget* pParent, CSize sizeFrame, int nInsertBefore,
                                 std::vector<std::string> files, CGreyPicture first,
                                 const CImageImportSettings& settings, bool bNewAnimation)
    : QDialog(pParent),
      m_files(std::move(files)),
      m_first(std::move(first)),
      m_nInsertBefore(nInsertBefore) {
    setWindowTitle(QStringLiteral("Import image sequence"));
    // A series is looked for only from a single file; several chosen files are taken as they are
    // and m_series stays empty.
    if (m_files.size() == 1)
        m_series = NumberedSeries(m_files.front());

    auto* pForm = new QFormLayout;
    m_pFilesLabel = new QLabel;
    pForm->addRow(QStringLiteral("Pictures:"), m_pFilesLabel);
    m_pSeries = new QCheckBox(QStringLiteral("Numbered series from the first file"));
    // The box can be checked only when the series has at least two files, so GetFiles never
    // returns an empty m_series.
    m_pSeries->setEnabled(m_series.size() > 1);
    m_pSeries->setChecked(m_series.size() > 1);
    pForm->addRow(QString(), m_pSeries);

    // Reads m_pNew and m_pWhere, which are made further down, so it must not run before both
    // exist; the constructor makes the first call itself at its end.
    const auto preview = [this] { UpdatePreview(); };
    m_pConversion = std::make_unique<CConversionControls>(pForm, settings.conversion, preview);

    m_pFrameTime = new QSpinBox;
    m_pFrameTime->setRange(0, 65535);
    // A spin box shows this text in place of its minimum, so a frame time of 0 reads "Default".
    m_pFrameTime->setSpecialValueText(QStringLiteral("Default"));
    m_pFrameTime->setValue(settings.nFrameTime);
    pForm->addRow(QStringLiteral("Frame time (ms):"), m_pFrameTime);
    // The picture's size comes from m_first, as the parameter first has been moved from.
    m_pNew = std::make_unique<CNewAnimationControls>(
        pForm, sizeFrame, CSize(m_first.nWidth, m_first.nHeight), bNewAnimation, preview);
    m_pWhere = new QLabel;
    pForm->addRow(QString(), m_pWhere);

    auto* pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* pTop = new QHBoxLayout;
    pTop->addLayout(pForm);
    // The preview keeps its own height at the top, beside the options.
    pTop->addWidget(m_preview.Label(), 1, Qt::AlignTop);
    // Setting the layout on the dialog also makes it the parent, and so the owner, of the widgets
    // created above without one.
    auto* pLayout = new QVBoxLayout(this);
    pLayout->addLayout(pTop);
    pLayout->addWidget(pButtons);

    // Only the label follows this box: the preview shows m_first either way. The box was set
    // before this connection, hence the direct call below.
    connect(m_pSeries, &QCheckBox::toggled, this, [this] { UpdateFiles(); });
    UpdateFiles();
    UpdatePreview();
}

CImageImportDlg::~CImageImportDlg() = default;

std::vector<std::string> CImageImportDlg::GetFiles() const {
    return m_pSeries->isChecked() ? m_series : m_files;
}

CImageImportSettings CImageImportDlg::GetSettings() const {
    CImageImportSettings s;
    s.conversion = m_pConversion->GetConversion();
    s.nFrameTime = m_pFrameTime->value();
    return s;
}

void CImageImportDlg::UpdateFiles() {
    const std::vector<std::string> files = GetFiles();
    QString strText = FileName(files.front());
    if (files.size() > 1) {
        // Three files read as "3 files, a1.png … a3.png". Both names go into one arg call, which
        // replaces them together, so a "%3" inside the first name is not taken for a place marker.
        strText = QStringLiteral("%1 files, %2 … %3")
                      .arg(files.size())
                      .arg(FileName(files.front()), FileName(files.back()));
    }
    m_pFilesLabel->setText(strText);
}

// The position counts from 0 and is shown from 1: an m_nInsertBefore of 0 reads "before frame 1".
// It does not matter for a new animation.
void CImageImportDlg::UpdatePreview() {
    m_pWhere->setText(
        IsNewAnimation()
            ? QStringLiteral("The frames make a new animation.")
            : QStringLiteral("The new frames go before frame %1.").arg(m_nInsertBefore + 1));
    m_preview.Show(m_first, GetFrameSize(), m_pConversion->GetConversion());
}

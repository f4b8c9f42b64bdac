#include "app/ReferenceShell.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTimer>

#include "app/ReferenceSettings.h"
#include "dialogs/CReferenceDlg.h"
#include "view/CommandIds.h"
#include "view/KalvettoView.h"

CReferenceShell::CReferenceShell(CKalvettoView& view, QWidget* pParent)
    : m_view(view), m_pParent(pParent) {
    m_reference.SetFailureHandler([this](const std::string& strMessage) {
        // Told from inside a canvas update: the message waits for the event loop.
        QTimer::singleShot(0, m_pParent, [this, strText = QString::fromStdString(strMessage)] {
            Report(strText);
        });
    });
    m_dialog = [this](const std::optional<CReferenceOptions>& current)
        -> std::optional<std::optional<CReferenceOptions>> {
        CReferenceDlg dlg(m_pParent, current);
        dlg.SetPreview([this](const CReferenceOptions& options) {
            m_reference.SetOptions(options);
            m_view.OnReferenceChanged();
        });
        if (dlg.exec() != QDialog::Accepted) {
            // What the slider showed goes back.
            m_reference.SetOptions(current);
            m_view.OnReferenceChanged();
            return std::nullopt;
        }
        return dlg.GetOptions();
    };
    m_view.SetReferencePicture(&m_reference);
}

CReferenceShell::~CReferenceShell() {
    m_view.SetReferencePicture(nullptr);
}

void CReferenceShell::Report(const QString& strMessage) {
    if (m_report) {
        m_report(strMessage);
        return;
    }
    // Neither modal nor taking the keyboard: the animation is there to work on without it.
    auto* pBox = new QMessageBox(QMessageBox::Warning, QStringLiteral("Reference picture"),
                                 strMessage, QMessageBox::Ok, m_pParent);
    pBox->setAttribute(Qt::WA_DeleteOnClose);
    pBox->setAttribute(Qt::WA_ShowWithoutActivating);
    pBox->setModal(false);
    pBox->show();
}

bool CReferenceShell::OnCommand(UINT nID) {
    if (nID == ID_FILE_REFERENCE) {
        // A copy: the dialog's preview changes the reference while it is open.
        const std::optional<CReferenceOptions> current = m_reference.GetOptions();
        if (const auto chosen = m_dialog(current)) {
            Apply(*chosen);
            Store();
        }
        return true;
    }
    if (nID == ID_VIEW_SHOW_REFERENCE) {
        if (!m_reference.GetOptions())
            return true;
        m_reference.SetShown(!m_reference.IsShown());
        m_view.OnReferenceChanged();
        Store();
        return true;
    }
    return false;
}

bool CReferenceShell::OnUpdateCommand(UINT nID, CCmdUI& ui) {
    if (nID == ID_FILE_REFERENCE) {
        ui.Enable(true);
        return true;
    }
    if (nID == ID_VIEW_SHOW_REFERENCE) {
        ui.Enable(m_reference.GetOptions().has_value());
        ui.SetCheck(m_reference.IsShown() ? 1 : 0);
        return true;
    }
    return false;
}

void CReferenceShell::Apply(const std::optional<CReferenceOptions>& options) {
    // Read afresh, so that a picture chosen again is looked at again (and a failure told again).
    m_reference.SetOptions(std::nullopt);
    m_reference.SetOptions(options);
    m_view.OnReferenceChanged();
}

void CReferenceShell::Store() {
    if (m_pSettings && !m_strAnimation.isEmpty())
        WriteReferenceSettings(*m_pSettings, m_strAnimation, m_reference.GetOptions());
}

void CReferenceShell::OnNewAnimation() {
    m_strAnimation.clear();
    Apply(std::nullopt);
}

void CReferenceShell::OnAnimationOpened(const QString& strPath) {
    m_strAnimation = strPath;
    // A stored picture that has gone missing is told once and left in the store, for when it
    // comes back.
    Apply(m_pSettings ? ReadReferenceSettings(*m_pSettings, strPath) : std::nullopt);
}

void CReferenceShell::OnAnimationSaved(const QString& strPath) {
    // Saved where it was opened from: the store holds it already, also a picture gone missing.
    if (QFileInfo(strPath).absoluteFilePath() == QFileInfo(m_strAnimation).absoluteFilePath())
        return;
    m_strAnimation = strPath;
    Store();
}

#pragma once
// File > "Reference picture..." and View > "Show reference": the picture to trace under the
// canvas, decoded by Qt's image readers, kept in the settings store with the animation's file
// and brought back when that file opens again.

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "app/MainFrame.h"
#include "app/QtPictureReader.h"
#include "view/ReferencePicture.h"

class CKalvettoView;
class QSettings;

class CReferenceShell : public ICommandTarget {
  public:
    CReferenceShell(CKalvettoView& view, QWidget* pParent);
    ~CReferenceShell() override;

    // The store of each file's reference; without one the reference lasts the session.
    void SetSettings(QSettings* pSettings) { m_pSettings = pSettings; }
    // The dialog: the options chosen (none for "No reference"), or nothing on Cancel.
    using Dialog = std::function<std::optional<std::optional<CReferenceOptions>>(
        const std::optional<CReferenceOptions>&)>;
    void SetDialog(Dialog dialog) { m_dialog = std::move(dialog); }
    // Where a missing or unreadable picture is told; by default a box that does not block.
    void SetReportHandler(std::function<void(const QString&)> handler) {
        m_report = std::move(handler);
    }

    // ICommandTarget: the two commands above.
    bool OnCommand(UINT nID) override;
    bool OnUpdateCommand(UINT nID, CCmdUI& ui) override;

    // The animation now open: a new one has no reference, an opened one the reference stored
    // for its file; a save keeps the reference for the file it went to.
    void OnNewAnimation();
    void OnAnimationOpened(const QString& strPath);
    void OnAnimationSaved(const QString& strPath);

    const CReferencePicture& Reference() const { return m_reference; }

  private:
    void Apply(const std::optional<CReferenceOptions>& options);
    void Store();
    void Report(const QString& strMessage);

    CKalvettoView& m_view;
    QPointer<QWidget> m_pParent;
    QSettings* m_pSettings = nullptr;
    CQtPictureReader m_reader;
    CReferencePicture m_reference{m_reader};
    Dialog m_dialog;
    std::function<void(const QString&)> m_report;
    QString m_strAnimation;  // the file the reference is kept with; empty while untitled
};

#pragma once
// "Export options": whether the export leaves out the animation's backdrop, and whether a series
// written over a longer one removes the older files; each question shown only where it applies.

#include "dialogs/CSettingsDlg.h"
#include "view/ports/ViewDialogsPort.h"

class QCheckBox;
class QLabel;

class CExportOptionDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDC_LEAVE_OUT_BACKDROP = 1030;
    static constexpr int IDC_REMOVE_OLDER = 1031;

    explicit CExportOptionDlg(QWidget* pParent = nullptr);

    ExportOptionChoice m_choice;

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QCheckBox* m_pLeaveOut = nullptr;
    QLabel* m_pOlderFiles = nullptr;
    QCheckBox* m_pRemoveOlder = nullptr;
};

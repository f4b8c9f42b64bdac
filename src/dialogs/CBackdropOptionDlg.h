#pragma once
// "Export options" of an animation with a backdrop: whether the export shows the frames over it.

#include "dialogs/CSettingsDlg.h"
#include "document/Backdrop.h"

class QCheckBox;

class CBackdropOptionDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDC_LEAVE_OUT_BACKDROP = 1030;

    explicit CBackdropOptionDlg(QWidget* pParent = nullptr);

    BackdropUse m_backdrop = BackdropUse::Include;

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QCheckBox* m_pLeaveOut = nullptr;
};

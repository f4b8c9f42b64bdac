#pragma once
// "Animation properties": the default frame time exposure, in hundredths of a second.

#include "dialogs/CSettingsDlg.h"
#include "document/FrameTimes.h"

class CAnimPropertyDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDD = 134;
    static constexpr int kMinTime = 1;
    // The unit label of field 1003 ("× 10 ms").
    static constexpr int IDC_TIME_UNIT = 1004;

    explicit CAnimPropertyDlg(QWidget* pParent = nullptr);

    int m_nDefaultTime = 10;  // field 1003

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QLineEdit* m_pEdtTime = nullptr;
};

#pragma once
// "New": the width and height of a new animation.

#include "dialogs/CSettingsDlg.h"

class CNewOptionDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDD = 132;
    static constexpr int kMinSize = 8;
    static constexpr int kMaxSize = 1024;

    explicit CNewOptionDlg(QWidget* pParent = nullptr);

    int m_nWidth = 0;   // field 1000
    int m_nHeight = 0;  // field 1001

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QLineEdit* m_pEdtWidth = nullptr;
    QLineEdit* m_pEdtHeight = nullptr;
};

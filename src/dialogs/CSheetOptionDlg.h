#pragma once
// "Sprite sheet": the number of columns of the grid, 1 to the number of frames.

#include "dialogs/CSettingsDlg.h"

class CSheetOptionDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDC_COLUMNS = 1010;

    explicit CSheetOptionDlg(QWidget* pParent = nullptr);

    int m_nColumns = 1;     // field IDC_COLUMNS
    int m_nMaxColumns = 1;  // the frame count

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QLineEdit* m_pEdtColumns = nullptr;
};

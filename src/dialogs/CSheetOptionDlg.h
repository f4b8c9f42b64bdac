#pragma once
// "Sprite sheet": the number of columns of the grid, 1 to the number of frames, and the white
// pixels between the cells and around them.

#include "dialogs/CSettingsDlg.h"

class CSheetOptionDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDC_COLUMNS = 1010;
    static constexpr int IDC_PADDING = 1011;

    explicit CSheetOptionDlg(QWidget* pParent = nullptr);

    int m_nColumns = 1;     // field IDC_COLUMNS
    int m_nMaxColumns = 1;  // the frame count
    int m_nPadding = 0;     // field IDC_PADDING, 0 to kMaxSheetPadding

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QLineEdit* m_pEdtColumns = nullptr;
    QLineEdit* m_pEdtPadding = nullptr;
};

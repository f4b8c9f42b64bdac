#pragma once
// "C array": the byte layout of the frames, which pixels set bits and how the frames are coded.

#include "dialogs/CSettingsDlg.h"
#include "document/export/CArrayWriter.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

class CCArrayOptionDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDC_ROWS = 1011;
    static constexpr int IDC_PAGES = 1012;
    static constexpr int IDC_INVERT = 1013;
    static constexpr int IDC_COMPRESSION = 1014;

    explicit CCArrayOptionDlg(QWidget* pParent = nullptr);

    CArrayOptions m_options;

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QRadioButton* m_pRows = nullptr;
    QRadioButton* m_pPages = nullptr;
    QCheckBox* m_pInvert = nullptr;
    QComboBox* m_pCompression = nullptr;  // entries in the order of CArrayCompression
};

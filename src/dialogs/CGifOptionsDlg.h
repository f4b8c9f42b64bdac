#pragma once
// "Animated GIF options": how often the animation plays (for ever, or N times in all), whether
// only what changes from frame to frame is stored, and the whole scale of its pixels. Asked
// after the file is chosen.

#include "dialogs/CSettingsDlg.h"
#include "document/gif/GifExportOptions.h"

class QCheckBox;
class QRadioButton;

class CGifOptionsDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDC_PLAY_FOREVER = 1010;
    static constexpr int IDC_PLAY_TIMES = 1011;
    static constexpr int IDC_TIMES = 1012;
    static constexpr int IDC_OPTIMIZE = 1013;
    static constexpr int IDC_SCALE = 1014;

    explicit CGifOptionsDlg(QWidget* pParent = nullptr);

    GifExportOptions m_options;
    // The number in the times field; kept while "Play forever" is chosen.
    int m_nTimes = 1;

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    void UpdateTimesField();

    QRadioButton* m_pForever = nullptr;
    QRadioButton* m_pTimes = nullptr;
    QLineEdit* m_pEdtTimes = nullptr;
    QCheckBox* m_pOptimize = nullptr;
    QLineEdit* m_pEdtScale = nullptr;
};

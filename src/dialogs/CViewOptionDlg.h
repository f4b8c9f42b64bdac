/*
 * Declares the zoom dialog on top of CSettingsDlg, with its limits and the value it edits.
 */
#pragma once
// "Zoom": the zoom factor, 1 to 10.

#include "dialogs/CSettingsDlg.h"

class CViewOptionDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDD = 133;
    static constexpr int kMinZoom = 1;
    static constexpr int kMaxZoom = 10;

    explicit CViewOptionDlg(QWidget* pParent = nullptr);

    // To be set before DoModal, which writes it into the field; the initial 0 lies outside the
    // allowed range.
    int m_nZoomFactor = 0;  // field 1002

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    QLineEdit* m_pEdtZoom = nullptr;
};

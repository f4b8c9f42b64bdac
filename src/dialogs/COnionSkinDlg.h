#pragma once
// "Onion skin options": the colours of the frames before, after and always shown, and whether
// the onion skin fades with distance, loops round the ends and shows over black. A colour left
// unset follows the overlay strength's tint; "Defaults" unsets them all and clears the boxes.

#include <functional>
#include <optional>

#include <QColor>

#include "dialogs/CSettingsDlg.h"
#include "view/OnionSkin.h"

class QCheckBox;

class COnionSkinDlg : public CSettingsDlg {
    Q_OBJECT
  public:
    static constexpr int IDC_PREV_COLOUR = 1040;
    static constexpr int IDC_NEXT_COLOUR = 1041;
    static constexpr int IDC_FIXED_COLOUR = 1042;
    static constexpr int IDC_FADE = 1043;
    static constexpr int IDC_LOOP = 1044;
    static constexpr int IDC_ON_BLACK = 1045;
    static constexpr int IDC_DEFAULTS = 1046;

    explicit COnionSkinDlg(QWidget* pParent = nullptr, double dStrength = 0.2);

    COnionOptions m_options;
    // Asks for a colour, starting from the one shown; nothing on Cancel. The colour dialog
    // unless replaced (tests answer without one).
    std::function<std::optional<QColor>(const QColor& initial, const QString& strTitle)>
        m_chooseColour;

    // The colour a button shows now, as the canvas would use it.
    COLORREF ShownColour(OnionRole role) const;

  protected:
    void OnInitDialog() override;
    bool OnCheckFields() override;

  private:
    std::optional<COLORREF>& Chosen(OnionRole role);
    void ChooseColour(OnionRole role);
    void ShowColours();
    void ShowControls();
    void ResetToDefaults();

    double m_dStrength;
    COnionOptions m_shown;  // what the controls hold while the dialog is open
    QPushButton* m_pColour[3] = {};
    QCheckBox* m_pFade = nullptr;
    QCheckBox* m_pLoop = nullptr;
    QCheckBox* m_pOnBlack = nullptr;
};

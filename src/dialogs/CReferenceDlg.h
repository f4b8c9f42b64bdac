#pragma once
// "Reference picture": the picture (or numbered series) to trace over, how it fills the frame
// and how strongly it shows under the canvas.

#include <QDialog>

#include <functional>
#include <optional>
#include <string>

#include "view/ReferencePicture.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSlider;

class CReferenceDlg : public QDialog {
    Q_OBJECT
  public:
    // current: the reference shown now, or none.
    CReferenceDlg(QWidget* pParent, const std::optional<CReferenceOptions>& current);

    // The reference as chosen; none when the picture field is empty ("No reference").
    std::optional<CReferenceOptions> GetOptions() const;
    // Told the options whenever the opacity, the placement or the series changes while the
    // picture is the one shown when the dialog opened, so that the canvas shows the change at
    // once.
    void SetPreview(std::function<void(const CReferenceOptions&)> preview) {
        m_preview = std::move(preview);
    }

    QLineEdit* PathField() const { return m_pPath; }
    QSlider* OpacitySlider() const { return m_pOpacity; }

  private:
    void Browse();
    void UpdateOpacityText();
    void Preview();

    QLineEdit* m_pPath = nullptr;
    QCheckBox* m_pSeries = nullptr;
    QComboBox* m_pPlacement = nullptr;
    QSlider* m_pOpacity = nullptr;
    QLabel* m_pOpacityText = nullptr;
    bool m_bShown = true;
    std::string m_strShownPath;  // the picture shown when the dialog opened; empty for none
    std::function<void(const CReferenceOptions&)> m_preview;
};

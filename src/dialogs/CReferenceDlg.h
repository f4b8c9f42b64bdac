#pragma once
// "Reference picture": the picture (or numbered series) to trace over, how it fills the frame
// and how strongly it shows under the canvas.

#include <QDialog>

#include <optional>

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

    QLineEdit* PathField() const { return m_pPath; }
    QSlider* OpacitySlider() const { return m_pOpacity; }

  private:
    void Browse();
    void UpdateOpacityText();

    QLineEdit* m_pPath = nullptr;
    QCheckBox* m_pSeries = nullptr;
    QComboBox* m_pPlacement = nullptr;
    QSlider* m_pOpacity = nullptr;
    QLabel* m_pOpacityText = nullptr;
    bool m_bShown = true;
};

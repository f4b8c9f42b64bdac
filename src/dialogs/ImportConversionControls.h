#pragma once
// The choices that the picture and video import dialogs share, each a row of the dialog's form:
// how a picture becomes a frame (placement, method, threshold level, gamma, contrast), whether
// the frames make a new animation and at which size, and the preview of one picture as a frame.

#include <functional>
#include <vector>

#include "raster/GreyPicture.h"
#include "raster/MonoConversion.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QSpinBox;
class QWidget;

class CConversionControls {
  public:
    // Adds the rows to pForm; onChange runs after every change of a choice.
    CConversionControls(QFormLayout* pForm, const CPictureConversion& conversion,
                        std::function<void()> onChange);

    CPictureConversion GetConversion() const;
    QComboBox* Method() const { return m_pMethod; }

  private:
    QComboBox* m_pPlacement = nullptr;
    QComboBox* m_pMethod = nullptr;
    QSpinBox* m_pLevel = nullptr;
    QDoubleSpinBox* m_pGamma = nullptr;
    QSpinBox* m_pContrast = nullptr;
};

// The size a new animation of a sizeSource picture gets: its own, made smaller (keeping its
// shape) to fit the largest animation, and at least the smallest on each side.
CSize GetNewAnimationSize(CSize sizeSource);

// "Import as new animation" and the new animation's width and height, which are offered only
// when it is checked; otherwise the frames take the open animation's size.
class CNewAnimationControls {
  public:
    CNewAnimationControls(QFormLayout* pForm, CSize sizeAnimation, CSize sizeSource,
                          bool bNewAnimation, std::function<void()> onChange);

    bool IsNewAnimation() const;
    // The size the frames are made at.
    CSize GetFrameSize() const;
    QCheckBox* CheckBox() const { return m_pNew; }

  private:
    CSize m_sizeAnimation;
    QCheckBox* m_pNew = nullptr;
    QSpinBox* m_pWidth = nullptr;
    QSpinBox* m_pHeight = nullptr;
};

// A frame shown as the preview: whole magnifications up to the preview's size, smaller (and
// smooth) for a larger frame, in the screen's own pixels.
class CFramePreview {
  public:
    CFramePreview();
    QLabel* Label() const { return m_pLabel; }
    // Shows picture converted to a frame of sizeFrame.
    void Show(const CGreyPicture& picture, CSize sizeFrame, const CPictureConversion& conversion);
    // One byte a pixel (0 black, 1 white) of what is shown: for tests.
    const std::vector<BYTE>& GetBits() const { return m_bits; }

  private:
    QLabel* m_pLabel = nullptr;
    std::vector<BYTE> m_bits;
};

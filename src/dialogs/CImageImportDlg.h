#pragma once
// "Import image sequence": how the chosen pictures become frames, with a live preview of the
// first picture as a frame of the animation's size.

#include <QDialog>

#include <string>
#include <vector>

#include "document/import/ImageSequence.h"
#include "raster/GreyPicture.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

class CImageImportDlg : public QDialog {
    Q_OBJECT
  public:
    // files as chosen; first is the first picture of the first file. nInsertBefore counts from 0.
    CImageImportDlg(QWidget* pParent, CSize sizeFrame, int nInsertBefore,
                    std::vector<std::string> files, CGreyPicture first,
                    const CImageImportSettings& settings);

    // The choices as they stand: the files in frame order (the numbered series spelled out when
    // it is chosen) and the conversion.
    std::vector<std::string> GetFiles() const;
    CImageImportSettings GetSettings() const;
    // What the preview shows, one byte a pixel (0 black, 1 white): for tests.
    const std::vector<BYTE>& GetPreviewBits() const { return m_previewBits; }

  private:
    void UpdatePreview();
    void UpdateFiles();

    CSize m_sizeFrame;
    std::vector<std::string> m_files;
    std::vector<std::string> m_series;  // the numbered series of the first file
    CGreyPicture m_first;
    std::vector<BYTE> m_previewBits;

    QCheckBox* m_pSeries = nullptr;
    QLabel* m_pFilesLabel = nullptr;
    QComboBox* m_pPlacement = nullptr;
    QComboBox* m_pMethod = nullptr;
    QSpinBox* m_pLevel = nullptr;
    QDoubleSpinBox* m_pGamma = nullptr;
    QSpinBox* m_pContrast = nullptr;
    QSpinBox* m_pFrameTime = nullptr;
    QLabel* m_pPreview = nullptr;
};

#pragma once
// "Import image sequence": how the chosen pictures become frames, with a live preview of the
// first picture as a frame of the animation's size, or of a new animation's.

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/ImportConversionControls.h"
#include "document/import/ImageSequence.h"
#include "raster/GreyPicture.h"

class QCheckBox;
class QLabel;
class QSpinBox;

class CImageImportDlg : public QDialog {
    Q_OBJECT
  public:
    // files as chosen; first is the first picture of the first file. nInsertBefore counts from 0.
    CImageImportDlg(QWidget* pParent, CSize sizeFrame, int nInsertBefore,
                    std::vector<std::string> files, CGreyPicture first,
                    const CImageImportSettings& settings, bool bNewAnimation = false);
    ~CImageImportDlg() override;

    // The choices as they stand: the files in frame order (the numbered series spelled out when
    // it is chosen) and the conversion.
    std::vector<std::string> GetFiles() const;
    CImageImportSettings GetSettings() const;
    // Whether the frames make a new animation, and the size they are made at.
    bool IsNewAnimation() const { return m_pNew->IsNewAnimation(); }
    CSize GetFrameSize() const { return m_pNew->GetFrameSize(); }
    // What the preview shows, one byte a pixel (0 black, 1 white): for tests.
    const std::vector<BYTE>& GetPreviewBits() const { return m_preview.GetBits(); }

  private:
    void UpdatePreview();
    void UpdateFiles();

    std::vector<std::string> m_files;
    std::vector<std::string> m_series;  // the numbered series of the first file
    CGreyPicture m_first;

    QCheckBox* m_pSeries = nullptr;
    QLabel* m_pFilesLabel = nullptr;
    QLabel* m_pWhere = nullptr;
    std::unique_ptr<CConversionControls> m_pConversion;
    QSpinBox* m_pFrameTime = nullptr;
    std::unique_ptr<CNewAnimationControls> m_pNew;
    CFramePreview m_preview;
    int m_nInsertBefore = 0;
};

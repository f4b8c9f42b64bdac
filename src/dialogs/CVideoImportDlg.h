#pragma once
// "Import video": which stretch of the video becomes frames, at which rate, and how its
// pictures are converted, with a preview of the first picture of the stretch as a frame and
// the number of frames it makes, refused here already when the animation could not hold them.

#include <QDialog>

#include <functional>
#include <memory>
#include <string>

#include "dialogs/ImportConversionControls.h"
#include "document/import/VideoImport.h"

class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QSpinBox;

class CVideoImportDlg : public QDialog {
    Q_OBJECT
  public:
    // The picture shown at a time (seconds) of the video, for the preview; throws
    // CPictureReadError when there is none.
    using PictureAt = std::function<CGreyPicture(double)>;

    // sizeFrame and nFrameCount are the open animation's; the new frames go before frame
    // nInsertBefore (from 0) unless they make a new animation.
    CVideoImportDlg(QWidget* pParent, CSize sizeFrame, int nInsertBefore, int nFrameCount,
                    const std::string& strPath, const CVideoInfo& info, PictureAt pictureAt,
                    const CVideoImportSettings& settings, bool bNewAnimation = false);
    ~CVideoImportDlg() override;

    CVideoImportSettings GetSettings() const;
    bool IsNewAnimation() const { return m_pNew->IsNewAnimation(); }
    CSize GetFrameSize() const { return m_pNew->GetFrameSize(); }
    // What the preview shows, one byte a pixel (0 black, 1 white), and the line under the
    // options that tells the frames to come or why they cannot: for tests.
    const std::vector<BYTE>& GetPreviewBits() const { return m_preview.GetBits(); }
    QString GetEstimateText() const;

  private:
    void ReadPicture();
    void UpdatePreview();
    void UpdateEstimate();

    CVideoInfo m_info;
    PictureAt m_pictureAt;
    int m_nInsertBefore = 0;
    int m_nFrameCount = 0;
    CGreyPicture m_picture;
    bool m_bHasPicture = false;

    QDoubleSpinBox* m_pStart = nullptr;
    QDoubleSpinBox* m_pEnd = nullptr;
    QDoubleSpinBox* m_pRate = nullptr;
    QSpinBox* m_pStep = nullptr;
    std::unique_ptr<CConversionControls> m_pConversion;
    QSpinBox* m_pSteady = nullptr;
    std::unique_ptr<CNewAnimationControls> m_pNew;
    QLabel* m_pEstimate = nullptr;
    QDialogButtonBox* m_pButtons = nullptr;
    CFramePreview m_preview;
};

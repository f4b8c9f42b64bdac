#pragma once
// "Preview": plays a run of frames magnified, each for its own time exposure, looping until the
// user closes it. Modal; it only reads the animation.

#include <QDialog>
#include <QImage>
#include <functional>

#include "view/PreviewLayout.h"
#include "view/PreviewSequence.h"

class CKalvettoDoc;
class QProgressBar;
class QPushButton;
class CPlayPicture;

class CPlayDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int IDD = 135;
    static constexpr int IDC_CLOSE = 1004;
    static constexpr int IDC_PICTURE = 1005;
    static constexpr int IDC_PROGRESS = 1007;

    // The clock is the system's unless one is given.
    CPlayDlg(QWidget* pParent, CKalvettoDoc* pDoc, int nScale, int nFirst, int nLast,
             IPreviewClock* pClock = nullptr);
    ~CPlayDlg() override;

    int DoModal();
    // Puts frame m_nCurrent into the picture; an index without a frame leaves what it showed.
    void DrawFrame();

    // Called each time a new frame has been put on the screen (for timing measurements).
    void SetShownCallback(std::function<void(int nIndex)> fn) { m_fnShown = std::move(fn); }

    int GetCurrent() const { return m_sequence.GetCurrent(); }
    const CPreviewLayout& GetLayout() const { return m_layout; }
    const QImage& GetPicture() const { return m_imgFrame; }

  protected:
    void timerEvent(QTimerEvent* pEvent) override;
    void done(int nResult) override;

  private:
    void OnInitDialog();
    void StartTicks();
    void StopTicks();
    void SyncProgress();

    CKalvettoDoc* m_pDoc;
    int m_nScale;
    int m_nTimerID = 0;
    int m_nFirst;
    int m_nLast;
    CSteadyPreviewClock m_steadyClock;
    CPreviewSequence m_sequence;
    CPreviewLayout m_layout;
    QImage m_imgFrame;  // the magnified frame, allocated once for the run
    CPlayPicture* m_pPicture = nullptr;
    QProgressBar* m_ctlProgress = nullptr;
    QPushButton* m_pClose = nullptr;
    std::function<void(int)> m_fnShown;
};

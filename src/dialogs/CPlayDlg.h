#pragma once
// "Preview": plays a run of frames magnified, each for its own time exposure, looping until the
// user closes it. Modal; it only reads the animation.

#include <QDialog>
#include <QImage>
#include <functional>
#include <vector>

#include "raster/CBitmap.h"
#include "view/preview/PreviewLayout.h"
#include "view/preview/PreviewSequence.h"
#include "view/timeline/TimelineThumbnail.h"

class CKalvettoDoc;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;
class CPlayPicture;

class CPlayDlg : public QDialog {
    Q_OBJECT
  public:
    static constexpr int IDD = 135;
    static constexpr int IDC_CLOSE = 1004;
    static constexpr int IDC_PICTURE = 1005;
    static constexpr int IDC_PROGRESS = 1007;
    static constexpr int IDC_COUNTER = 1008;
    // The controls' row, and the reduction ("1:2") beside the counter.
    static constexpr int IDC_FIRST = 1010;
    static constexpr int IDC_STEP_BACK = 1011;
    static constexpr int IDC_PLAY_PAUSE = 1012;
    static constexpr int IDC_STEP_FORWARD = 1013;
    static constexpr int IDC_LOOP = 1014;
    static constexpr int IDC_REDUCTION = 1015;

    // The clock is the system's unless one is given.
    CPlayDlg(QWidget* pParent, CKalvettoDoc* pDoc, int nScale, int nFirst, int nLast,
             IPreviewClock* pClock = nullptr);
    ~CPlayDlg() override;

    int DoModal();
    // Close, Escape and the close box all end here; the ticks stop with the dialog.
    void done(int nResult) override;
    // Puts frame m_nCurrent into the picture; an index without a frame leaves what it showed.
    void DrawFrame();

    // Called each time a new frame has been put on the screen (for timing measurements).
    void SetShownCallback(std::function<void(int nIndex)> fn) { m_fnShown = std::move(fn); }

    int GetCurrent() const { return m_sequence.GetCurrent(); }
    const CPreviewSequence& GetSequence() const { return m_sequence; }
    const CPreviewLayout& GetLayout() const { return m_layout; }
    const CPreviewFit& GetFit() const { return m_fit; }
    // The magnified frame on show.
    const QImage& GetPicture() const { return m_imgFrame[m_nFront]; }

    QString GetCounterText() const;

  protected:
    void timerEvent(QTimerEvent* pEvent) override;
    // Space pauses and resumes, Left and Right step one frame while paused, Home goes to the
    // first frame of the run, L switches looping; Escape and Enter close as before.
    void keyPressEvent(QKeyEvent* pEvent) override;

  private:
    void OnInitDialog();
    void StartTicks();
    void StopTicks();
    void SyncProgress();
    void UpdateCounter();
    void ShowNewCurrent();
    void TogglePause();
    // The step buttons pause first, so that the frame they reach stays.
    void PauseAndStep(bool bForward);
    void SeekTo(int nPos);
    void SyncControls();
    // Magnifies frame nIndex into image; false when no frame has that index.
    bool PaintFrameInto(int nIndex, QImage& image) const;

    CKalvettoDoc* m_pDoc;
    int m_nScale;
    // A frame over the backdrop while it is magnified, reused from frame to frame.
    mutable std::vector<BYTE> m_shownBits;
    mutable BitmapData m_shownFrame;  // the same, for the reduction of a large frame
    CPreviewFit m_fit;
    mutable CThumbnail m_thumb;  // the reduction's greys, kept from frame to frame
    int m_nTimerID = 0;
    int m_nFirst;
    int m_nLast;
    CSteadyPreviewClock m_steadyClock;
    IPreviewClock& m_clock;
    CPreviewSequence m_sequence;
    CPreviewLayout m_layout;
    // Two magnified frames, allocated once for the run: the one on show and the next, made
    // ready while its time comes so that putting it up is only a copy to the screen.
    QImage m_imgFrame[2];
    int m_nFront = 0;
    int m_nPrepared = -1;        // the index ready in the back picture, or -1
    bool m_bFirstShown = false;  // the window has painted its first frame
    CPlayPicture* m_pPicture = nullptr;
    QProgressBar* m_ctlProgress = nullptr;
    QLabel* m_pCounter = nullptr;
    QLabel* m_pReduction = nullptr;
    QToolButton* m_pPlayPause = nullptr;
    QToolButton* m_pLoop = nullptr;
    QPushButton* m_pClose = nullptr;
    std::function<void(int)> m_fnShown;
};

// The main window: the canvas in the middle, six dockable toolbars with their fields, the menus,
// the accelerators and the status bar. The view drives the fields and the message pane through
// the frame-window port; every change of a field goes to the view or the document at once.
#pragma once

#include <QMainWindow>

#include <functional>
#include <memory>

#include "view/CmdUI.h"
#include "view/ports/FrameWindowPort.h"

class QTimer;
class CAcceleratorFilter;
class CCommandActions;
class CControlBars;
class CKeyMap;
class CKalvettoDoc;
class CKalvettoView;
class CMenuBar;
class CNumericField;
class CStatusPanes;

// Where the commands that the main frame does not handle itself go: the application, then the
// view.
class ICommandTarget {
  public:
    virtual ~ICommandTarget() = default;
    virtual bool OnCommand(UINT nID) = 0;
    virtual bool OnUpdateCommand(UINT nID, CCmdUI& ui) = 0;
};

class CMainFrame : public QMainWindow, public IFrameWindowPort {
    Q_OBJECT
  public:
    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // "<name> - Kalvetto 1.9.8 EN", with the mark of unsaved changes after the name while the
    // window is modified (setWindowModified).
    void SetDocumentTitle(const QString& strName);
    // The view and document whose fields and panes this window shows; null for none, in which
    // case field changes are ignored.
    void SetActiveView(CKalvettoView* pView, CKalvettoDoc* pDoc);
    void SetCommandTarget(ICommandTarget* pTarget) { m_pTarget = pTarget; }
    // Asked before the window closes; false keeps it open.
    void SetCloseHandler(std::function<bool()> canClose) { m_canClose = std::move(canClose); }

    // IFrameWindowPort.
    void SetDuration(int nTime) override;
    void SetPenWidth(int nWidth) override;
    void SetEraserSize(int nSize) override;
    void SetZoomFactor(int nFactor) override;
    void SetSegment(int nFirst, int nLast) override;
    void SetSegmentRange(int nFrameCount) override;
    int GetSegmentFrom() const override;
    int GetSegmentTo() const override;
    void SetStatusText(int nPane, const std::string& strText) override;
    void FlashStatusMessage(const std::string& strText) override;

    // Runs a command from the menu, a button or a key: bar toggles here, the rest to the target.
    void OnCommand(UINT nID);
    void OnUpdateCommand(CCmdUI& ui);
    // The idle-time pass: command states and the fact panes, once the events waiting are handled.
    void ScheduleIdleUpdate();
    void OnIdleUpdate();

    CCommandActions& Actions() const { return *m_pActions; }
    CControlBars& Bars() const { return *m_pBars; }
    CStatusPanes& Panes() const { return *m_pPanes; }
    CMenuBar& Menus() const { return *m_pMenus; }
    // The keys in force; the accelerators read it at every key press.
    CKeyMap& Keys() const { return *m_pKeys; }
    CNumericField* Field(UINT nFieldID) const;

  signals:
    void filesDropped(const QStringList& paths);
    // After each idle pass: what follows the animation and the view (the timeline) catches up.
    void idleUpdated();

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ConnectFields();
    void ShowPrompt(UINT nID);
    void OnFieldChanged(UINT nFieldID, int nValue);

    CKalvettoView* m_pView = nullptr;
    CKalvettoDoc* m_pDoc = nullptr;
    ICommandTarget* m_pTarget = nullptr;
    std::function<bool()> m_canClose;
    bool m_bIdlePending = false;
    QTimer* m_pFlashTimer = nullptr;  // ends a flashed message

    std::unique_ptr<CCommandActions> m_pActions;
    std::unique_ptr<CMenuBar> m_pMenus;
    std::unique_ptr<CControlBars> m_pBars;
    std::unique_ptr<CStatusPanes> m_pPanes;
    std::unique_ptr<CKeyMap> m_pKeys;
    std::unique_ptr<CAcceleratorFilter> m_pAccelerators;  // after the actions it refers to
};

#include "app/MainFrame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

#include "app/Accelerators.h"
#include "app/ButtonImages.h"
#include "app/CanvasWidget.h"
#include "app/CommandActions.h"
#include "app/KeyMap.h"
#include "app/ControlBars.h"
#include "app/MenuBar.h"
#include "app/NumericField.h"
#include "app/StatusPanes.h"
#include "app/StringTable.h"
#include "document/KalvettoDoc.h"
#include "view/KalvettoView.h"

namespace {
// How long a message of what a command did (Undo, Redo, a save, an export) stays in the message
// pane.
constexpr int kFlashMilliseconds = 4000;
}  // namespace

CMainFrame::CMainFrame(QWidget* parent)
    : QMainWindow(parent), m_pActions(std::make_unique<CCommandActions>()) {
    SetDocumentTitle(QStringLiteral("Untitled"));
    setWindowIcon(AppIcon());
    setAcceptDrops(true);
    setDockOptions(QMainWindow::AnimatedDocks);
    m_pActions->SetHandlers([this](UINT nID) { OnCommand(nID); },
                            [this](CCmdUI& ui) { OnUpdateCommand(ui); });
    m_pMenus = std::make_unique<CMenuBar>(*menuBar(), *m_pActions);
    m_pBars = std::make_unique<CControlBars>(*this, *m_pActions);
    m_pPanes = std::make_unique<CStatusPanes>(*statusBar());
    m_pKeys = std::make_unique<CKeyMap>();
    m_pAccelerators = std::make_unique<CAcceleratorFilter>(this, *m_pActions, *m_pKeys);
    ConnectFields();

    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::hovered, this,
                [this](QAction* a) { ShowPrompt(a->data().toUInt()); });
        connect(menu, &QMenu::aboutToHide, this,
                [this] { m_pPanes->SetText(0, QString::fromUtf8(kIdleText)); });
    }
    // Every input event is followed by the idle pass, as the menu and bar states and the fact
    // panes must follow each change. The same filter shows the prompt of a pointed-at control:
    // buttons, fields, spins and labels carry their id.
    qApp->installEventFilter(this);
    ScheduleIdleUpdate();
}

CMainFrame::~CMainFrame() {
    qApp->removeEventFilter(this);
}

void CMainFrame::SetDocumentTitle(const QString& strName) {
    // "[*]" is where the desktop's mark of unsaved changes goes (shown while isWindowModified);
    // a name holding those characters itself has them doubled, which Qt shows as they are.
    QString strShown = strName;
    strShown.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(strShown, QString::fromUtf8(kWindowTitle)));
}

void CMainFrame::SetActiveView(CKalvettoView* pView, CKalvettoDoc* pDoc) {
    m_pView = pView;
    m_pDoc = pDoc;
    ScheduleIdleUpdate();
}

CNumericField* CMainFrame::Field(UINT nFieldID) const {
    return m_pBars->FieldOf(nFieldID);
}

void CMainFrame::ConnectFields() {
    for (UINT id :
         {ID_FIELD_DURATION, ID_FIELD_PREV_COUNT, ID_FIELD_NEXT_COUNT, ID_FIELD_ZOOM,
          ID_FIELD_PEN_WIDTH, ID_FIELD_ERASER, ID_FIELD_SEGMENT_FROM, ID_FIELD_SEGMENT_TO}) {
        CNumericField* field = Field(id);
        connect(field, &CNumericField::valueChanged, this,
                [this, id](int nValue) { OnFieldChanged(id, nValue); });
    }
}

void CMainFrame::OnFieldChanged(UINT nFieldID, int nValue) {
    if (!m_pView || !m_pDoc)
        return;
    switch (nFieldID) {
        case ID_FIELD_DURATION:
            m_pView->SetCurrentFrameTime(nValue);
            break;
        case ID_FIELD_PREV_COUNT:
            m_pDoc->SetPrevOverlayCount(nValue);
            m_pView->RefreshOverlays();
            break;
        case ID_FIELD_NEXT_COUNT:
            m_pDoc->SetNextOverlayCount(nValue);
            m_pView->RefreshOverlays();
            break;
        case ID_FIELD_ZOOM:
            m_pView->SetZoom(nValue);
            break;
        case ID_FIELD_PEN_WIDTH:
            m_pView->m_nPenWidth = nValue;
            break;
        case ID_FIELD_ERASER:
            m_pView->m_nEraserSize = nValue;
            break;
        default:  // the segment fields are only read by the segment preview
            break;
    }
    ScheduleIdleUpdate();
}

void CMainFrame::SetDuration(int nTime) {
    // A stored time the field cannot hold is shown as it is: clamping it into the field would
    // write the clamped value back into the frame.
    CNumericField* field = m_pBars->m_edtDuration;
    if (nTime > field->Maximum())
        field->ShowOutOfRange(nTime);
    else
        field->SetValue(nTime);
}

void CMainFrame::SetPenWidth(int nWidth) {
    m_pBars->m_edtPenWidth->SetValue(nWidth);
}

void CMainFrame::SetEraserSize(int nSize) {
    m_pBars->m_edtEraser->SetValue(nSize);
}

void CMainFrame::SetZoomFactor(int nFactor) {
    m_pBars->m_edtZoom->SetValue(nFactor);
}

void CMainFrame::SetSegment(int nFirst, int nLast) {
    m_pBars->m_edtSegmentFrom->SetValue(nFirst);
    m_pBars->m_edtSegmentTo->SetValue(nLast);
}

void CMainFrame::SetSegmentRange(int nFrameCount) {
    m_pBars->m_edtSegmentFrom->SetRange(1, nFrameCount);
    m_pBars->m_edtSegmentTo->SetRange(1, nFrameCount);
}

int CMainFrame::GetSegmentFrom() const {
    return m_pBars->m_edtSegmentFrom->Value();
}

int CMainFrame::GetSegmentTo() const {
    return m_pBars->m_edtSegmentTo->Value();
}

void CMainFrame::SetStatusText(int nPane, const std::string& strText) {
    m_pPanes->SetText(nPane, QString::fromStdString(strText));
}

void CMainFrame::FlashStatusMessage(const std::string& strText) {
    const QString text = QString::fromStdString(strText);
    m_pPanes->SetText(0, text);
    if (m_pFlashTimer == nullptr) {
        m_pFlashTimer = new QTimer(this);
        m_pFlashTimer->setSingleShot(true);
    }
    // A prompt shown since stays; only the flashed text gives way to the idle text.
    m_pFlashTimer->disconnect();
    connect(m_pFlashTimer, &QTimer::timeout, this, [this, text] {
        if (m_pPanes->Text(0) == text)
            m_pPanes->SetText(0, QString::fromUtf8(kIdleText));
    });
    m_pFlashTimer->start(kFlashMilliseconds);
}

void CMainFrame::OnCommand(UINT nID) {
    if (nID == ID_VIEW_STATUS_BAR) {
        statusBar()->setVisible(statusBar()->isHidden());
    } else if (QToolBar* bar = m_pBars->BarOfToggle(nID)) {
        // Qt keeps a hidden bar's dock position, so showing it puts it back where it was.
        bar->setVisible(bar->isHidden());
    } else if (m_pTarget) {
        m_pTarget->OnCommand(nID);
    }
    ScheduleIdleUpdate();
}

void CMainFrame::OnUpdateCommand(CCmdUI& ui) {
    if (ui.m_nID == ID_VIEW_STATUS_BAR) {
        ui.SetCheck(statusBar()->isHidden() ? 0 : 1);
    } else if (QToolBar* bar = m_pBars->BarOfToggle(ui.m_nID)) {
        ui.SetCheck(bar->isHidden() ? 0 : 1);
    } else if (m_pTarget) {
        m_pTarget->OnUpdateCommand(ui.m_nID, ui);
    }
}

void CMainFrame::ScheduleIdleUpdate() {
    if (m_bIdlePending)
        return;
    m_bIdlePending = true;
    QTimer::singleShot(0, this, [this] { OnIdleUpdate(); });
}

void CMainFrame::OnIdleUpdate() {
    m_bIdlePending = false;
    // Every change of the animation is followed by this pass, so the title's mark follows it.
    setWindowModified(m_pDoc != nullptr && m_pDoc->IsModified());
    m_pActions->UpdateAll();
    emit idleUpdated();
    if (!m_pView || !m_pDoc || statusBar()->isHidden())
        return;
    StatusFacts facts;
    const CSize size = m_pDoc->GetFrameSize();
    facts.nWidth = size.cx;
    facts.nHeight = size.cy;
    facts.nDefaultTime = m_pDoc->GetDefaultFrameTime();
    facts.nCurFrame = m_pView->m_nCurFrame;
    facts.nFrameTime = m_pDoc->GetFrameTime(m_pView->m_nCurFrame);
    facts.nFrameCount = m_pDoc->GetFrameCount();
    m_pPanes->Refresh(facts);
}

void CMainFrame::ShowPrompt(UINT nID) {
    m_pPanes->SetText(0, CommandPrompt(nID));
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Enter:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w->property("kalvettoId").isValid())
                ShowPrompt(w->property("kalvettoId").toUInt());
            break;
        case QEvent::Leave:
            // Only the control's own prompt gives way: what its click said ("Saved ...") stays.
            if (auto* w = qobject_cast<QWidget*>(watched);
                w && w->property("kalvettoId").isValid() &&
                m_pPanes->Text(0) == CommandPrompt(w->property("kalvettoId").toUInt()))
                m_pPanes->SetText(0, QString::fromUtf8(kIdleText));
            break;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            ScheduleIdleUpdate();
            break;
        default:
            break;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool CMainFrame::event(QEvent* event) {
    // A message box or dialog over the window must get the pointer even during a gesture.
    if (auto* canvas = qobject_cast<CCanvasWidget*>(centralWidget())) {
        if (event->type() == QEvent::WindowBlocked)
            canvas->SuspendGrab();
        if (event->type() == QEvent::WindowUnblocked)
            canvas->ResumeGrab();
    }
    return QMainWindow::event(event);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_canClose && !m_canClose()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths << url.toLocalFile();
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    activateWindow();
    emit filesDropped(paths);
}

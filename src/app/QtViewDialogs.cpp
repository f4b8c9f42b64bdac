/*
 * Runs the view's modal dialogs and carries values into and out of them. The option dialogs share
 * one path: the caller's value is copied into the dialog's members, DoModal runs, and only IDOK
 * copies the members back, so any other way out leaves the caller's value unchanged. The "Animated
 * GIF" and onion skin dialogs also use the QSettings object when one is set. RunWithProgress works
 * differently: the work goes to a second thread while the calling thread turns short event loops,
 * an event filter holds back input, and atomics carry progress and cancellation between the two.
 */
#include "app/QtViewDialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileDialog>
#include <QProgressDialog>
#include <QStringList>
#include <QTimer>
#include <QWindow>
#include <atomic>
#include <exception>
#include <memory>
#include <thread>

#include "app/FileFolders.h"
#include "app/GifExportSettings.h"
#include "app/OnionSkinSettings.h"
#include "dialogs/CAnimPropertyDlg.h"
#include "dialogs/CCArrayOptionDlg.h"
#include "dialogs/CExportOptionDlg.h"
#include "dialogs/CGifOptionsDlg.h"
#include "dialogs/CNewOptionDlg.h"
#include "dialogs/COnionSkinDlg.h"
#include "dialogs/CPlayDlg.h"
#include "dialogs/CSheetOptionDlg.h"
#include "dialogs/CViewOptionDlg.h"

std::optional<CSize> CQtViewDialogs::RunNewOptionDlg(CSize sizePreset) {
    CNewOptionDlg dlg(m_pParent);
    dlg.m_nWidth = sizePreset.cx;
    dlg.m_nHeight = sizePreset.cy;
    if (dlg.DoModal() != IDOK)
        return std::nullopt;
    return CSize(dlg.m_nWidth, dlg.m_nHeight);
}

bool CQtViewDialogs::DoViewOptionDlg(int& nZoomFactor) {
    CViewOptionDlg dlg(m_pParent);
    dlg.m_nZoomFactor = nZoomFactor;
    if (dlg.DoModal() != IDOK)
        return false;
    nZoomFactor = dlg.m_nZoomFactor;
    return true;
}

bool CQtViewDialogs::DoAnimPropertyDlg(int& nDefaultTime) {
    CAnimPropertyDlg dlg(m_pParent);
    dlg.m_nDefaultTime = nDefaultTime;
    if (dlg.DoModal() != IDOK)
        return false;
    nDefaultTime = dlg.m_nDefaultTime;
    return true;
}

bool CQtViewDialogs::DoSheetOptionDlg(int& nColumns, int& nPadding, int nFrames) {
    CSheetOptionDlg dlg(m_pParent);
    dlg.m_nColumns = nColumns;
    // The frame count goes in as the column limit only; it is not copied back.
    dlg.m_nMaxColumns = nFrames;
    dlg.m_nPadding = nPadding;
    if (dlg.DoModal() != IDOK)
        return false;
    nColumns = dlg.m_nColumns;
    nPadding = dlg.m_nPadding;
    return true;
}

bool CQtViewDialogs::DoExportOptionDlg(ExportOptionChoice& choice) {
    CExportOptionDlg dlg(m_pParent);
    dlg.m_choice = choice;
    if (dlg.DoModal() != IDOK)
        return false;
    choice = dlg.m_choice;
    return true;
}

bool CQtViewDialogs::DoOnionSkinDlg(COnionOptions& options, double dStrength) {
    COnionSkinDlg dlg(m_pParent, dStrength);
    dlg.m_options = options;
    if (dlg.DoModal() != IDOK)
        return false;
    // Stored only after OK. Nothing is read from the store here, so the dialog starts from the
    // caller's options.
    if (m_pSettings != nullptr)
        WriteOnionSkinSettings(*m_pSettings, dlg.m_options);
    options = dlg.m_options;
    return true;
}

bool CQtViewDialogs::DoCArrayOptionDlg(CArrayOptions& options) {
    CCArrayOptionDlg dlg(m_pParent);
    dlg.m_options = options;
    if (dlg.DoModal() != IDOK)
        return false;
    options = dlg.m_options;
    return true;
}

void CQtViewDialogs::DoPlayDlg(CKalvettoDoc& doc, int nScale, int nFirst, int nLast) {
    CPlayDlg dlg(m_pParent, &doc, nScale, nFirst, nLast);
    dlg.DoModal();
}

// Splits at "|" and walks the parts in pairs of name and pattern. "Name (*.ext)|*.ext|All Files
// (*.*)|*.*||" gives six parts, the last two empty: pairs 0 and 2 become filters, and the empty
// name at index 4 ends the loop. A name left without a pattern is dropped by the i + 1 bound.
QString ToQtNameFilters(const std::string& strFilter) {
    const QStringList parts = QString::fromStdString(strFilter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString strName = parts[i];
        if (parts[i + 1] == QStringLiteral("*.*"))
            strName.replace(QStringLiteral("(*.*)"), QStringLiteral("(*)"));
        // Qt reads the patterns from the parentheses; add them when the name shows none.
        if (!strName.contains(QLatin1Char('('))) {
            // Qt separates patterns by spaces, not semicolons: "Images" with "*.png;*.jpg" becomes
            // "Images (*.png *.jpg)".
            strName += QStringLiteral(" (") +
                       QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                       QLatin1Char(')');
        }
        filters << strName;
    }
    return filters.join(QStringLiteral(";;"));
}

std::optional<std::string> CQtViewDialogs::DoFileDialog(const FileDialogOptions& options) {
    QFileDialog dlg(m_pParent);
    // Both kinds take a name that does not exist yet, as a name to write to.
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setAcceptMode(options.kind == FileDialogKind::Save ? QFileDialog::AcceptSave
                                                           : QFileDialog::AcceptOpen);
    // The Qt option is a negative one, hence the "not": only a Save dialog with bOverwritePrompt
    // set asks before an existing file is chosen.
    dlg.setOption(QFileDialog::DontConfirmOverwrite,
                  !(options.bOverwritePrompt && options.kind == FileDialogKind::Save));
    dlg.setNameFilter(ToQtNameFilters(options.strFilter));
    dlg.setDefaultSuffix(QString::fromStdString(options.strDefExt));
    const QString strPath =
        ExecFileDialog(dlg, options.folder, QString::fromStdString(options.strFileName));
    if (strPath.isEmpty())
        return std::nullopt;
    return strPath.toStdString();
}

bool CQtViewDialogs::DoGifOptionsDlg(GifExportOptions& options) {
    CGifOptionsDlg dlg(m_pParent);
    dlg.m_options = options;
    // A play count below 1 cannot fill the "times" field, so it starts at 1: nPlays 0 gives 1,
    // nPlays 3 gives 3. The settings are read after this, so that stored choices can replace the
    // caller's.
    dlg.m_nTimes = options.nPlays >= 1 ? options.nPlays : 1;
    if (m_pSettings != nullptr)
        ReadGifExportSettings(*m_pSettings, dlg.m_options, dlg.m_nTimes);
    if (dlg.DoModal() != IDOK)
        return false;
    if (m_pSettings != nullptr)
        WriteGifExportSettings(*m_pSettings, dlg.m_options, dlg.m_nTimes);
    options = dlg.m_options;
    return true;
}

namespace {

// Holds back the user's input to every window but the progress dialog while work runs.
class CInputBlocker : public QObject {
  public:
    // A filter on the application object sees the events of the main thread's objects before they
    // do. It lasts exactly as long as this object, so the scope of the blocker is the scope of the
    // block.
    CInputBlocker() { qApp->installEventFilter(this); }
    ~CInputBlocker() override { qApp->removeEventFilter(this); }
    // Before this is called, the listed events are held back from every window. The QPointer turns
    // null when the dialog is destroyed, and the full block then applies again.
    void Allow(QWidget* pWindow) { m_pAllowed = pWindow; }

  protected:
    // True swallows the event, false lets it through. Painting, timers and the other unlisted
    // types pass, so the windows are still redrawn while the work runs.
    bool eventFilter(QObject* pObject, QEvent* pEvent) override {
        // The window system's input reaches the dialog's QWindow before its widgets, and a key
        // may reach a shortcut of the dialog (Escape is its Cancel's): all of them pass.
        if (m_pAllowed != nullptr) {
            if (QWidget* pWidget = OwningWidget(pObject);
                pWidget != nullptr && pWidget->window() == m_pAllowed) {
                return false;
            }
            if (auto* pWindow = qobject_cast<QWindow*>(pObject);
                pWindow != nullptr && pWindow == m_pAllowed->windowHandle()) {
                return false;
            }
        }
        switch (pEvent->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::Wheel:
            case QEvent::KeyPress:
            case QEvent::KeyRelease:
            case QEvent::Shortcut:
            case QEvent::ShortcutOverride:
            // Close is held back too: otherwise a window could be closed while the worker is still
            // running.
            case QEvent::Close:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
            case QEvent::InputMethod:
            case QEvent::TouchBegin:
            case QEvent::TouchUpdate:
            case QEvent::TouchEnd:
                return true;
            default:
                return false;
        }
    }

  private:
    // Climbs the parents to the nearest widget, for objects such as a shortcut that belong to one.
    // The walk ends at a widget or at null, which is what makes the static_cast valid.
    static QWidget* OwningWidget(QObject* pObject) {
        while (pObject != nullptr && !pObject->isWidgetType())
            pObject = pObject->parent();
        return static_cast<QWidget*>(pObject);
    }

    QPointer<QWidget> m_pAllowed;
};

// Shared by both threads, hence the atomics: the worker writes progress through Step, and the GUI
// thread polls it. Step returns false once Cancel was pressed; that is the only signal the work
// gets, so it has to heed the result to stop early.
class CProgressState : public IProgressSink {
  public:
    bool Step(int nDone, int nTotal) override {
        m_nDone = nDone;
        m_nTotal = nTotal;
        return !m_bCancelled;
    }
    std::atomic<bool> m_bCancelled{false};
    std::atomic<bool> m_bFinished{false};
    std::atomic<int> m_nDone{0};
    std::atomic<int> m_nTotal{0};
};

}  // namespace

// The work runs on a thread of its own so that the dialog stays live and its Cancel button
// answers; it is joined before this returns.
bool CQtViewDialogs::RunWithProgress(const std::string& strCaption,
                                     const std::function<void(IProgressSink&)>& work) {
    CProgressState state;
    // Written by the worker and read only after join, which orders the two accesses; it needs no
    // lock.
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            work(state);
        } catch (...) {
            // An exception leaving a thread's function would end the program, so it is kept here
            // and thrown again on the calling thread.
            error = std::current_exception();
        }
        // Set last, after success and failure alike: the loop below ends on nothing else.
        state.m_bFinished = true;
    });

    {
        CInputBlocker blocker;
        QElapsedTimer clock;
        clock.start();
        std::unique_ptr<QProgressDialog> pDialog;
        while (!state.m_bFinished) {
            // Each turn handles events for about 10 ms and then looks at the flags again, so the
            // end of the work is noticed soon without a busy loop.
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            // Work that ends before the delay shows no dialog. The range 0 to 0 makes a busy bar,
            // which stays until Step reports a total above zero.
            if (!pDialog && clock.elapsed() >= m_nProgressDelayMs && !state.m_bFinished) {
                pDialog = std::make_unique<QProgressDialog>(
                    QStringLiteral("Please wait..."), QStringLiteral("Cancel"), 0, 0, m_pParent);
                pDialog->setWindowTitle(QString::fromStdString(strCaption));
                pDialog->setWindowModality(Qt::ApplicationModal);
                // Without these two, reaching the maximum would reset and hide the dialog while
                // the work may still be running. The zero duration below switches off Qt's own
                // delay, since the delay has already passed here.
                pDialog->setAutoClose(false);
                pDialog->setAutoReset(false);
                pDialog->setMinimumDuration(0);
                // A Cancel hides the dialog; the work then ends and is thrown away, while the
                // window still takes no input.
                QObject::connect(pDialog.get(), &QProgressDialog::canceled,
                                 [&state] { state.m_bCancelled = true; });
                blocker.Allow(pDialog.get());
                pDialog->show();
            }
            if (pDialog && pDialog->wasCanceled())
                state.m_bCancelled = true;
            // A cancelled dialog is left alone. For a modal dialog setValue also handles pending
            // events, so a Cancel can arrive inside this very call.
            if (pDialog && state.m_nTotal > 0 && !state.m_bCancelled) {
                pDialog->setMaximum(state.m_nTotal);
                pDialog->setValue(state.m_nDone);
            }
        }
    }
    // The worker refers to state and error on this stack frame, so it must have ended before
    // either goes away.
    worker.join();
    // An error takes precedence over a Cancel. Without one, a Cancel gives false even if the work
    // had reached its end by then.
    if (error)
        std::rethrow_exception(error);
    return !state.m_bCancelled;
}

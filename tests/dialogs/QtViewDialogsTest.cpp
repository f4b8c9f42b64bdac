// The Qt side of the view's dialogs port: the filters, the progress dialog and its Cancel, and
// the "New" dialog as the document reaches it.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "app/QtViewDialogs.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogScript.h"
#include "dialogs/ProgressCancels.h"

namespace {

// Checks the conversion of filter strings, then work run under RunWithProgress, then the size
// dialog. The work gets a sink whose Step both reports progress and says whether to go on: when it
// returns false the work stops, and RunWithProgress returns false too. Modal dialogs are driven by
// a DialogScript, which must exist before the call that opens them.
TEST(QtViewDialogs, FiltersBecomeQtNameFilters) {
    EXPECT_EQ(ToQtNameFilters("GIF Files (*.gif)|*.gif|All Files (*.*)|*.*||"),
              "GIF Files (*.gif);;All Files (*)");
    EXPECT_EQ(ToQtNameFilters("ext Files (*.klv)|*.klv|All Files (*.*)|*.*||"),
              "ext Files (*.klv);;All Files (*)");
    // This description names no patterns, so they are added in brackets, with a space in place of
    // the semicolon.
    EXPECT_EQ(ToQtNameFilters("Pictures|*.bmp;*.dib||"), "Pictures (*.bmp *.dib)");
}

TEST(QtViewDialogs, QuickWorkShowsNoDialog) {
    CQtViewDialogs dialogs;
    bool bRan = false;
    bool bSawModal = false;
    EXPECT_TRUE(dialogs.RunWithProgress("Export", [&](IProgressSink& sink) {
        bRan = sink.Step(1, 1);
        // Looked up from inside the work, the only time a progress dialog could be up.
        bSawModal = QApplication::activeModalWidget() != nullptr;
    }));
    EXPECT_TRUE(bRan);
    EXPECT_FALSE(bSawModal);
}

// Cancel through the window system, as the user does it: a mouse click or Escape that reaches
// the dialog's window first; meanwhile the application's other windows take no input.
TEST(QtViewDialogs, LongWorkShowsAProgressDialogThatRealInputCancels) {
    for (const ProgressCancel& c : RealProgressCancels()) {
        SCOPED_TRACE(c.name);
        CQtViewDialogs dialogs;
        dialogs.SetProgressDelay(20);
        std::atomic<bool> bStopped{false};
        QString strCaption;
        QLineEdit other;  // a window of the application that must take no input meanwhile
        // Exposed before the work starts, so that a key it fails to take was held back by the
        // modal dialog and not by a window that was not there yet.
        other.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
        DialogScript script({[&](QDialog& d) {
            auto* pProgress = qobject_cast<QProgressDialog*>(&d);
            ASSERT_NE(pProgress, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(pProgress));
            strCaption = d.windowTitle();
            QTest::keyClick(other.windowHandle(), Qt::Key_A);
            EXPECT_EQ(other.text(), "");
            c.cancel(*pProgress);
        }});
        const bool bDone = dialogs.RunWithProgress("Export BMP series", [&](IProgressSink& sink) {
            const auto start = std::chrono::steady_clock::now();
            // The five seconds are a way out: if the cancel never arrives, the work ends by itself
            // with bStopped still false and the test fails instead of hanging.
            for (int i = 0; std::chrono::steady_clock::now() - start < std::chrono::seconds(5);
                 ++i) {
                // The modulo keeps the position between 0 and 99, so the progress never reaches
                // its total of 100 before the cancel.
                if (!sink.Step(i % 100, 100)) {
                    bStopped = true;
                    return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
        EXPECT_FALSE(bDone);
        EXPECT_TRUE(bStopped);
        EXPECT_EQ(strCaption, "Export BMP series");
        EXPECT_TRUE(script.Finished());
    }
}

TEST(QtViewDialogs, NewGivesNoSizeAfterCancelAndTheCheckedSizeAfterOk) {
    CQtViewDialogs port;
    {
        DialogScript script({[](QDialog& d) {
            // 300 is a width that OK would accept, so the missing size below comes from Cancel and
            // not from a failed check.
            qobject_cast<QLineEdit*>(FindControl(&d, 1000))->setText("300");
            qobject_cast<QPushButton*>(FindControl(&d, IDCANCEL))->click();
        }});
        EXPECT_EQ(port.RunNewOptionDlg(CSize(160, 120)), std::nullopt);
    }
    {
        DialogScript script({[](QDialog& d) {
            qobject_cast<QLineEdit*>(FindControl(&d, 1000))->setText("300");
            qobject_cast<QLineEdit*>(FindControl(&d, 1001))->setText("8");
            qobject_cast<QPushButton*>(FindControl(&d, IDOK))->click();
        }});
        EXPECT_EQ(port.RunNewOptionDlg(CSize(160, 120)), std::optional<CSize>(CSize(300, 8)));
    }
}

}  // namespace

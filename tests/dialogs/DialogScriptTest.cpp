// The helper that answers modal dialogs must keep answering when a dialog it has seen goes away
// before its turn comes, as a progress dialog does when the work ends at once.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QThread>
#include <QTimer>

#include <memory>

#include "DialogScript.h"

TEST(DialogScript, AMessageBoxAfterADialogThatVanishedBeforeItsTurnIsStillClosed) {
    DialogScript script({});
    auto pGone = std::make_unique<QDialog>();
    pGone->setWindowModality(Qt::ApplicationModal);
    pGone->show();
    ASSERT_EQ(QApplication::activeModalWidget(), pGone.get());
    // One pass of the loop once the script's timer is due: the script sees the dialog and
    // queues its turn, which the dialog does not live to take.
    QThread::msleep(5);
    QCoreApplication::processEvents();
    pGone.reset();

    // Should the script stop answering, this closes the box instead, so that the test fails
    // rather than hanging.
    bool bRescued = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (auto* pBox = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            bRescued = true;
            pBox->reject();
        }
    });
    rescue.start(3000);
    QMessageBox box(QMessageBox::Warning, "Error", "It failed.", QMessageBox::Ok);
    box.exec();
    EXPECT_FALSE(bRescued);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0], "It failed.");
}

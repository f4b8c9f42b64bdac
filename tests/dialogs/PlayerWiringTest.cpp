// The composed shell opens the real dialogs for the view's zoom, properties and preview commands.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/ShellFixture.h"
#include "dialogs/CPlayDlg.h"
#include "dialogs/DialogControls.h"
#include "dialogs/DialogScript.h"

namespace {

// Runs the fixture's shell, sends commands to its view and lets a DialogScript answer the dialogs
// that open. The script is built before the command, since the command returns only after the
// dialog has ended. What a dialog showed is copied into locals while it is up and compared
// afterwards, along with the new state of the view and the document.
class PlayerWiringTest : public ::testing::Test, public ShellFixture {};

void Type(QDialog& d, int nID, const char* text) {
    qobject_cast<QLineEdit*>(FindControl(&d, nID))->setText(QString::fromLatin1(text));
}
void Click(QDialog& d, int nID) {
    qobject_cast<QPushButton*>(FindControl(&d, nID))->click();
}

TEST_F(PlayerWiringTest, PreviewPlaysTheAnimationAtTheViewsZoom) {
    Start();
    QString strTitle;
    QRect rcPicture;
    DialogScript script({[&](QDialog& d) {
        strTitle = d.windowTitle();
        rcPicture = FindControl(&d, CPlayDlg::IDC_PICTURE)->geometry();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(d.focusWidget() ? d.focusWidget() : &d, &esc);
    }});
    EXPECT_TRUE(View().OnCommand(ID_VIEW_PREVIEW));
    EXPECT_TRUE(script.Finished());
    EXPECT_EQ(strTitle, "Preview");
    // The picture is 160 × 120 at the view's zoom of 2, plus one pixel of border on each side: 322
    // × 242.
    EXPECT_EQ(rcPicture, QRect(0, 0, 2 * 160 + 2, 2 * 120 + 2));
}

TEST_F(PlayerWiringTest, ZoomAndPropertiesDialogsReachTheViewAndTheDocument) {
    Start();
    QString strShown;
    // One step for each command below: the first answers the zoom dialog, the second the
    // properties dialog, so their order must match.
    DialogScript script({[&](QDialog& d) {
                             strShown = qobject_cast<QLineEdit*>(FindControl(&d, 1002))->text();
                             Type(d, 1002, "4");
                             Click(d, IDOK);
                         },
                         [](QDialog& d) {
                             Type(d, 1003, "25");
                             Click(d, IDOK);
                         }});
    EXPECT_TRUE(View().OnCommand(ID_VIEW_ZOOM));
    EXPECT_EQ(strShown, "2");
    EXPECT_EQ(View().m_nZoom, 4);
    EXPECT_TRUE(View().OnCommand(ID_VIEW_PROPERTIES));
    EXPECT_EQ(Doc().GetDefaultFrameTime(), 25);
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_TRUE(script.Finished());
}

}  // namespace

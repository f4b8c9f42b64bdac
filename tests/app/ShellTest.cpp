// The composed shell: start-up, fields routed to the view and the document, the fact panes, the
// View-menu toggles.
#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>

#include "ShellFixture.h"
#include "app/CommandActions.h"
#include "app/ControlBars.h"
#include "app/NumericField.h"
#include "app/StatusPanes.h"

namespace {

// Inherits the shell fixture, so the tests call Start(), Doc() and View() directly. Start() is
// left to the test, because composing the shell does not yet open an animation.
class ShellTest : public ::testing::Test, public ShellFixture {};

// Gives the text the pane holds now. The fact panes are brought up to date in the idle pass, so a
// test calls Idle() before it reads them.
QString Pane(ShellFixture& s, int i) {
    return s.Frame().Panes().Text(i);
}

TEST_F(ShellTest, StartsWithAnUntitledWhiteAnimationAndTheViewsFieldValues) {
    Start();
    EXPECT_EQ(ShownTitle(Frame()), "Untitled - Kalvetto 1.9.8 EN");
    EXPECT_EQ(Doc().GetFrameCount(), 1);
    EXPECT_EQ(Doc().GetFrameSize(), CSize(160, 120));
    EXPECT_TRUE(prompts.asked.isEmpty());
    CControlBars& bars = Frame().Bars();
    EXPECT_EQ(bars.m_edtPenWidth->Text(), "1");
    EXPECT_EQ(bars.m_edtEraser->Text(), "10");
    // A time of 0 means that the frame has none of its own: the pane below then shows the default
    // of 100 ms.
    EXPECT_EQ(bars.m_edtDuration->Text(), "0");
    EXPECT_EQ(bars.m_edtZoom->Text(), "2");
    EXPECT_EQ(bars.m_edtSegmentFrom->Text(), "1");
    EXPECT_EQ(bars.m_edtSegmentTo->Text(), "1");
    // The upper bound of the segment follows the frame count, which is 1 here.
    EXPECT_EQ(bars.m_edtSegmentTo->Maximum(), 1);
    EXPECT_EQ(Pane(*this, 1), "Frame dimensions: 160x120");
    EXPECT_EQ(Pane(*this, 2), "Default Frame Time Exposure: 100 ms");
    EXPECT_EQ(Pane(*this, 3), "Frame Time Exposure: 100 ms");
    EXPECT_EQ(Pane(*this, 4), "Frame: 1/1");
}

TEST_F(ShellTest, FieldChangesGoToTheDocumentAndTheView) {
    Start();
    CControlBars& bars = Frame().Bars();
    // Setting the text acts like typing: the value reaches the document at once, without Enter or
    // a change of focus.
    bars.m_edtDuration->Edit()->setText("25");
    EXPECT_EQ(Doc().GetFrameTime(0), 25);
    bars.m_edtPrevCount->Edit()->setText("3");
    EXPECT_EQ(Doc().GetPrevOverlayCount(), 3);
    bars.m_edtNextCount->Edit()->setText("4");
    EXPECT_EQ(Doc().GetNextOverlayCount(), 4);
    bars.m_edtPenWidth->Edit()->setText("5");
    EXPECT_EQ(View().m_nPenWidth, 5);
    bars.m_edtEraser->Edit()->setText("7");
    EXPECT_EQ(View().m_nEraserSize, 7);
    bars.m_edtZoom->Edit()->setText("4");
    EXPECT_EQ(View().m_nZoom, 4);
}

TEST_F(ShellTest, TypingSeventyIntoThePenWidthKeepsThePreviousWidth) {
    Start();
    Frame().Bars().m_edtPenWidth->Edit()->setText("3");
    // 70 is out of range for the pen. The view keeps 3, while the field keeps what was typed, so
    // that the user can go on editing it.
    Frame().Bars().m_edtPenWidth->Edit()->setText("70");
    EXPECT_EQ(View().m_nPenWidth, 3);
    EXPECT_EQ(Frame().Bars().m_edtPenWidth->Text(), "70");
}

TEST_F(ShellTest, WithoutAnActiveViewFieldChangesAreIgnored) {
    Start();
    // The duration is dropped too, though it belongs to the document: both fields depend on the
    // active view.
    Frame().SetActiveView(nullptr, nullptr);
    Frame().Bars().m_edtPenWidth->Edit()->setText("9");
    Frame().Bars().m_edtDuration->Edit()->setText("50");
    EXPECT_EQ(View().m_nPenWidth, 1);
    EXPECT_EQ(Doc().GetFrameTime(0), 0);
}

TEST_F(ShellTest, AFrameTimeTheFieldCannotHoldIsShownUnchanged) {
    Start();
    Doc().SetFrameTime(0, 40000);
    // Showing a value must not write it back. If the field cut 40000 down to its own range and
    // reported that as an edit, the document would lose its time.
    Frame().SetDuration(40000);
    // The field formats by the locale, which may put a group separator into 40000.
    EXPECT_EQ(Frame().Bars().m_edtDuration->Text(), QLocale().toString(40000));
    EXPECT_EQ(Doc().GetFrameTime(0), 40000);
    Idle();
    // Frame times count in units of 10 ms, so 40000 is shown as 400000 ms.
    EXPECT_EQ(Pane(*this, 3), "Frame Time Exposure: 400000 ms");
}

TEST_F(ShellTest, TheFramePaneFollowsTheDurationField) {
    Start();
    Frame().Bars().m_edtDuration->Edit()->setText("25");
    Idle();
    EXPECT_EQ(Pane(*this, 3), "Frame Time Exposure: 250 ms");
    // Back at 0 the pane returns to the default of 100 ms, not to 0 ms.
    Frame().Bars().m_edtDuration->Edit()->setText("0");
    Idle();
    EXPECT_EQ(Pane(*this, 3), "Frame Time Exposure: 100 ms");
}

// Typing "2", "25" is one step of the history; Undo gives the field and the pane the old time
// back and says what it undid in the message pane.
TEST_F(ShellTest, TypingInTheDurationFieldIsOneStepThatUndoNames) {
    Start();
    Frame().Bars().m_edtDuration->Edit()->setText("2");
    Frame().Bars().m_edtDuration->Edit()->setText("25");
    // One Undo must go from 25 straight to 0. A stop at 2 would mean that the two edits became two
    // steps.
    Frame().OnCommand(ID_EDIT_UNDO);
    Idle();
    EXPECT_EQ(Doc().GetFrameTime(0), 0);
    EXPECT_EQ(Frame().Bars().m_edtDuration->Text(), "0");
    EXPECT_EQ(Pane(*this, 0), "Undone: time of frame 1");
    // Nothing is left to undo, so the typing was a single step.
    EXPECT_FALSE(View().m_bCanUndo);
    Frame().OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(Doc().GetFrameTime(0), 25);
    EXPECT_EQ(Pane(*this, 0), "Redone: time of frame 1");
}

// A window of another size shows the middle of the picture in the middle of the canvas again,
// also after the user has scrolled away from it.
TEST_F(ShellTest, TheCanvasIsCentredAgainWhenTheWindowChangesSize) {
    Start();
    Doc().DeleteContents();
    // The size is set while the document is empty, before the new frame is added.
    Doc().SetFrameSize(CSize(400, 300));
    Doc().AddFrame();
    View().OnInitialUpdate();  // zoom 2: 800 x 600 and the margins, more than the windows below
    Frame().resize(700, 560);
    Frame().show();
    Idle();
    CCanvasWidget& canvas = *parts->pCanvas;
    for (const QSize size : {QSize(760, 600), QSize(640, 500), QSize(720, 580)}) {
        // Scrolls to the corner in each round, so a centred position left from the round before
        // cannot pass the test.
        canvas.horizontalScrollBar()->setValue(0);
        canvas.verticalScrollBar()->setValue(0);
        Frame().resize(size);
        Idle();
        const QSize client = canvas.viewport()->size();
        // The scroll position plus half the viewport is the point of the scrolled content in the
        // middle of the window.
        const int nMiddleX = canvas.horizontalScrollBar()->value() + client.width() / 2;
        const int nMiddleY = canvas.verticalScrollBar()->value() + client.height() / 2;
        // The middle of the 400 pixel width is 200, at zoom 2 this is 400 past the margin. Halving
        // an odd viewport width rounds down, hence the tolerance of 1.
        EXPECT_NEAR(nMiddleX, View().m_nMarginX + View().m_nZoom * 200, 1) << size.width();
        EXPECT_NEAR(nMiddleY, View().m_nMarginY + View().m_nZoom * 150, 1) << size.height();
    }
}

TEST_F(ShellTest, OnTheLastOfTwelveFramesTheCountPaneSaysSo) {
    Start();
    // Next on the last frame adds a new one, so eleven commands turn one frame into twelve.
    for (int i = 0; i < 11; ++i)
        Frame().OnCommand(ID_FRAME_NEXT);
    Idle();
    EXPECT_EQ(Doc().GetFrameCount(), 12);
    EXPECT_EQ(Pane(*this, 4), "Frame: 12/12");
    EXPECT_EQ(Frame().Bars().m_edtSegmentTo->Maximum(), 12);
}

TEST_F(ShellTest, ALowerSegmentRangeLeavesTheSegmentValuesAsTheyAre) {
    Start();
    Frame().SetSegmentRange(12);
    Frame().SetSegment(4, 9);
    // Lowering the range does not touch the values: 4 and 9 stay, though both are above 3.
    Frame().SetSegmentRange(3);
    EXPECT_EQ(Frame().GetSegmentFrom(), 4);
    EXPECT_EQ(Frame().GetSegmentTo(), 9);
    EXPECT_EQ(Frame().Bars().m_edtSegmentTo->Text(), "9");
    Frame().SetSegment(4, 9);  // set again: now clamped into 1 to 3
    EXPECT_EQ(Frame().GetSegmentFrom(), 3);
    EXPECT_EQ(Frame().GetSegmentTo(), 3);
}

TEST_F(ShellTest, TheFocusInAFieldStillLetsTheKeysRunCommands) {
    Start();
    QLineEdit* field = Frame().Bars().m_edtNextCount->Edit();
    Frame().show();
    field->setFocus();
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    // The key goes to the field itself, as it would with the focus there. It must run the
    // next-frame command, which adds frame 2, instead of moving the text cursor.
    QApplication::sendEvent(field, &right);
    EXPECT_EQ(Doc().GetFrameCount(), 2);
    // The current frame counts from 0, so 1 is the second frame.
    EXPECT_EQ(View().m_nCurFrame, 1);
    EXPECT_EQ(field->text(), "1");
}

TEST_F(ShellTest, ViewTogglesHideAndShowTheirBarsWithCheckMarks) {
    Start();
    Frame().show();
    CCommandActions& actions = Frame().Actions();
    struct Toggle {
        UINT nID;
        QWidget* bar;
    };
    CControlBars& bars = Frame().Bars();
    const Toggle toggles[] = {
        {ID_VIEW_TOOLBAR, bars.m_wndToolBar},      {ID_VIEW_TOOLBOX, bars.m_wndToolBox},
        {ID_VIEW_STATUS_BAR, Frame().statusBar()}, {ID_VIEW_NAVIGATOR, bars.m_wndNavigator},
        {ID_VIEW_FILL_STYLE, bars.m_wndFillStyle}, {ID_VIEW_SELECTION_OPTIONS, bars.m_wndSelectBar},
        {ID_VIEW_PLAY_OPTIONS, bars.m_wndPlayBar}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.nID);
        // The check mark is refreshed by Update, so it is called before each reading of
        // isChecked().
        actions.Update(t.nID);
        EXPECT_TRUE(actions.Action(t.nID)->isChecked());
        // Null for a bar that is not a QToolBar, such as the status bar. Such a bar has no dock
        // area, and the area check is skipped.
        auto* bar = qobject_cast<QToolBar*>(t.bar);
        const Qt::ToolBarArea area = bar ? Frame().toolBarArea(bar) : Qt::NoToolBarArea;
        actions.Send(t.nID);
        actions.Update(t.nID);
        // isHidden() tells whether the bar itself was hidden, whereas isVisible() also depends on
        // its parents.
        EXPECT_TRUE(t.bar->isHidden());
        EXPECT_FALSE(actions.Action(t.nID)->isChecked());
        actions.Send(t.nID);
        actions.Update(t.nID);
        EXPECT_FALSE(t.bar->isHidden());
        EXPECT_TRUE(actions.Action(t.nID)->isChecked());
        if (bar) {
            // A bar must come back at the side of the window where it was before it was hidden.
            EXPECT_EQ(Frame().toolBarArea(bar), area);
        }
    }
}

TEST_F(ShellTest, AModalWindowGetsThePointerDuringAGestureAndGivesItBack) {
    Start();
    // Qt lets a widget grab the mouse only while it is visible.
    Frame().show();
    CCanvasWidget& canvas = *parts->pCanvas;
    canvas.SetCapture();
    ASSERT_EQ(QWidget::mouseGrabber(), canvas.viewport());
    {
        QDialog box(&Frame());
        box.setWindowModality(Qt::ApplicationModal);
        // show() returns at once, unlike exec(), so the state can be checked while the modal
        // window is open.
        box.show();
        QApplication::processEvents();
        EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
        // The grab is gone but the canvas still counts as capturing. This is how it knows to take
        // the pointer back when the box is destroyed at the end of the block.
        EXPECT_TRUE(canvas.GetCapture());
    }
    QApplication::processEvents();
    EXPECT_EQ(QWidget::mouseGrabber(), canvas.viewport());
    canvas.ReleaseCapture();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

}  // namespace

// The message pane: the pointer's frame position from the canvas, the prompts of pointed-at
// buttons, fields and menu items, and "Ready" when nothing is pointed at.
#include <gtest/gtest.h>

#include <algorithm>

#include <QEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolBar>
#include <QToolButton>

#include "ShellFixture.h"
#include "app/CommandActions.h"
#include "app/ControlBars.h"
#include "app/NumericField.h"
#include "app/StatusPanes.h"

namespace {

class StatusPromptTest : public ::testing::Test, public ShellFixture {
  protected:
    QString Pane0() { return Frame().Panes().Text(0); }
    void Enter(QWidget* w) {
        QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(w, &enter);
    }
    void Leave(QWidget* w) {
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w, &leave);
    }
};

TEST_F(StatusPromptTest, ThePointerOverTheCanvasShowsItsFramePixel) {
    Start();
    Frame().resize(1100, 780);
    Frame().show();
    QWidget* viewport = parts->pCanvas->viewport();
    // Frame pixel (3, 40) at zoom 2 with the margins of the view.
    const CPoint p = View().FrameToWindow(CPoint(3, 40));
    const CPoint scroll = parts->pCanvas->GetScrollPosition();
    const QPointF local(p.x - scroll.x + 1, p.y - scroll.y + 1);
    QMouseEvent move(QEvent::MouseMove, local, viewport->mapToGlobal(local), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    EXPECT_EQ(Pane0(), "3,40");
}

TEST_F(StatusPromptTest, PointedAtControlsShowTheirPromptsOrNone) {
    Start();
    CControlBars& bars = Frame().Bars();
    Enter(bars.m_wndToolBar->widgetForAction(Frame().Actions().Action(ID_FILE_NEW)));
    EXPECT_EQ(Pane0(), "Create a new animation");
    Enter(bars.m_edtPenWidth->Edit());
    EXPECT_EQ(Pane0(), "Change the pen width.");
    Enter(bars.m_edtPenWidth->Spin()->Up());
    EXPECT_EQ(Pane0(), "Change the pen width");
    Enter(bars.m_edtPrevCount->Edit());  // no string: the pane is emptied
    EXPECT_EQ(Pane0(), "");
    Enter(bars.m_stcDuration);  // a label's slot holds just a line break
    EXPECT_EQ(Pane0(), "");
    Leave(bars.m_stcDuration);
    EXPECT_EQ(Pane0(), "Ready");
    // The bars' gaps and the fact panes have no prompt of their own.
    Enter(bars.m_wndToolBox);
    Enter(Frame().Panes().Pane(1));
    EXPECT_EQ(Pane0(), "Ready");
}

// A button's prompt gives way to what its click said, which stays when the pointer leaves it.
TEST_F(StatusPromptTest, WhatAClickSaidOutlastsThePointerLeavingTheButton) {
    Start();
    QWidget* save = Frame().Bars().m_wndToolBar->widgetForAction(
        Frame().Actions().Action(ID_FILE_SAVE));
    Enter(save);
    EXPECT_EQ(Pane0(), "Save the animation");
    prompts.savePaths.push_back(Path("walk.klv"));
    qobject_cast<QToolButton*>(save)->click();
    Leave(save);
    EXPECT_TRUE(Pane0().startsWith("Saved walk.klv: 1 frame, ")) << Pane0().toStdString();
    Enter(save);
    Leave(save);
    EXPECT_EQ(Pane0(), "Ready");
}

TEST_F(StatusPromptTest, TooltipsAreTheTextsAfterTheLineBreak) {
    Start();
    CControlBars& bars = Frame().Bars();
    auto tip = [&](QToolBar* bar, UINT nID) {
        return bar->widgetForAction(Frame().Actions().Action(nID))->toolTip();
    };
    EXPECT_EQ(tip(bars.m_wndToolBar, ID_EDIT_UNDO), "Undo (Middle mouse button)");
    EXPECT_EQ(tip(bars.m_wndToolBox, ID_TOOL_ELLIPSE), "Ellipse (F9)");
    EXPECT_EQ(tip(bars.m_wndFillStyle, ID_TONE_FIRST + 13), "Tone 18,25%");
    EXPECT_EQ(bars.m_edtDuration->Edit()->toolTip(), "");  // its string has no line break
    EXPECT_EQ(bars.m_edtDuration->Spin()->Up()->toolTip(), "Duration frame");
    EXPECT_EQ(bars.m_edtZoom->Edit()->toolTip(), "Zoom");
    EXPECT_EQ(bars.m_edtEraser->Spin()->Down()->toolTip(), "");
}

TEST_F(StatusPromptTest, AHighlightedMenuItemReplacesThePointerText) {
    Start();
    Frame().SetStatusText(0, "3,40");
    QMenu* edit = Frame().menuBar()->actions().at(1)->menu();
    emit edit->hovered(Frame().Actions().Action(ID_EDIT_REDO));
    EXPECT_EQ(Pane0(), "Redo the last action");
    emit edit->aboutToHide();
    EXPECT_EQ(Pane0(), "Ready");
}

// The "Toolbar" and "Toolbox" items keep the prompts they have always had (each other's), the
// recent files share one, and the imports and "Insert bitmap" have none: the pane is emptied.
TEST_F(StatusPromptTest, MenuItemsShowTheirOwnPromptsOrNone) {
    Start();
    const struct {
        UINT nID;
        const char* prompt;
    } cases[] = {
        {ID_FILE_NEW, "Create a new animation"},
        {ID_FILE_SAVE_AS, "Save the animation under a different name"},
        {ID_VIEW_TOOLBAR, "Toggle toolbox"},
        {ID_VIEW_TOOLBOX, "Toggle toolbar"},
        {ID_FILE_MRU_FIRST, "Open recently opened animation"},
        {ID_FILE_IMPORT_KLV, ""},
        {ID_FILE_IMPORT_GIF, ""},
        {ID_EDIT_INSERT_BITMAP, ""},
    };
    const QList<QMenu*> menus = Frame().menuBar()->findChildren<QMenu*>();
    for (const auto& c : cases) {
        QAction* action = Frame().Actions().Action(c.nID);
        const auto menu = std::find_if(menus.begin(), menus.end(),
                                       [&](QMenu* m) { return m->actions().contains(action); });
        ASSERT_NE(menu, menus.end()) << c.nID;
        Frame().SetStatusText(0, "3,40");
        emit (*menu)->hovered(action);
        EXPECT_EQ(Pane0(), c.prompt) << c.nID;
    }
}

}  // namespace

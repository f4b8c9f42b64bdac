// The accelerator table: each key sends its command, also while the focus is in a bar field,
// where the key never reaches the field; other keys edit the field; disabled commands are
// swallowed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <algorithm>
#include <set>
#include <vector>

#include "app/Accelerators.h"
#include "app/CommandActions.h"
#include "app/ControlBars.h"
#include "app/KeyMap.h"
#include "app/NumericField.h"

namespace {

// One key press and the command id it must send. The text is the character that comes with the
// press, kept as Latin-1 and empty for keys that type nothing.
struct KeyCase {
    int nKey;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    unsigned nID;
};

const KeyCase kKeys[] = {
    {Qt::Key_Plus, Qt::ShiftModifier, "+", 32814},
    {Qt::Key_Plus, Qt::KeypadModifier, "+", 32814},  // the character, wherever the key sits
    {Qt::Key_Minus, Qt::NoModifier, "-", 32813},
    {Qt::Key_C, Qt::ControlModifier, "\x03", 57634},
    {Qt::Key_Insert, Qt::ControlModifier, "", 57634},
    {Qt::Key_X, Qt::ControlModifier, "\x18", 57635},
    {Qt::Key_Delete, Qt::ShiftModifier, "", 57635},
    {Qt::Key_V, Qt::ControlModifier, "\x16", 57637},
    {Qt::Key_Insert, Qt::ShiftModifier, "", 57637},
    {Qt::Key_I, Qt::ControlModifier, "\t", 32824},
    {Qt::Key_Y, Qt::ControlModifier, "\x19", 57644},
    {Qt::Key_Z, Qt::ControlModifier, "\x1a", 57643},
    {Qt::Key_Backspace, Qt::AltModifier, "\b", 57643},
    {Qt::Key_N, Qt::ControlModifier, "\x0e", 57600},
    {Qt::Key_O, Qt::ControlModifier, "\x0f", 57601},
    {Qt::Key_S, Qt::ControlModifier, "\x13", 57603},
    {Qt::Key_End, Qt::NoModifier, "", 32776},
    {Qt::Key_Delete, Qt::NoModifier, "", 32774},
    {Qt::Key_Insert, Qt::NoModifier, "", 32775},
    {Qt::Key_Right, Qt::NoModifier, "", 32773},
    {Qt::Key_Left, Qt::NoModifier, "", 32772},
    {Qt::Key_Down, Qt::NoModifier, "", 32825},
    {Qt::Key_Home, Qt::NoModifier, "", 32815},
    {Qt::Key_F11, Qt::NoModifier, "", 61213},
    {Qt::Key_F12, Qt::NoModifier, "", 61214},
    {Qt::Key_N, Qt::NoModifier, "n", 61215},
    {Qt::Key_T, Qt::NoModifier, "t", 61230},
    {Qt::Key_F1, Qt::NoModifier, "", 32787},
    {Qt::Key_F2, Qt::NoModifier, "", 32788},
    {Qt::Key_F3, Qt::NoModifier, "", 32789},
    {Qt::Key_F4, Qt::NoModifier, "", 32790},
    {Qt::Key_F5, Qt::NoModifier, "", 32791},
    {Qt::Key_F6, Qt::NoModifier, "", 32796},
    {Qt::Key_F7, Qt::NoModifier, "", 32792},
    {Qt::Key_F8, Qt::NoModifier, "", 32793},
    {Qt::Key_F9, Qt::NoModifier, "", 32794},
    {Qt::Key_F10, Qt::NoModifier, "", 32795},
    {Qt::Key_Space, Qt::NoModifier, " ", 32780},
};

// Our own keys, each on a key the table above leaves free.
const KeyCase kAddedKeys[] = {
    {Qt::Key_Return, Qt::NoModifier, "\r", ID_VIEW_PLAY_IN_CANVAS},
    {Qt::Key_Enter, Qt::KeypadModifier, "\r", ID_VIEW_PLAY_IN_CANVAS},
    {Qt::Key_Escape, Qt::NoModifier, "\x1b", ID_VIEW_STOP_PLAYING},
    {Qt::Key_Comma, Qt::NoModifier, ",", ID_FRAME_STEP_BACK},
    {Qt::Key_Period, Qt::NoModifier, ".", ID_FRAME_STEP_FORWARD},
    {Qt::Key_Home, Qt::ControlModifier, "", ID_FRAME_GO_FIRST},
    {Qt::Key_End, Qt::ControlModifier, "", ID_FRAME_GO_LAST},
    {Qt::Key_Equal, Qt::ControlModifier, "=", ID_VIEW_ZOOM_IN},
    {Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, "+", ID_VIEW_ZOOM_IN},
    {Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, "+", ID_VIEW_ZOOM_IN},
    {Qt::Key_Minus, Qt::ControlModifier, "-", ID_VIEW_ZOOM_OUT},
    {Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, "-", ID_VIEW_ZOOM_OUT},
    {Qt::Key_0, Qt::ControlModifier, "0", ID_VIEW_FIT_TO_WINDOW},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", ID_EDIT_REDO},
    {Qt::Key_R, Qt::ControlModifier, "\x12", ID_VIEW_SHOW_REFERENCE},
    {Qt::Key_M, Qt::NoModifier, "m", ID_TOOL_SELECTION},
    {Qt::Key_B, Qt::NoModifier, "b", ID_TOOL_PEN},
    {Qt::Key_G, Qt::NoModifier, "g", ID_TOOL_FILL},
    {Qt::Key_L, Qt::NoModifier, "l", ID_TOOL_LINE},
    {Qt::Key_P, Qt::NoModifier, "p", ID_TOOL_POLYLINE},
    {Qt::Key_K, Qt::NoModifier, "k", ID_TOOL_PARALLEL},
    {Qt::Key_U, Qt::NoModifier, "u", ID_TOOL_RECTANGLE},
    {Qt::Key_U, Qt::ShiftModifier, "U", ID_TOOL_FILLED_RECTANGLE},
    {Qt::Key_O, Qt::NoModifier, "o", ID_TOOL_ELLIPSE},
    {Qt::Key_O, Qt::ShiftModifier, "O", ID_TOOL_FILLED_ELLIPSE},
    {Qt::Key_Left, Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST},
    {Qt::Key_Right, Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST + 1},
    {Qt::Key_Up, Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST + 2},
    {Qt::Key_Down, Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST + 3},
    {Qt::Key_Left, Qt::ControlModifier | Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST + 4},
    {Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST + 5},
    {Qt::Key_Up, Qt::ControlModifier | Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST + 6},
    {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier, "", ID_SEL_NUDGE_FIRST + 7},
};

// A shown window with its bars, its actions and the filter under test. Commands are not carried
// out: their ids are collected in sent, in order, and a test compares the whole list.
class AcceleratorTest : public ::testing::Test {
  protected:
    AcceleratorTest() {
        // Set in the constructor's body, when sent and disabled exist; the handlers reach both
        // through this.
        actions.SetHandlers([this](UINT nID) { sent.push_back(nID); },
                            [this](CCmdUI& ui) {
                                // The set is read each time a command's state is asked for, so a
                                // test can disable an id after the fixture is built.
                                if (disabled.count(ui.m_nID))
                                    ui.Enable(false);
                            });
        frame.resize(900, 400);
        frame.show();
    }

    // Sends a key press the way Qt delivers it: ShortcutOverride first, then the press.
    bool Press(QWidget* target, int nKey, Qt::KeyboardModifiers modifiers, const QString& text) {
        // Both events go straight to the target, so no test depends on which widget has the focus.
        // sendEvent returns after delivery, so sent can be checked at once; the result is that of
        // the press alone.
        QKeyEvent override(QEvent::ShortcutOverride, nKey, modifiers, text);
        QApplication::sendEvent(target, &override);
        QKeyEvent press(QEvent::KeyPress, nKey, modifiers, text);
        return QApplication::sendEvent(target, &press);
    }

    QMainWindow frame;
    CCommandActions actions;
    CControlBars bars{frame, actions};
    CKeyMap keys;
    // Declared after the frame, the actions and the key map because it is built from them, and so
    // destroyed before them.
    CAcceleratorFilter filter{&frame, actions, keys};
    std::vector<UINT> sent;
    std::set<UINT> disabled;
};

TEST_F(AcceleratorTest, EachKeySendsItsCommandFromTheWindowAndFromAField) {
    QLineEdit* field = bars.m_edtDuration->Edit();
    // The field is the harder target: by itself a line edit would type the plus sign and use Left,
    // Home or Delete for editing.
    for (QWidget* target : {static_cast<QWidget*>(&frame), static_cast<QWidget*>(field)}) {
        for (const KeyCase& k : kKeys) {
            SCOPED_TRACE(k.nID);
            field->setText("12");
            // With the cursor between the two digits, a leaked arrow, Home, End, Delete or typed
            // character would change the text or the position. At either end some of them would do
            // nothing and go unnoticed.
            field->setCursorPosition(1);
            sent.clear();
            Press(target, k.nKey, k.modifiers, QString::fromLatin1(k.text));
            // Exactly one id: a command sent for the override and again for the press would fail
            // here.
            EXPECT_EQ(sent, std::vector<UINT>{k.nID});
            // The key never reached the field.
            EXPECT_EQ(field->text(), "12");
            EXPECT_EQ(field->cursorPosition(), 1);
        }
    }
}

TEST_F(AcceleratorTest, EachAddedKeySendsItsCommand) {
    for (const KeyCase& k : kAddedKeys) {
        // Traced by the key's name, as some commands have several keys and the id would not tell
        // which one failed.
        SCOPED_TRACE(CKeyMap::KeyText({QChar(), k.nKey, k.modifiers, 0}).toStdString());
        sent.clear();
        Press(&frame, k.nKey, k.modifiers, QString::fromLatin1(k.text));
        EXPECT_EQ(sent, std::vector<UINT>{k.nID});
    }
}

// Neither an added key nor its typed character is one the table answers: nothing it fixes is
// shadowed. Every entry of the added table has its row above.
TEST(AddedAccelerators, ShadowNoKeyOfTheTable) {
    for (const KeyCase& k : kAddedKeys) {
        SCOPED_TRACE(k.nID);
        // The event has the key as well as its character, so a clash through either one is found.
        // The table is asked directly, without a window or a filter.
        const QKeyEvent event(QEvent::KeyPress, k.nKey, k.modifiers, QString::fromLatin1(k.text));
        EXPECT_EQ(FindAccelerator(event, AcceleratorTable()), std::nullopt);
    }
    for (const AccelEntry& e : AddedAcceleratorTable()) {
        const bool bListed = std::any_of(std::begin(kAddedKeys), std::end(kAddedKeys), [&](const KeyCase& k) {
            // The keypad flag is left out of the comparison: the Ctrl with keypad plus row answers
            // to an entry that has Ctrl alone.
            return k.nKey == e.nKey && k.nID == e.nID &&
                   (k.modifiers & ~Qt::KeypadModifier) == e.modifiers;
        });
        EXPECT_TRUE(bListed) << CKeyMap::KeyText(e).toStdString();
    }
}

TEST_F(AcceleratorTest, OtherKeysEditTheField) {
    QLineEdit* field = bars.m_edtPenWidth->Edit();
    field->setText("1");
    // The cursor goes to the end, so that 7 is appended and makes 17; two backspaces then empty
    // the field. Backspace is a command only together with Alt.
    field->setCursorPosition(1);
    Press(field, Qt::Key_7, Qt::NoModifier, "7");
    EXPECT_EQ(field->text(), "17");
    Press(field, Qt::Key_Backspace, Qt::NoModifier, "\b");
    Press(field, Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(field->text(), "");
    Press(field, Qt::Key_N, Qt::ShiftModifier, "N");  // Shift+N is not the N entry
    EXPECT_EQ(field->text(), "N");
    // Covers all four presses above, since sent is not cleared in between.
    EXPECT_TRUE(sent.empty());
}

TEST_F(AcceleratorTest, ADisabledCommandIsSwallowed) {
    // This is the command of plain Left in kKeys. The filter must still take the key: if it passed
    // it on because the command is off, the cursor would move from 2 to 1.
    disabled.insert(32772);
    QLineEdit* field = bars.m_edtZoom->Edit();
    field->setText("25");
    field->setCursorPosition(2);
    Press(field, Qt::Key_Left, Qt::NoModifier, "");
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(field->cursorPosition(), 2);
}

TEST_F(AcceleratorTest, AFloatingBarStillTranslates) {
    // These flags turn the tool box into a window of its own, as when it floats. Changing window
    // flags hides a widget, hence the show() that follows.
    bars.m_wndToolBox->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    bars.m_wndToolBox->show();
    // Without a separate window the test would only repeat the docked case, so it stops here.
    ASSERT_TRUE(bars.m_wndToolBox->isWindow());
    QLineEdit* field = bars.m_edtPenWidth->Edit();
    Press(field, Qt::Key_Delete, Qt::NoModifier, "");
    EXPECT_EQ(sent, std::vector<UINT>{32774});
}

// An open menu passes the keys it does not use (Right on a plain item, Delete, F2 ...) to the
// menu bar; none of them is a command while the menu is open.
TEST_F(AcceleratorTest, AnOpenMenuKeepsTheKeys) {
    QMenu menu(&frame);
    menu.addAction(QStringLiteral("Open..."));
    // popup() returns at once, where exec() would wait for the menu to close.
    menu.popup(frame.mapToGlobal(QPoint(10, 10)));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    // Sent to the frame rather than the menu, to stand for keys that the menu has passed on. All
    // three are commands in kKeys when no menu is open.
    Press(&frame, Qt::Key_Right, Qt::NoModifier, "");
    Press(&frame, Qt::Key_Delete, Qt::NoModifier, "");
    Press(&frame, Qt::Key_F2, Qt::NoModifier, "");
    EXPECT_TRUE(sent.empty());
    menu.close();
    Press(&frame, Qt::Key_Right, Qt::NoModifier, "");
    // The same key works again after closing, which shows that the open menu alone held it back.
    EXPECT_EQ(sent, std::vector<UINT>{32773});
}

TEST_F(AcceleratorTest, KeysOfOtherWindowsAreLeftAlone) {
    // Has no parent, so it is a window apart from the frame that the filter was given.
    QLineEdit other;
    other.show();
    other.setText("ab");
    other.setCursorPosition(2);
    Press(&other, Qt::Key_Left, Qt::NoModifier, "");
    EXPECT_TRUE(sent.empty());
    // Left did its usual work in the field, from 2 to 1, although it is a command in the main
    // window.
    EXPECT_EQ(other.cursorPosition(), 1);
}

}  // namespace

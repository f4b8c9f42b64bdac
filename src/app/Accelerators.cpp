#include "app/Accelerators.h"

#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>
#include <QWidget>

#include "app/CommandActions.h"
#include "app/KeyMap.h"

namespace {

AccelEntry Key(int nKey, Qt::KeyboardModifiers modifiers, UINT nID) {
    return AccelEntry{QChar(), nKey, modifiers, nID};
}
AccelEntry Character(char ch, UINT nID) {
    return AccelEntry{QChar(ch), 0, {}, nID};
}

}  // namespace

const std::vector<AccelEntry>& AcceleratorTable() {
    static const std::vector<AccelEntry> table = [] {
        const Qt::KeyboardModifiers none;
        std::vector<AccelEntry> t = {
            Character('+', ID_OVERLAY_NEXT),
            Character('-', ID_OVERLAY_PREV),
            Key(Qt::Key_C, Qt::ControlModifier, ID_EDIT_COPY),
            Key(Qt::Key_Insert, Qt::ControlModifier, ID_EDIT_COPY),
            Key(Qt::Key_X, Qt::ControlModifier, ID_EDIT_CUT),
            Key(Qt::Key_Delete, Qt::ShiftModifier, ID_EDIT_CUT),
            Key(Qt::Key_V, Qt::ControlModifier, ID_EDIT_PASTE),
            Key(Qt::Key_Insert, Qt::ShiftModifier, ID_EDIT_PASTE),
            Key(Qt::Key_I, Qt::ControlModifier, ID_EDIT_INSERT_BITMAP),
            Key(Qt::Key_Y, Qt::ControlModifier, ID_EDIT_REDO),
            Key(Qt::Key_Z, Qt::ControlModifier, ID_EDIT_UNDO),
            Key(Qt::Key_Backspace, Qt::AltModifier, ID_EDIT_UNDO),
            Key(Qt::Key_N, Qt::ControlModifier, ID_FILE_NEW),
            Key(Qt::Key_O, Qt::ControlModifier, ID_FILE_OPEN),
            Key(Qt::Key_S, Qt::ControlModifier, ID_FILE_SAVE),
            Key(Qt::Key_End, none, ID_FRAME_CLEAR),
            Key(Qt::Key_Delete, none, ID_FRAME_DELETE),
            Key(Qt::Key_Insert, none, ID_FRAME_INSERT),
            Key(Qt::Key_Right, none, ID_FRAME_NEXT),
            Key(Qt::Key_Left, none, ID_FRAME_PREVIOUS),
            Key(Qt::Key_Down, none, ID_EDIT_MASK),
            Key(Qt::Key_Home, none, ID_SWAP_COLORS),
            Key(Qt::Key_F11, none, ID_SEL_MIRROR_HORZ),
            Key(Qt::Key_F12, none, ID_SEL_MIRROR_VERT),
            Key(Qt::Key_N, none, ID_SEL_NEGATIVE),
            Key(Qt::Key_T, none, ID_TOOL_TEXT),
            Key(Qt::Key_Space, none, ID_VIEW_PREVIEW),
            Key(Qt::Key_D, Qt::ControlModifier, ID_FRAME_DUPLICATE),
        };
        // F1 to F10 choose the ten tools; F6 is the parallel lines, which sit last in the ids.
        const UINT tools[10] = {
            ID_TOOL_SELECTION, ID_TOOL_PEN,           ID_TOOL_FILL,      ID_TOOL_LINE,
            ID_TOOL_POLYLINE,  ID_TOOL_PARALLEL,      ID_TOOL_RECTANGLE, ID_TOOL_FILLED_RECTANGLE,
            ID_TOOL_ELLIPSE,   ID_TOOL_FILLED_ELLIPSE};
        for (int i = 0; i < 10; ++i)
            t.push_back(Key(Qt::Key_F1 + i, none, tools[i]));
        return t;
    }();
    return table;
}

const std::vector<AccelEntry>& AddedAcceleratorTable() {
    static const std::vector<AccelEntry> table = [] {
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
        std::vector<AccelEntry> t = {
            Key(Qt::Key_Return, none, ID_VIEW_PLAY_IN_CANVAS),
            Key(Qt::Key_Enter, none, ID_VIEW_PLAY_IN_CANVAS),
            Key(Qt::Key_Escape, none, ID_VIEW_STOP_PLAYING),
            Key(Qt::Key_Comma, none, ID_FRAME_STEP_BACK),
            Key(Qt::Key_Period, none, ID_FRAME_STEP_FORWARD),
            Key(Qt::Key_Home, ctrl, ID_FRAME_GO_FIRST),
            Key(Qt::Key_End, ctrl, ID_FRAME_GO_LAST),
            // Ctrl++ is Ctrl+Shift+= on most keyboards, and the keypad's plus.
            Key(Qt::Key_Equal, ctrl, ID_VIEW_ZOOM_IN),
            Key(Qt::Key_Plus, ctrl, ID_VIEW_ZOOM_IN),
            Key(Qt::Key_Plus, ctrlShift, ID_VIEW_ZOOM_IN),
            Key(Qt::Key_Minus, ctrl, ID_VIEW_ZOOM_OUT),
            Key(Qt::Key_0, ctrl, ID_VIEW_FIT_TO_WINDOW),
            Key(Qt::Key_Z, ctrlShift, ID_EDIT_REDO),
            Key(Qt::Key_R, ctrl, ID_VIEW_SHOW_REFERENCE),
            // Tool letters as the editors people compare with have them; N and T are taken.
            Key(Qt::Key_M, none, ID_TOOL_SELECTION),
            Key(Qt::Key_B, none, ID_TOOL_PEN),
            Key(Qt::Key_G, none, ID_TOOL_FILL),
            Key(Qt::Key_L, none, ID_TOOL_LINE),
            Key(Qt::Key_P, none, ID_TOOL_POLYLINE),
            Key(Qt::Key_K, none, ID_TOOL_PARALLEL),
            Key(Qt::Key_U, none, ID_TOOL_RECTANGLE),
            Key(Qt::Key_U, shift, ID_TOOL_FILLED_RECTANGLE),
            Key(Qt::Key_O, none, ID_TOOL_ELLIPSE),
            Key(Qt::Key_O, shift, ID_TOOL_FILLED_ELLIPSE),
        };
        const int arrows[4] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down};
        for (int i = 0; i < 4; ++i) {
            t.push_back(Key(arrows[i], shift, ID_SEL_NUDGE_FIRST + i));
            t.push_back(Key(arrows[i], ctrlShift, ID_SEL_NUDGE_FIRST + 4 + i));
        }
        return t;
    }();
    return table;
}

std::optional<UINT> FindAccelerator(const QKeyEvent& event) {
    if (std::optional<UINT> nID = FindAccelerator(event, AcceleratorTable()))
        return nID;
    return FindAccelerator(event, AddedAcceleratorTable());
}

std::optional<UINT> FindAccelerator(const QKeyEvent& event,
                                    const std::vector<AccelEntry>& entries) {
    const QString text = event.text();
    // The keypad is the same key as far as the table goes.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    for (const AccelEntry& e : entries) {
        if (!e.chCharacter.isNull()) {
            // A character typed with Ctrl or Alt is a different key combination.
            if (text.size() == 1 && text[0] == e.chCharacter &&
                !(modifiers & (Qt::ControlModifier | Qt::AltModifier)))
                return e.nID;
        } else if (event.key() == e.nKey && modifiers == e.modifiers) {
            return e.nID;
        }
    }
    return std::nullopt;
}

CAcceleratorFilter::CAcceleratorFilter(QWidget* mainWindow, CCommandActions& actions,
                                       const CKeyMap& keys)
    : m_pMainWindow(mainWindow), m_actions(actions), m_keys(keys) {
    qApp->installEventFilter(this);
}

CAcceleratorFilter::~CAcceleratorFilter() {
    qApp->removeEventFilter(this);
}

bool CAcceleratorFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    // While a menu is open, its keys move through the menus and choose items; the keys it does
    // not use go on to the menu bar, which is a widget of the main window, and must not act.
    if (QApplication::activePopupWidget() != nullptr)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs and menus have their own keys; only the main window's widgets translate, and those
    // of its bars when they float as windows of their own.
    if (!widget)
        return false;
    QWidget* top = widget->window();
    const bool ours = top == m_pMainWindow ||
                      (qobject_cast<QToolBar*>(top) && top->parentWidget() == m_pMainWindow);
    if (!ours)
        return false;
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    const std::optional<UINT> nID = FindAccelerator(*keyEvent, m_keys.Entries());
    if (!nID)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Keep Qt's own shortcuts (the menu bar's mnemonics) off the key: it is ours.
        event->accept();
        return true;
    }
    m_actions.Send(*nID);
    return true;
}

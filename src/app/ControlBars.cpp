/*
 * Builds the toolbars from static tables and docks them in their starting places. The constructor
 * passes each bar definition to MakeBar, which walks the slots and adds separators, command
 * actions, labels and fields; label texts and field settings are looked up by id in kLabels and
 * kFields. MakeLabel and MakeField also store each widget in a public member, so those members
 * stay null until their bar is made. BarOfToggle, FieldOf and Bar read the members afterwards to
 * turn an id into a widget.
 */
#include "app/ControlBars.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include "app/ButtonImages.h"
#include "app/CommandActions.h"
#include "app/NumericField.h"
#include "app/StringTable.h"
#include "app/ToneStrip.h"

namespace {

using K = BarSlot::Kind;
BarSlot B(UINT nID) {
    return {K::Button, nID};
}
BarSlot L(UINT nID) {
    return {K::Label, nID};
}
BarSlot F(UINT nID) {
    return {K::Field, nID};
}
const BarSlot kSep{K::Separator, 0};

// The settings of one numeric field. MakeField finds the row by nID, so the order of the rows has
// no effect.
struct FieldDef {
    UINT nID;
    // Names the tooltip shown by both the up and the down button, besides being passed to the
    // field itself.
    UINT nSpinID;
    int nMin;
    int nMax;
    bool bBarFont;      // the small bar font; the overlay counts keep the default one
    bool bSpinTabStop;  // the pen width's spin is left out of the tab order
    int nInitial;       // -1: the text "0" until the view's first update
    int nWidest;        // the widest number shown: a frame's stored time may pass the maximum
};

// A field id used in a bar definition needs a row here: without one MakeField adds nothing to the
// bar and reports nothing.
constexpr FieldDef kFields[] = {
    {ID_FIELD_DURATION, ID_SPIN_DURATION, 0, kMaxFrameTime, true, true, -1, 65535},
    {ID_FIELD_PREV_COUNT, ID_SPIN_PREV_COUNT, 0, 32767, false, true, 1, 32767},
    {ID_FIELD_NEXT_COUNT, ID_SPIN_NEXT_COUNT, 0, 32767, false, true, 1, 32767},
    {ID_FIELD_ZOOM, ID_SPIN_ZOOM, 1, kMaxZoom, true, true, -1, kMaxZoom},
    {ID_FIELD_PEN_WIDTH, ID_SPIN_PEN_WIDTH, 1, 64, true, false, -1, 64},
    {ID_FIELD_ERASER, ID_SPIN_ERASER, 1, 64, true, true, -1, 64},
    // The range follows the frame count, whose value the field holds up to 32767.
    {ID_FIELD_SEGMENT_FROM, ID_SPIN_SEGMENT_FROM, 1, 255, true, true, -1, 32767},
    {ID_FIELD_SEGMENT_TO, ID_SPIN_SEGMENT_TO, 1, 255, true, true, -1, 32767},
};

struct LabelDef {
    UINT nID;
    const char* text;
};
// Unlike a field, a label whose id has no row here is still made, with an empty text.
constexpr LabelDef kLabels[] = {{ID_LABEL_DURATION, "Duration"},
                                {ID_LABEL_ZOOM, "Zoom"},
                                {ID_LABEL_PEN, "Pen"},
                                {ID_LABEL_ERASER, "Eraser"},
                                {ID_LABEL_SEGMENT, "Segment range"}};

// Changes only the size of a copy of the application's font, so the family and style still follow
// the application.
QFont BarFont() {
    QFont f = QApplication::font();
    f.setPixelSize(12);
    return f;
}

}  // namespace

// The table is built on the first call and kept in a static, so each caller gets a reference to
// the same array. The constructor picks the bars by index, 0 to 5, so a change of order here must
// be made there too.
const std::array<BarDef, 6>& BarDefinitions() {
    static const std::array<BarDef, 6> defs = [] {
        std::vector<BarSlot> tones;
        // One button for each id from first to last, both included. The ids must be consecutive
        // and in the order of the pictures in the tone strip, because MakeBar works out the
        // picture from the distance to ID_TONE_FIRST.
        for (UINT id = ID_TONE_FIRST; id <= ID_TONE_LAST; ++id)
            tones.push_back(B(id));
        // ID_VIEW_PREVIEW stands in two bars, the main toolbar and the play options, so a command
        // id does not always point to a single button.
        return std::array<BarDef, 6>{
            BarDef{IDR_MAINFRAME,
                   "Toolbar",
                   {B(ID_FILE_NEW),
                    B(ID_FILE_OPEN),
                    B(ID_FILE_SAVE),
                    B(ID_FILE_EXPORT_GIF),
                    kSep,
                    B(ID_EDIT_CUT),
                    B(ID_EDIT_COPY),
                    B(ID_EDIT_PASTE),
                    kSep,
                    B(ID_EDIT_UNDO),
                    B(ID_EDIT_REDO),
                    kSep,
                    B(ID_FRAME_PREVIOUS),
                    B(ID_FRAME_NEXT),
                    kSep,
                    B(ID_VIEW_PREVIEW),
                    kSep,
                    B(ID_FRAME_INSERT),
                    B(ID_FRAME_DELETE),
                    B(ID_FRAME_CLEAR),
                    kSep,
                    L(ID_LABEL_DURATION),
                    F(ID_FIELD_DURATION),
                    kSep,
                    F(ID_FIELD_PREV_COUNT),
                    B(ID_OVERLAY_PREV),
                    kSep,
                    B(ID_OVERLAY_NEXT),
                    F(ID_FIELD_NEXT_COUNT),
                    kSep,
                    L(ID_LABEL_ZOOM),
                    F(ID_FIELD_ZOOM)}},
            BarDef{IDR_TOOLBOX,
                   "Toolbox",
                   {B(ID_TOOL_SELECTION),
                    B(ID_TOOL_PEN),
                    B(ID_TOOL_FILL),
                    B(ID_TOOL_LINE),
                    B(ID_TOOL_POLYLINE),
                    kSep,
                    B(ID_TOOL_PARALLEL),
                    B(ID_TOOL_RECTANGLE),
                    B(ID_TOOL_FILLED_RECTANGLE),
                    B(ID_TOOL_ELLIPSE),
                    B(ID_TOOL_FILLED_ELLIPSE),
                    B(ID_TOOL_TEXT),
                    kSep,
                    L(ID_LABEL_PEN),
                    F(ID_FIELD_PEN_WIDTH),
                    kSep,
                    L(ID_LABEL_ERASER),
                    F(ID_FIELD_ERASER),
                    kSep,
                    B(ID_SWAP_COLORS),
                    kSep,
                    B(ID_EDIT_MASK)}},
            BarDef{IDR_PLAYBAR,
                   "Play options",
                   {B(ID_VIEW_PREVIEW), kSep, L(ID_LABEL_SEGMENT), F(ID_FIELD_SEGMENT_FROM), kSep,
                    B(ID_VIEW_PREVIEW_SEGMENT), kSep, F(ID_FIELD_SEGMENT_TO)}},
            BarDef{IDR_SELECTBAR,
                   "Select",
                   {B(ID_SEL_FREE_SCALE), B(ID_SEL_PROPORTIONAL_SCALE), B(ID_SEL_ROTATE),
                    B(ID_SEL_SCALE_TO_FIT), kSep, B(ID_SEL_MIRROR_HORZ), B(ID_SEL_MIRROR_VERT),
                    kSep, B(ID_SEL_NEGATIVE)}},
            BarDef{IDR_NAVIGATOR,
                   "Navigator",
                   {B(ID_NAV_FIRST), B(ID_NAV_BACK_TEN), B(ID_NAV_BACK_ONE), B(ID_NAV_FORWARD_ONE),
                    B(ID_NAV_FORWARD_TEN), B(ID_NAV_LAST)}},
            BarDef{IDR_FILLSTYLE, "Fill style", tones},
        };
    }();
    return defs;
}

CControlBars::CControlBars(QMainWindow& frame, CCommandActions& actions) {
    // Must come before the bars are made: MakeBar cuts the icons of the fill style bar out of this
    // image.
    m_bmpTones = BuildToneStrip();
    const auto& defs = BarDefinitions();
    m_wndToolBar = MakeBar(frame, actions, defs[0]);
    m_wndToolBox = MakeBar(frame, actions, defs[1]);
    m_wndPlayBar = MakeBar(frame, actions, defs[2]);
    m_wndSelectBar = MakeBar(frame, actions, defs[3]);
    m_wndNavigator = MakeBar(frame, actions, defs[4]);
    m_wndFillStyle = MakeBar(frame, actions, defs[5]);

    // Starting arrangement: main toolbar, toolbox and fill style each on a row of its own at the
    // top, the selection options after the fill style; navigator and play options share a row at
    // the bottom. Nothing of it is stored between runs.
    frame.addToolBar(Qt::TopToolBarArea, m_wndToolBar);
    // A break makes the next bar added to the area start a new row; without it the toolbox would
    // follow the main toolbar on the same row.
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, m_wndToolBox);
    frame.addToolBarBreak(Qt::TopToolBarArea);
    frame.addToolBar(Qt::TopToolBarArea, m_wndFillStyle);
    // No break before this one, which keeps it on the fill style's row.
    frame.addToolBar(Qt::TopToolBarArea, m_wndSelectBar);
    // Made by hand and not by MakeBar, as it has no slots to fill. It therefore carries no
    // "kalvettoResource" property, and Bar() does not look at it.
    m_wndTimeline = new QToolBar(QStringLiteral("Timeline"), &frame);
    m_wndTimeline->setObjectName(QStringLiteral("barTimeline"));
    // Only the top and bottom areas are allowed, so when docked this bar lies horizontally, while
    // the others may also go to the sides.
    m_wndTimeline->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    m_wndTimeline->setFloatable(true);
    m_wndTimeline->setMovable(true);
    frame.addToolBar(Qt::BottomToolBarArea, m_wndNavigator);
    frame.addToolBar(Qt::BottomToolBarArea, m_wndPlayBar);
    // The strip goes on a row of its own above the navigator's: rows of the bottom area are
    // stacked from the window's edge upwards.
    frame.addToolBarBreak(Qt::BottomToolBarArea);
    frame.addToolBar(Qt::BottomToolBarArea, m_wndTimeline);
}

// Makes one bar and fills it in slot order. The frame is the bar's parent and deletes it; docking
// is left to the constructor. As a side effect the label and field members of the slots it meets
// are set.
QToolBar* CControlBars::MakeBar(QMainWindow& frame, CCommandActions& actions, const BarDef& def) {
    auto* bar = new QToolBar(QString::fromUtf8(def.caption), &frame);
    bar->setObjectName(QStringLiteral("bar%1").arg(def.nResource));
    // This is the value Bar() compares when it looks for a bar.
    bar->setProperty("kalvettoResource", def.nResource);
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    bar->setFloatable(true);
    bar->setMovable(true);
    // The tone pictures are 16 by 15 and come from the strip; the other bars use the common button
    // size and ButtonIcon.
    const bool tones = def.nResource == IDR_FILLSTYLE;
    bar->setIconSize(tones ? QSize(16, 15) : QSize(kButtonWidth, kButtonHeight));
    for (const BarSlot& slot : def.items) {
        switch (slot.kind) {
            case K::Separator:
                bar->addSeparator();
                break;
            case K::Label:
                MakeLabel(bar, slot.nID);
                break;
            case K::Field:
                MakeField(bar, slot.nID);
                break;
            case K::Button: {
                // Each button id in the tables must have an action here, since the result is used
                // straight away.
                QAction* action = actions.Action(slot.nID);
                if (tones) {
                    const int i = static_cast<int>(slot.nID - ID_TONE_FIRST);
                    // The pictures lie side by side, 16 pixels apart. For the id ID_TONE_FIRST +
                    // 2, i is 2 and the copy starts at x = 32 and covers columns 32 to 47.
                    action->setIcon(QIcon(QPixmap::fromImage(m_bmpTones.copy(16 * i, 0, 16, 15))));
                } else {
                    action->setIcon(ButtonIcon(slot.nID));
                }
                // Menu items of the same id have text; a button-only command is named by its
                // tooltip.
                if (action->text().isEmpty())
                    action->setText(action->toolTip());
                bar->addAction(action);
                // The bar creates the button inside addAction, so it can be looked up only after
                // that call. The id is put on the button itself, because the action may be shown
                // by other widgets too.
                if (QWidget* button = bar->widgetForAction(action)) {
                    button->setProperty("kalvettoId", slot.nID);
                    button->setToolTip(action->toolTip());
                }
                break;
            }
        }
    }
    return bar;
}

void CControlBars::MakeLabel(QToolBar* bar, UINT nID) {
    QString text;
    for (const LabelDef& d : kLabels)
        if (d.nID == nID)
            text = QString::fromUtf8(d.text);
    auto* label = new QLabel(text, bar);
    label->setFont(BarFont());
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setContentsMargins(4, 0, 3, 0);
    label->setProperty("kalvettoId", nID);
    // In a QToolBar a widget is shown and hidden through the action returned here, not through the
    // widget, so the action carries the id as well.
    QAction* a = bar->addWidget(label);
    a->setData(nID);
    switch (nID) {
        case ID_LABEL_DURATION:
            m_stcDuration = label;
            break;
        case ID_LABEL_ZOOM:
            m_stcZoom = label;
            break;
        case ID_LABEL_PEN:
            m_stcPen = label;
            break;
        case ID_LABEL_ERASER:
            m_stcEraser = label;
            break;
        case ID_LABEL_SEGMENT:
            m_stcSegment = label;
            break;
        default:
            break;
    }
}

// Looks up the row of the id, builds the field from it, adds it to the bar and stores it in its
// member.
void CControlBars::MakeField(QToolBar* bar, UINT nID) {
    for (const FieldDef& d : kFields) {
        if (d.nID != nID)
            continue;
        auto* field = new CNumericField(d.nID, d.nSpinID, d.nMin, d.nMax, bar);
        // Given apart from the maximum because the two can differ: the segment fields start with a
        // range of 1 to 255 but must have room for 32767.
        field->SetWidestValue(d.nWidest);
        if (d.bBarFont)
            field->Edit()->setFont(BarFont());
        // NoFocus keeps the spin from taking the focus by Tab and by click alike.
        if (!d.bSpinTabStop)
            field->Spin()->setFocusPolicy(Qt::NoFocus);
        // Rows with -1 skip this; 0 would count as a real starting value.
        if (d.nInitial >= 0)
            field->SetValue(d.nInitial);
        field->Edit()->setToolTip(CommandTooltip(d.nID));
        field->Spin()->Up()->setToolTip(CommandTooltip(d.nSpinID));
        field->Spin()->Down()->setToolTip(CommandTooltip(d.nSpinID));
        QAction* a = bar->addWidget(field);
        a->setData(nID);
        // A new field needs a member, a case here and a place in FieldOf's list, or FieldOf will
        // not find it.
        switch (nID) {
            case ID_FIELD_DURATION:
                m_edtDuration = field;
                // The field holds the time as it is stored, in hundredths of a second.
                field->SetUnit(QString::fromUtf8(kStoredTimeUnit));
                break;
            case ID_FIELD_PREV_COUNT:
                m_edtPrevCount = field;
                break;
            case ID_FIELD_NEXT_COUNT:
                m_edtNextCount = field;
                break;
            case ID_FIELD_ZOOM:
                m_edtZoom = field;
                break;
            case ID_FIELD_PEN_WIDTH:
                m_edtPenWidth = field;
                break;
            case ID_FIELD_ERASER:
                m_edtEraser = field;
                break;
            case ID_FIELD_SEGMENT_FROM:
                m_edtSegmentFrom = field;
                break;
            case ID_FIELD_SEGMENT_TO:
                m_edtSegmentTo = field;
                break;
            default:
                break;
        }
    }
}

// Takes the ids of the View menu, which are not the resource numbers Bar() takes, and covers the
// Timeline bar as well.
QToolBar* CControlBars::BarOfToggle(UINT nID) const {
    switch (nID) {
        case ID_VIEW_TOOLBAR:
            return m_wndToolBar;
        case ID_VIEW_TOOLBOX:
            return m_wndToolBox;
        case ID_VIEW_NAVIGATOR:
            return m_wndNavigator;
        case ID_VIEW_FILL_STYLE:
            return m_wndFillStyle;
        case ID_VIEW_SELECTION_OPTIONS:
            return m_wndSelectBar;
        case ID_VIEW_PLAY_OPTIONS:
            return m_wndPlayBar;
        case ID_VIEW_TIMELINE:
            return m_wndTimeline;
        default:
            return nullptr;
    }
}

// Skips members that are still null, and returns null for an id that no field has.
CNumericField* CControlBars::FieldOf(UINT nFieldID) const {
    for (CNumericField* f : {m_edtDuration, m_edtZoom, m_edtPenWidth, m_edtEraser, m_edtNextCount,
                             m_edtPrevCount, m_edtSegmentFrom, m_edtSegmentTo})
        if (f && f->FieldID() == nFieldID)
            return f;
    return nullptr;
}

// Finds one of the six bars of BarDefinitions by its resource number, or returns null. The bars
// are used without a null check, so call it only once the constructor has made them all.
QToolBar* CControlBars::Bar(UINT nResource) const {
    for (QToolBar* b :
         {m_wndToolBar, m_wndToolBox, m_wndPlayBar, m_wndSelectBar, m_wndNavigator, m_wndFillStyle})
        if (b->property("kalvettoResource").toUInt() == nResource)
            return b;
    return nullptr;
}

#pragma once
// The command vocabulary: every menu item, accelerator, toolbar button and bar field is known by
// one of these numbers, and the number is the identity of the action wherever it is sent from.

#include "document/FrameTimes.h"

using UINT = unsigned int;

// --- File ---
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_MRU_FIRST = 57616;  // recent-file entries 57616 … 57631
constexpr UINT ID_FILE_MRU_LAST = 57631;
constexpr UINT ID_FILE_MRU_SHOWN_LAST = 57619;  // four entries are kept
constexpr UINT ID_FILE_IMPORT_KLV = 32823;
constexpr UINT ID_FILE_IMPORT_GIF = 148;
constexpr UINT ID_FILE_EXPORT_GIF = 32771;
constexpr UINT ID_FILE_EXPORT_BMP = 32810;
// File > Export, after the items above: 1-bit pictures for other programs and small displays.
constexpr UINT ID_FILE_EXPORT_PNG = 32901;
constexpr UINT ID_FILE_EXPORT_SHEET = 32902;
constexpr UINT ID_FILE_EXPORT_XBM = 32903;
constexpr UINT ID_FILE_EXPORT_C = 32904;
constexpr UINT ID_FILE_IMPORT_IMAGES = 32950;  // "Import image sequence..."
constexpr UINT ID_FILE_IMPORT_VIDEO = 32951;   // "Video..."
constexpr UINT ID_APP_EXIT = 57665;
constexpr UINT ID_APP_ABOUT = 57664;

// --- Edit ---
constexpr UINT ID_EDIT_UNDO = 57643;
constexpr UINT ID_EDIT_REDO = 57644;
constexpr UINT ID_EDIT_CUT = 57635;
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_PASTE = 57637;
constexpr UINT ID_EDIT_INSERT_BITMAP = 32824;
constexpr UINT ID_EDIT_MASK = 32825;  // copy image mask (Down key)

// --- Frame ---
constexpr UINT ID_FRAME_PREVIOUS = 32772;
constexpr UINT ID_FRAME_NEXT = 32773;
constexpr UINT ID_FRAME_DELETE = 32774;
constexpr UINT ID_FRAME_INSERT = 32775;
constexpr UINT ID_FRAME_CLEAR = 32776;

// --- Frame: the timeline's edits of the selected frames ---
constexpr UINT ID_FRAME_DUPLICATE = 32870;  // Ctrl+D
constexpr UINT ID_FRAME_REVERSE = 32871;
constexpr UINT ID_FRAME_DELETE_SELECTED = 32872;
constexpr UINT ID_FRAME_SET_TIME = 32873;
// The strip's edits that name a cell, a gap or a time carry it in the id, as the recent-file
// entries carry their place in the list.
constexpr UINT ID_TIMELINE_GOTO_FIRST = 0x10000;  // + the frame index
constexpr UINT ID_TIMELINE_GOTO_LAST = ID_TIMELINE_GOTO_FIRST + 65534;
constexpr UINT ID_TIMELINE_MOVE_FIRST = 0x20000;  // + the gap, 0 … the frame count
constexpr UINT ID_TIMELINE_MOVE_LAST = ID_TIMELINE_MOVE_FIRST + 65535;
constexpr UINT ID_FRAME_SET_TIME_FIRST = 0x30000;  // + the time in hundredths, 0 the default
constexpr UINT ID_FRAME_SET_TIME_LAST = ID_FRAME_SET_TIME_FIRST + kMaxFrameTime;

// --- Frame: the backdrop under every frame ---
constexpr UINT ID_FRAME_EDIT_BACKDROP = 33140;   // a toggle: the tools draw into the backdrop
constexpr UINT ID_FRAME_MERGE_BACKDROP = 33141;  // into every frame, and the backdrop goes
constexpr UINT ID_FRAME_LIFT_BACKDROP = 33142;   // what is black in every frame becomes it

// --- Navigator bar ---
constexpr UINT ID_NAV_BACK_TEN = 32830;
constexpr UINT ID_NAV_BACK_ONE = 32831;
constexpr UINT ID_NAV_FORWARD_ONE = 32832;
constexpr UINT ID_NAV_FORWARD_TEN = 32833;
constexpr UINT ID_NAV_FIRST = 32834;
constexpr UINT ID_NAV_LAST = 32835;

// --- Overlays (onion skin) ---
constexpr UINT ID_OVERLAY_PREV = 32813;  // "-" key
constexpr UINT ID_OVERLAY_NEXT = 32814;  // "+" key
// After the items above: "Onion skin options..." (View) and the strip's "Always show as onion
// skin", a toggle of the selected frames.
constexpr UINT ID_VIEW_ONION_OPTIONS = 33175;
constexpr UINT ID_FRAME_ONION_FIXED = 33176;

// --- View ---
constexpr UINT ID_VIEW_TOOLBAR = 59392;
constexpr UINT ID_VIEW_TOOLBOX = 32777;
constexpr UINT ID_VIEW_STATUS_BAR = 59393;
constexpr UINT ID_VIEW_NAVIGATOR = 61209;
constexpr UINT ID_VIEW_FILL_STYLE = 61210;
constexpr UINT ID_VIEW_PLAY_OPTIONS = 61211;
constexpr UINT ID_VIEW_SELECTION_OPTIONS = 61212;
constexpr UINT ID_VIEW_ZOOM = 32778;
constexpr UINT ID_VIEW_PROPERTIES = 32779;
constexpr UINT ID_VIEW_PREVIEW = 32780;  // Space
constexpr UINT ID_VIEW_PREVIEW_SEGMENT = 32821;
constexpr UINT ID_VIEW_TIMELINE = 61240;
// View, after the items above: the canvas plays the animation; zoom by steps and to the window.
constexpr UINT ID_VIEW_PLAY_IN_CANVAS = 33100;   // Enter
constexpr UINT ID_VIEW_PLAY_SEGMENT = 33101;     // the canvas plays the segment only
constexpr UINT ID_VIEW_STOP_PLAYING = 33102;     // Escape, while the canvas plays
constexpr UINT ID_VIEW_ZOOM_IN = 33103;          // Ctrl+=, Ctrl++
constexpr UINT ID_VIEW_ZOOM_OUT = 33104;         // Ctrl+-
constexpr UINT ID_VIEW_FIT_TO_WINDOW = 33105;    // Ctrl+0

// Frame, after the items above: moving between frames without appending one, keeping the history.
constexpr UINT ID_FRAME_STEP_BACK = 33110;     // ","
constexpr UINT ID_FRAME_STEP_FORWARD = 33111;  // "."
constexpr UINT ID_FRAME_GO_FIRST = 33112;      // Ctrl+Home
constexpr UINT ID_FRAME_GO_LAST = 33113;       // Ctrl+End

// The floating picture moved by keys: Shift+arrows one pixel, Ctrl+Shift+arrows ten.
constexpr UINT ID_SEL_NUDGE_FIRST = 33120;  // left, right, up, down by one, then by ten
constexpr UINT ID_SEL_NUDGE_LAST = 33127;

constexpr UINT ID_HELP_SHORTCUTS = 33130;  // "Keyboard shortcuts..."

// A picture to trace under the canvas, kept with the animation's file in the settings.
constexpr UINT ID_FILE_REFERENCE = 33170;       // "Reference picture..."
constexpr UINT ID_VIEW_SHOW_REFERENCE = 33171;  // a toggle; Ctrl+R

// --- Tools: m_nTool = id − ID_TOOL_SELECTION for the first ten ---
constexpr UINT ID_TOOL_SELECTION = 32787;         // F1
constexpr UINT ID_TOOL_PEN = 32788;               // F2
constexpr UINT ID_TOOL_FILL = 32789;              // F3
constexpr UINT ID_TOOL_LINE = 32790;              // F4
constexpr UINT ID_TOOL_POLYLINE = 32791;          // F5
constexpr UINT ID_TOOL_RECTANGLE = 32792;         // F7
constexpr UINT ID_TOOL_FILLED_RECTANGLE = 32793;  // F8
constexpr UINT ID_TOOL_ELLIPSE = 32794;           // F9
constexpr UINT ID_TOOL_FILLED_ELLIPSE = 32795;    // F10
constexpr UINT ID_TOOL_PARALLEL = 32796;          // F6
constexpr UINT ID_TOOL_TEXT = 61230;              // T
constexpr UINT ID_SWAP_COLORS = 32815;            // Home

// --- Tones: tone = id − ID_TONE_FIRST ---
constexpr UINT ID_TONE_FIRST = 32836;  // "Tone 100%"
constexpr UINT ID_TONE_LAST = 32852;   // "Tone ~3%"
constexpr int TONE_COUNT = 17;

// --- Selection options bar ---
constexpr UINT ID_SEL_FREE_SCALE = 32826;
constexpr UINT ID_SEL_PROPORTIONAL_SCALE = 32827;
constexpr UINT ID_SEL_ROTATE = 32828;
constexpr UINT ID_SEL_SCALE_TO_FIT = 32829;
constexpr UINT ID_SEL_MIRROR_HORZ = 61213;  // F11
constexpr UINT ID_SEL_MIRROR_VERT = 61214;  // F12
constexpr UINT ID_SEL_NEGATIVE = 61215;     // N

// --- Bar labels, fields and their spin buttons (a control carries the id of its slot) ---
constexpr UINT ID_LABEL_DURATION = 32785;
constexpr UINT ID_FIELD_DURATION = 32786;
constexpr UINT ID_SPIN_DURATION = 61205;
constexpr UINT ID_LABEL_ZOOM = 32816;
constexpr UINT ID_FIELD_ZOOM = 32817;
constexpr int kMaxZoom = 30;  // the zoom factors of the canvas and its field: 1 … 30
constexpr UINT ID_SPIN_ZOOM = 61206;
constexpr UINT ID_LABEL_PEN = 32806;
constexpr UINT ID_FIELD_PEN_WIDTH = 32807;
constexpr UINT ID_SPIN_PEN_WIDTH = 61204;
constexpr UINT ID_LABEL_ERASER = 32808;
constexpr UINT ID_FIELD_ERASER = 32781;
constexpr UINT ID_SPIN_ERASER = 32782;
constexpr UINT ID_FIELD_PREV_COUNT = 32863;
constexpr UINT ID_SPIN_PREV_COUNT = 61232;
constexpr UINT ID_FIELD_NEXT_COUNT = 32864;
constexpr UINT ID_SPIN_NEXT_COUNT = 61233;
constexpr UINT ID_LABEL_SEGMENT = 32819;
constexpr UINT ID_FIELD_SEGMENT_FROM = 32820;
constexpr UINT ID_SPIN_SEGMENT_FROM = 61207;
constexpr UINT ID_FIELD_SEGMENT_TO = 32822;
constexpr UINT ID_SPIN_SEGMENT_TO = 61208;

// --- Status bar panes (pane 0, the message pane, is a separator with id 0) ---
constexpr UINT ID_SEPARATOR = 0;
constexpr UINT ID_INDICATOR_DIMENSIONS = 59146;    // pane 1
constexpr UINT ID_INDICATOR_DEFAULT_TIME = 59144;  // pane 2
constexpr UINT ID_INDICATOR_FRAME_TIME = 59145;    // pane 3
constexpr UINT ID_INDICATOR_FRAME = 59143;         // pane 4

// --- System menu prompts ---
constexpr UINT SC_SIZE = 61184;
constexpr UINT SC_MOVE = 61185;
constexpr UINT SC_MINIMIZE = 61186;
constexpr UINT SC_MAXIMIZE = 61187;
constexpr UINT SC_NEXTWINDOW = 61188;
constexpr UINT SC_PREVWINDOW = 61189;
constexpr UINT SC_CLOSE = 61190;
constexpr UINT SC_RESTORE = 61202;
constexpr UINT SC_TASKLIST = 61203;

// --- Strings ---
constexpr UINT IDS_APP_TITLE = 57344;     // "Kalvetto"
constexpr UINT IDS_IDLE_MESSAGE = 57345;  // "Ready"

// --- Resources ---
constexpr UINT IDR_MAINFRAME = 128;  // menu, accelerators, main toolbar, application icon
constexpr UINT IDR_TOOLBOX = 130;
constexpr UINT IDR_PLAYBAR = 139;
constexpr UINT IDR_SELECTBAR = 141;
constexpr UINT IDR_NAVIGATOR = 143;
constexpr UINT IDR_FILLSTYLE = 145;
constexpr UINT IDC_CANVAS_CURSOR = 61229;  // 32 × 32 crosshair, hot spot (15, 15)
constexpr UINT IDC_TEXT_EDIT = 61231;      // multi-line box of the text dialog
constexpr UINT AFX_IDW_TOOLBAR = 0xE800;
constexpr UINT AFX_IDW_STATUS_BAR = 0xE801;

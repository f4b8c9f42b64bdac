#pragma once
// The codes of the current tool, the floating picture's transform mode and the part of it a
// press grabs: the view and the tools share them.

// m_nTool values.
constexpr int TOOL_SELECTION = 0;
constexpr int TOOL_PEN = 1;
constexpr int TOOL_FILL = 2;
constexpr int TOOL_LINE = 3;
constexpr int TOOL_POLYLINE = 4;
constexpr int TOOL_RECTANGLE = 5;
constexpr int TOOL_FILLED_RECTANGLE = 6;
constexpr int TOOL_ELLIPSE = 7;
constexpr int TOOL_FILLED_ELLIPSE = 8;
constexpr int TOOL_PARALLEL = 9;
constexpr int TOOL_FLOATING = 10;  // a floating selection exists

// The tools whose one drag draws a rubber-band shape: all the line and area shapes but the
// polyline, which takes a press a vertex.
constexpr bool IsShapeTool(int nTool) {
    return nTool == TOOL_LINE || (nTool >= TOOL_RECTANGLE && nTool <= TOOL_PARALLEL);
}

// Transform modes (m_nSelMode).
constexpr int SEL_MODE_FREE_SCALE = 0;
constexpr int SEL_MODE_PROPORTIONAL = 1;
constexpr int SEL_MODE_ROTATE = 2;
constexpr int SEL_MODE_FIT = 3;

// Grab codes (m_nSelGrab).
constexpr int SEL_GRAB_NONE = 0;
constexpr int SEL_GRAB_INSIDE = 1;
constexpr int SEL_GRAB_TOP_LEFT = 2;
constexpr int SEL_GRAB_TOP_MIDDLE = 3;
constexpr int SEL_GRAB_TOP_RIGHT = 4;
constexpr int SEL_GRAB_MIDDLE_LEFT = 5;
constexpr int SEL_GRAB_MIDDLE_RIGHT = 6;
constexpr int SEL_GRAB_BOTTOM_LEFT = 7;
constexpr int SEL_GRAB_BOTTOM_MIDDLE = 8;
constexpr int SEL_GRAB_BOTTOM_RIGHT = 9;
constexpr int SEL_GRAB_RENDER = 10;  // a transform drag has ended: draw the transformed picture

// The modes whose drags move an outline and render the picture into it on release.
inline bool IsTransformMode(int nSelMode) {
    return nSelMode == SEL_MODE_ROTATE || nSelMode == SEL_MODE_FIT;
}

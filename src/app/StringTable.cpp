/*
 * Holds the texts for command ids and hands out their parts. A text is a prompt, optionally
 * followed by a line break and a tooltip, and the two are cut apart at each call. Table() builds
 * one map at the first lookup from the fixed entries, the tones and the recent-file range, and
 * later lookups read that map. An unknown id gives an empty string, so callers need no check
 * before asking.
 */
#include "app/StringTable.h"

#include <array>
#include <unordered_map>

namespace {

// The text stays a plain pointer so that kStrings can be constexpr; Table() turns it into a
// QString. The ids are bare numbers that must agree with those the commands carry, as nothing here
// checks them.
struct StringEntry {
    unsigned nID;
    const char* text;
};

// Ids without an entry (the imports, "Insert bitmap", the segment and overlay-count fields and
// their spins, the eraser spin, the labels' slots) show no tooltip and an empty prompt.
constexpr StringEntry kStrings[] = {
    {57600, "Create a new animation\nCreate"},
    {57601, "Open an existing animation\nOpen"},
    {57603, "Save the animation\nSave"},
    {57604, "Save the animation under a different name"},
    {57665, "Quit the application and prompt to save if changes has been made"},
    {32771, "Save as an animated gif\nSave as an animated gif"},
    {32810,
     "Saves the animation as a sequence of bitmap files\nSaves the animation as a sequence of "
     "bitmap files"},
    {32901,
     "Saves the animation as a sequence of 1-bit PNG files\nSaves the animation as a sequence "
     "of PNG files"},
    {32902,
     "Saves the frames in a grid in one PNG file, with a JSON file of their places and "
     "times\nSaves the animation as a sprite sheet"},
    {32903, "Saves the animation as X11 bitmap source\nSaves the animation as XBM"},
    {32904,
     "Saves the animation as a C header for small displays\nSaves the animation as a C array"},
    {57643, "Undo the last action (Middle mouse button)\nUndo (Middle mouse button)"},
    {57644, "Redo the last action\nRedo"},
    {57635, "Cut the selection and move it in the clipboard\nCut"},
    {57634, "Copy the selection and move it in the clipboard\nCopy"},
    {57637, "Paste the selection and move it in the clipboard\nPaste"},
    {57664, "Display general informations about Kalvetto"},
    {32772, "Go back one frame (Left arrow key)\nGo back one frame (Left arrow)"},
    {32773, "Advance one frame (Right arrow key)\nAdvance one frame (Right arrow)"},
    {32774, "Delete the current frame (Del key)\nDelete (Del)"},
    {32775, "Insert a blank frame at the current position (Inser)\nInsert frame (Inser)"},
    {32776, "Clear the current frame (End)\nClear frame (End)"},
    {32813, "Toggle previous frame overlay\nToggle previous frame overlay"},
    {32814, "Toggle next frame overlay\nToggle next frame overlay"},
    {32778, "Change the view options"},
    {32779, "Change the animation properties"},
    {32780, "Preview animation (Space bar)\nPreview animation (Space bar)"},
    {32821, "Preview the segment\nPreview segment"},
    {32786, "Change the frame duration"},
    {61205, "Change the frame duration\nDuration frame"},
    {32817, "Change the zoom factor\nZoom"},
    {61206, "Change the zoom factor\nZoom factor"},
    {32807, "Change the pen width.\nWidth pen"},
    {61204, "Change the pen width\nPen width"},
    {32781, "Change eraser size\nChange eraser size"},
    // 59392 is the "Toolbar" item and 32777 the "Toolbox" item: these prompts are ours as they are.
    {59392, "Toggle toolbox"},
    {32777, "Toggle toolbar\nToggle toolbar"},
    {59393, "Toggle status bar"},
    {61209, "Show/Hide navigation bar"},
    {61210, "Show/Hide filling tones bar"},
    {61211, "Show/Hide animation bar"},
    {61212, "Show/Hide selection bar"},
    {32787,
     "Select a rectangular part of the picture to move, copy or edit (F1)\nRectangular "
     "selection (F1)"},
    {32788, "Draw using a tone with the selected pen style (F2)\nPen (F2)"},
    {32789, "Fill an area (F3)\nFilling (F3)"},
    {32790, "Draw a line with the selected pen style (F4)\nLine (F4)"},
    {32791,
     "Draw polylines with the selected pen style (re-click on the icon to change the angle) "
     "(F5)\nPolyline (F5)"},
    {32796,
     "Draw parallel lines (re-click on the icon for change the angle) (F6)\nParallel lines (F6)"},
    {32792,
     "Draw a rectangle with the selected pen style (Hold SHIFT key to draw a perfect rectangle) "
     "(F7)\nRectangle (F7)"},
    {32793,
     "Draw filled rectangle with the selected pen style (hold SHIFT key to draw a perfect filled "
     "rectangle) (F8)\nFilled rectangle (F8)"},
    {32794,
     "Draw an ellipse with the selected pen style ( hold SHIFT key to draw a perfect "
     "ellipse)(F9)\nEllipse (F9)"},
    {32795,
     "Draw filled ellipse with the selected pen style (hold SHIFT key to draw a perfect filled "
     "ellipse) (F10)\nFilled ellipse (F10)"},
    {32815, "Swap the primary and the secondary colors (home)\nSwap colors (Home)"},
    {32825, "Copy image mask (Down arrow)\nMask (Down arrow)"},
    {32826, "Free scale the current selection\nFree scale the current selection"},
    {32827,
     "Proportionally scale the current selection\nProportionally scale the current selection"},
    {32828, "Rotate the selection\nRotate the selection"},
    {32829, "Scale the selection to fit in\nScale the selection to fit in"},
    {32830, "Go back ten frames\nGo back ten frames"},
    {32831, "Go back one frames\nGo back one frames"},
    {32832, "Advance one frame\nAdvance one frame"},
    {32833, "Advance ten frames\nAdvance ten frames"},
    {32834, "Move to the first frame\nMove to the first frame"},
    {32835, "Move to the last frame\nMove to the last frame"},
    {61213, "Horizontal mirror (F11)\nHorizontal mirror (F11)"},
    {61214, "Vertical mirror (F12)\nVertical mirror (F12)"},
    {61215, "Negative effect (N)\nNegative effect (N)"},
    {61230, "Draw a text (T)\nText (T)"},
    // The labels' slots hold just a line break: no prompt, no tooltip.
    {32785, "\n"},
    {32806, "\n"},
    {32816, "\n"},
    // Status pane templates; their widths come from these texts.
    {59146, "Frame dimensions: 9999x9999"},
    {59144, "Default Frame Time Exposure: 20 ms"},
    {59145, "Frame Time Exposure: 2000 ms"},
    {59143, "Frame: 0000/0000"},
    // Commands beyond the original set.
    {32950, "Import pictures as new frames, converted to black and white\nImport image sequence"},
    {32951, "Import a stretch of a video as new frames, converted to black and white\nImport video"},
    {32870, "Insert copies of the selected frames after them (Ctrl+D)\nDuplicate (Ctrl+D)"},
    {61240, "Show/Hide the timeline of frames"},
    {33100, "Play the animation in the canvas; Enter, Escape or a click stops it (Enter)"},
    {33101, "Play in canvas plays the frames of the segment range only"},
    {33102, "Stop playing on the frame shown (Escape)"},
    {33103, "Zoom in one step (Ctrl+=)"},
    {33104, "Zoom out one step (Ctrl+-)"},
    {33105, "The largest zoom at which the whole frame fits the window (Ctrl+0)"},
    {33110, "Go back one frame (,)"},
    {33111, "Advance one frame, without adding one at the end (.)"},
    {33112, "Move to the first frame (Ctrl+Home)"},
    {33113, "Move to the last frame (Ctrl+End)"},
    {33130, "List the keyboard shortcuts and change them"},
    {33140, "Draw in the backdrop held under every frame, or in the frame again"},
    {33141, "Draw the backdrop into every frame, and keep no backdrop"},
    {33142, "Move what is black in every frame into the backdrop"},
    {33170, "Choose a picture, or a numbered series of them, to trace under the frames"},
    {33171, "Show/Hide the reference picture under the frames (Ctrl+R)"},
    {33175, "Choose the onion skin's colours, fading, loop and showing over black"},
    {33176, "Show the selected frames as onion skin from every frame"},
};

// The place in the array counts: item i becomes the text of id 32836 + i, so item 0, "100%", goes
// to 32836 and item 16, "~3%", to 32852. Inserting an item shifts the texts of the ids after it.
constexpr std::array<const char*, 17> kTonePercent = {
    "100%",   "93,75%", "87,50%", "81,25%", "75%",    "68,75%", "62,50%", "56,25%", "50%",
    "43,75%", "37,50%", "31,25%", "25%",    "18,25%", "12,50%", "6,25%",  "~3%"};

// The map is a local static, so the reference stays valid after the call. It is built on the first
// call, by one thread even if two arrive together, and is const from then on.
const std::unordered_map<unsigned, QString>& Table() {
    static const std::unordered_map<unsigned, QString> table = [] {
        std::unordered_map<unsigned, QString> t;
        // emplace keeps the first text of an id, so a second entry for the same id is dropped
        // without a word. An entry in kStrings also goes before the two ranges added below.
        for (const StringEntry& e : kStrings)
            t.emplace(e.nID, QString::fromUtf8(e.text));
        for (unsigned i = 0; i < kTonePercent.size(); ++i) {
            const QString p = QString::fromUtf8(kTonePercent[i]);
            // The single arg() fills both %1 marks. For i = 4, id 32840 gets "Tone 75%" as prompt
            // and as tooltip.
            t.emplace(32836 + i, QStringLiteral("Tone %1\nTone %1").arg(p));
        }
        // Each recent-file entry.
        for (unsigned id = 57616; id <= 57631; ++id)
            t.emplace(id, QStringLiteral("Open recently opened animation"));
        return t;
    }();
    return table;
}

}  // namespace

// Gives the whole text, line break included. The status panes use it this way for their templates,
// which have no line break; code that shows a command wants one of the two functions below.
QString CommandString(unsigned nID) {
    const auto& t = Table();
    auto it = t.find(nID);
    return it == t.end() ? QString() : it->second;
}

// The part before the first line break, or the whole text when there is none, so an entry written
// without a tooltip still has its full prompt. An entry that is just a line break gives an empty
// prompt, as an unknown id does.
QString CommandPrompt(unsigned nID) {
    const QString s = CommandString(nID);
    const qsizetype nl = s.indexOf(QLatin1Char('\n'));
    // For "Save the animation\nSave" the break is at 18, so left(18) gives "Save the animation".
    return nl < 0 ? s : s.left(nl);
}

// The part after the first line break. Without one it is empty and does not fall back to the whole
// text as CommandPrompt does, so a caller that needs some name must try the prompt next, as
// ShortcutRows does.
QString CommandTooltip(unsigned nID) {
    const QString s = CommandString(nID);
    const qsizetype nl = s.indexOf(QLatin1Char('\n'));
    // The + 1 steps over the line break: with the break at 18, mid(19) gives "Save". When nothing
    // follows the break, the result is empty.
    return nl < 0 ? QString() : s.mid(nl + 1);
}

#pragma once
// Small helpers shared by our dialogs: control ids on Qt widgets, the modal results, and the
// conversion of dialog units to pixels by the dialog's font.

#include <QRect>

class QFont;
class QWidget;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

// Each control carries its numeric id, so that tests and callers find it the way the resources
// name it.
void SetControlId(QWidget* pControl, int nID);
int GetControlId(const QWidget* pControl);
QWidget* FindControl(const QWidget* pDialog, int nID);

// Dialog base units of a font: the average width of the Latin letters and the line height.
struct DialogBaseUnits {
    int cx = 0;
    int cy = 0;
};
DialogBaseUnits GetDialogBaseUnits(const QFont& font);

// A rectangle in dialog units (x, y, width, height) in pixels: x / 4 of the average character
// width, y / 8 of the line height, each rounded to nearest.
QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy);

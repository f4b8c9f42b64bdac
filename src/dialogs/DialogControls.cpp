/*
 * Attaches numeric ids to widgets as a dynamic property and finds widgets by them, and turns
 * dialog units into pixels from the measures of a font.
 */
#include "dialogs/DialogControls.h"

#include <QFont>
#include <QFontMetrics>
#include <QVariant>
#include <QWidget>

namespace {

constexpr const char* kControlId = "controlId";

// a × b / c rounded half away from zero, without overflow for dialog sizes.
int MulDiv(int a, int b, int c) {
    // Widened before the product, which could overflow an int. Half of c is then added away from
    // zero: 6 x 7 / 4 is 10.5, and (42 + 2) / 4 gives 11.
    const long long n = static_cast<long long>(a) * b;
    const long long q = (n >= 0 ? n + c / 2 : n - c / 2) / c;
    return static_cast<int>(q);
}

}  // namespace

void SetControlId(QWidget* pControl, int nID) {
    pControl->setProperty(kControlId, nID);
}

int GetControlId(const QWidget* pControl) {
    const QVariant v = pControl->property(kControlId);
    return v.isValid() ? v.toInt() : 0;
}

// Searches children at all depths and returns the first match. Looking for 0 finds a widget that
// has no id.
QWidget* FindControl(const QWidget* pDialog, int nID) {
    for (QWidget* pChild : pDialog->findChildren<QWidget*>()) {
        if (GetControlId(pChild) == nID)
            return pChild;
    }
    return nullptr;
}

DialogBaseUnits GetDialogBaseUnits(const QFont& font) {
    const QFontMetrics fm(font);
    const int cxLetters = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // The sum over 52 letters divided by 26 is twice the average, so adding 1 and halving rounds
    // it: 338 gives 13, then 7 for an average of 6.5.
    return {(cxLetters / 26 + 1) / 2, fm.height()};
}

QRect MapDialogRect(const DialogBaseUnits& units, int x, int y, int cx, int cy) {
    const int left = MulDiv(x, units.cx, 4);
    const int top = MulDiv(y, units.cy, 8);
    // The edges are rounded, not the width, so that neighbours meet without a gap. With a base
    // width of 7, x 1 and width 1 cover 2 to 4, and x 2 and width 1 cover 4 to 5.
    const int right = MulDiv(x + cx, units.cx, 4);
    const int bottom = MulDiv(y + cy, units.cy, 8);
    return QRect(left, top, right - left, bottom - top);
}

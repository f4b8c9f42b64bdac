// The six toolbars of the main window with their labels and fields, in their starting places.
#pragma once

#include <QImage>

#include <array>
#include <vector>

#include "view/CommandIds.h"

class CCommandActions;
class CNumericField;
class QLabel;
class QMainWindow;
class QToolBar;

// One slot of a toolbar: a button, a separator (nID 0), a label or a field.
struct BarSlot {
    enum class Kind { Button, Separator, Label, Field };
    Kind kind;
    UINT nID;
};

struct BarDef {
    UINT nResource;
    const char* caption;  // shown as the title of the bar when it floats
    std::vector<BarSlot> items;
};

// The bars in creation order: main toolbar, toolbox, play options, selection options,
// navigator, fill style.
const std::array<BarDef, 6>& BarDefinitions();

class CControlBars {
  public:
    CControlBars(QMainWindow& frame, CCommandActions& actions);

    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndToolBox = nullptr;
    QToolBar* m_wndPlayBar = nullptr;
    QToolBar* m_wndSelectBar = nullptr;
    QToolBar* m_wndNavigator = nullptr;
    QToolBar* m_wndFillStyle = nullptr;
    // The seventh bar: the frame strip, at the bottom above the navigator's row. Its contents
    // come from the shell's composition (app/TimelineStrip.h).
    QToolBar* m_wndTimeline = nullptr;

    QLabel* m_stcDuration = nullptr;
    QLabel* m_stcZoom = nullptr;
    QLabel* m_stcPen = nullptr;
    QLabel* m_stcEraser = nullptr;
    QLabel* m_stcSegment = nullptr;

    CNumericField* m_edtDuration = nullptr;
    CNumericField* m_edtZoom = nullptr;
    CNumericField* m_edtPenWidth = nullptr;
    CNumericField* m_edtEraser = nullptr;
    CNumericField* m_edtNextCount = nullptr;
    CNumericField* m_edtPrevCount = nullptr;
    CNumericField* m_edtSegmentFrom = nullptr;
    CNumericField* m_edtSegmentTo = nullptr;

    QImage m_bmpTones;

    // The bar a View-menu toggle shows and hides, or null.
    QToolBar* BarOfToggle(UINT nID) const;
    CNumericField* FieldOf(UINT nFieldID) const;
    QToolBar* Bar(UINT nResource) const;

  private:
    QToolBar* MakeBar(QMainWindow& frame, CCommandActions& actions, const BarDef& def);
    void MakeLabel(QToolBar* bar, UINT nID);
    void MakeField(QToolBar* bar, UINT nID);
};

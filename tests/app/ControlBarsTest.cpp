// The six toolbars: captions, the ids of their slots in order, the fields' ranges and starting
// texts, the tone strip.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QToolBar>

#include <algorithm>

#include "app/CommandActions.h"
#include "app/ControlBars.h"
#include "app/NumericField.h"
#include "app/ToneStrip.h"

namespace {

// The ids of a bar's slots, 0 for a separator.
std::vector<unsigned> SlotIds(QToolBar* bar) {
    std::vector<unsigned> ids;
    for (QAction* a : bar->actions())
        ids.push_back(a->isSeparator() ? 0 : a->data().toUInt());
    return ids;
}

class ControlBarsTest : public ::testing::Test {
  protected:
    QMainWindow frame;
    CCommandActions actions;
    CControlBars bars{frame, actions};
};

TEST_F(ControlBarsTest, EachBarHoldsItsIdsInOrder) {
    const std::vector<unsigned> main{57600, 57601, 57603, 32771, 0,     57635, 57634, 57637,
                                     0,     57643, 57644, 0,     32772, 32773, 0,     32780,
                                     0,     32775, 32774, 32776, 0,     32785, 32786, 0,
                                     32863, 32813, 0,     32814, 32864, 0,     32816, 32817};
    EXPECT_EQ(SlotIds(bars.m_wndToolBar), main);
    const std::vector<unsigned> toolbox{32787, 32788, 32789, 32790, 32791, 0,     32796, 32792,
                                        32793, 32794, 32795, 61230, 0,     32806, 32807, 0,
                                        32808, 32781, 0,     32815, 0,     32825};
    EXPECT_EQ(SlotIds(bars.m_wndToolBox), toolbox);
    EXPECT_EQ(SlotIds(bars.m_wndPlayBar),
              (std::vector<unsigned>{32780, 0, 32819, 32820, 0, 32821, 0, 32822}));
    EXPECT_EQ(SlotIds(bars.m_wndSelectBar),
              (std::vector<unsigned>{32826, 32827, 32828, 32829, 0, 61213, 61214, 0, 61215}));
    EXPECT_EQ(SlotIds(bars.m_wndNavigator),
              (std::vector<unsigned>{32834, 32830, 32831, 32832, 32833, 32835}));
    std::vector<unsigned> tones;
    for (unsigned id = 32836; id <= 32852; ++id)
        tones.push_back(id);
    EXPECT_EQ(SlotIds(bars.m_wndFillStyle), tones);
}

TEST_F(ControlBarsTest, CaptionsAndStartingPlaces) {
    // The selection options bar is "Select" here, while the View menu calls it otherwise.
    EXPECT_EQ(bars.m_wndSelectBar->windowTitle(), "Select");
    EXPECT_EQ(bars.m_wndToolBar->windowTitle(), "Toolbar");
    EXPECT_EQ(bars.m_wndToolBox->windowTitle(), "Toolbox");
    EXPECT_EQ(bars.m_wndFillStyle->windowTitle(), "Fill style");
    EXPECT_EQ(bars.m_wndNavigator->windowTitle(), "Navigator");
    EXPECT_EQ(bars.m_wndPlayBar->windowTitle(), "Play options");
    for (QToolBar* top :
         {bars.m_wndToolBar, bars.m_wndToolBox, bars.m_wndFillStyle, bars.m_wndSelectBar})
        EXPECT_EQ(frame.toolBarArea(top), Qt::TopToolBarArea);
    for (QToolBar* bottom : {bars.m_wndNavigator, bars.m_wndPlayBar})
        EXPECT_EQ(frame.toolBarArea(bottom), Qt::BottomToolBarArea);
    // Rows: a break before the toolbox and before the fill style bar, none before the selection.
    EXPECT_TRUE(frame.toolBarBreak(bars.m_wndToolBox));
    EXPECT_TRUE(frame.toolBarBreak(bars.m_wndFillStyle));
    EXPECT_FALSE(frame.toolBarBreak(bars.m_wndSelectBar));
    EXPECT_FALSE(frame.toolBarBreak(bars.m_wndPlayBar));
}

TEST_F(ControlBarsTest, FieldsStartWithTheirRangesAndTexts) {
    struct FieldCase {
        CNumericField* field;
        int nMin, nMax;
        const char* text;
    };
    const FieldCase cases[] = {
        {bars.m_edtDuration, 0, 32767, "0"},  {bars.m_edtPrevCount, 0, 32767, "1"},
        {bars.m_edtNextCount, 0, 32767, "1"}, {bars.m_edtZoom, 1, 30, "0"},
        {bars.m_edtPenWidth, 1, 64, "0"},     {bars.m_edtEraser, 1, 64, "0"},
        {bars.m_edtSegmentFrom, 1, 255, "0"}, {bars.m_edtSegmentTo, 1, 255, "0"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.field->FieldID());
        EXPECT_EQ(c.field->Minimum(), c.nMin);
        EXPECT_EQ(c.field->Maximum(), c.nMax);
        EXPECT_EQ(c.field->Text(), c.text);
        EXPECT_EQ(c.field->Edit()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    }
    // The small bar font on six fields; the two overlay counts keep the default one.
    EXPECT_EQ(bars.m_edtDuration->Edit()->font().pixelSize(), 12);
    EXPECT_EQ(bars.m_stcEraser->font().pixelSize(), 12);
    EXPECT_NE(bars.m_edtPrevCount->Edit()->font().pixelSize(), 12);
}

// Whether the edit box shows its whole text: painted with the cursor after the last character
// (the box then scrolls a text that does not fit so that its end shows), the places before the
// first and after the last character both lie inside the box.
bool ShowsWholeText(QLineEdit* edit) {
    const int nEnd = static_cast<int>(edit->text().size());
    edit->setCursorPosition(nEnd);
    edit->repaint();
    const auto cursorX = [edit](int nPos) {
        edit->setCursorPosition(nPos);  // no paint in between: the scroll stays
        return edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    const int nFirst = cursorX(0);
    const int nLast = cursorX(nEnd);
    return nFirst >= 0 && nLast < edit->width() && edit->fontMetrics().height() <= edit->height();
}

TEST(ControlBarFields, EachShowsItsWidestValueWholeWithSeparatorsAtEveryFontSize) {
    struct Widest {
        UINT nID;
        int nValue;
        const char* text;  // in the English locale
    };
    const Widest widest[] = {
        {ID_FIELD_DURATION, 65535, "65,535"},  // a stored time, shown as it is
        {ID_FIELD_PREV_COUNT, 32767, "32,767"},
        {ID_FIELD_NEXT_COUNT, 32767, "32,767"},
        {ID_FIELD_ZOOM, 30, "30"},
        {ID_FIELD_PEN_WIDTH, 64, "64"},
        {ID_FIELD_ERASER, 64, "64"},
        {ID_FIELD_SEGMENT_FROM, 32767, "32,767"},
        {ID_FIELD_SEGMENT_TO, 32767, "32,767"},
    };
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    for (int nPixels : {0, 12, 18, 26}) {
        QMainWindow frame;
        CCommandActions actions;
        CControlBars bars{frame, actions};
        frame.resize(3000, 400);
        frame.show();
        for (const Widest& w : widest) {
            CNumericField* field = bars.FieldOf(w.nID);
            ASSERT_NE(field, nullptr);
            if (nPixels > 0) {
                QFont font = field->Edit()->font();
                font.setPixelSize(nPixels);
                field->Edit()->setFont(font);  // a font change after the bars are built
            }
            QApplication::processEvents();
            field->SetRange(field->Minimum(), std::max(field->Maximum(), w.nValue));
            field->ShowOutOfRange(w.nValue);
            EXPECT_EQ(field->Text(), w.text);
            EXPECT_TRUE(ShowsWholeText(field->Edit())) << w.nID << " at " << nPixels << "px";
            // The spin buttons stay beside the box, inside the field.
            EXPECT_LE(field->Edit()->geometry().right(), field->Spin()->geometry().left());
            EXPECT_LE(field->Spin()->geometry().right(), field->width());
        }
    }
    QLocale::setDefault(saved);
}

// The duration field holds hundredths of a second as they are stored: it names its unit after
// the spin buttons, in the field's font also after a font change, inside the field's width. No
// other field has one.
TEST(ControlBarFields, TheDurationFieldNamesItsUnit) {
    QMainWindow frame;
    CCommandActions actions;
    CControlBars bars{frame, actions};
    frame.resize(3000, 400);
    frame.show();
    CNumericField* duration = bars.m_edtDuration;
    QLabel* unit = duration->UnitLabel();
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QString::fromUtf8("\u00d7 10 ms"));
    for (int nPixels : {12, 26}) {
        QFont font = duration->Edit()->font();
        font.setPixelSize(nPixels);
        duration->Edit()->setFont(font);
        QApplication::processEvents();
        EXPECT_TRUE(unit->isVisible());
        EXPECT_EQ(unit->font().pixelSize(), nPixels);
        EXPECT_GT(unit->geometry().left(), duration->Spin()->geometry().right());
        EXPECT_LE(unit->geometry().right(), duration->width() - 1);
        EXPECT_GE(unit->contentsRect().width(), unit->fontMetrics().horizontalAdvance(unit->text()));
    }
    for (UINT nID : {ID_FIELD_PREV_COUNT, ID_FIELD_NEXT_COUNT, ID_FIELD_ZOOM, ID_FIELD_PEN_WIDTH,
                     ID_FIELD_ERASER, ID_FIELD_SEGMENT_FROM, ID_FIELD_SEGMENT_TO})
        EXPECT_EQ(bars.FieldOf(nID)->UnitLabel(), nullptr) << nID;
}

TEST(ToneStrip, FramesEachToneInBlackAroundItsDither) {
    const QImage strip = BuildToneStrip();
    ASSERT_EQ(strip.size(), QSize(272, 15));
    auto white = [&](int x, int y) { return qGray(strip.pixel(x, y)) > 128; };
    for (int i = 0; i < 17; ++i) {
        SCOPED_TRACE(i);
        int whites = 0;
        for (int y = 0; y < 15; ++y)
            for (int x = 16 * i; x < 16 * (i + 1); ++x) {
                const bool edge = x == 16 * i || x == 16 * i + 15 || y == 0 || y == 14;
                if (edge)
                    EXPECT_FALSE(white(x, y));
                else
                    whites += white(x, y);
            }
        if (i == 0)
            EXPECT_EQ(whites, 0);  // tone 0 is solid black
        else
            EXPECT_GT(whites, 0);
    }
}

}  // namespace

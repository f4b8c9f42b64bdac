// The three settings dialogs on the offscreen platform: layout, focus, and the check on OK.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <functional>
#include <memory>

#include "dialogs/CAnimPropertyDlg.h"
#include "dialogs/CNewOptionDlg.h"
#include "dialogs/CViewOptionDlg.h"
#include "dialogs/DialogScript.h"

namespace {

// Drives the settings dialogs through scripts of small steps: type into a field, click a button,
// press a key, check the focus. The helpers up to ExpectRefocused mostly build such steps, which
// run later, in order, while DoModal is running. A test sets the dialog's members first, runs it,
// then compares the result code, the messages shown and the members. A refused OK leaves the
// dialog open, so a script can correct the field and try again. The last tests read layout and tab
// order from dialogs that are never run.
QLineEdit* Field(QDialog& dlg, int nID) {
    return qobject_cast<QLineEdit*>(FindControl(&dlg, nID));
}
QPushButton* Button(QDialog& dlg, int nID) {
    return qobject_cast<QPushButton*>(FindControl(&dlg, nID));
}

// The step keeps the pointer, not a copy of the text, so the text must live until the step runs;
// string literals do. It replaces the field's whole content.
DialogScript::Step Type(int nID, const char* text) {
    return [=](QDialog& dlg) { Field(dlg, nID)->setText(QString::fromLatin1(text)); };
}
DialogScript::Step Click(int nID) {
    return [=](QDialog& dlg) { Button(dlg, nID)->click(); };
}
// The events carry no text, which is enough for Return and Escape but would insert nothing into a
// field.
void PressKey(QWidget* pTarget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(pTarget, &press);
    QApplication::sendEvent(pTarget, &release);
}
DialogScript::Step Key(Qt::Key key) {
    // The focus is looked up when the step runs, since an earlier step may have moved it. A line
    // edit passes Return on to its dialog, where it triggers the default button.
    return [=](QDialog& dlg) { PressKey(dlg.focusWidget() ? dlg.focusWidget() : &dlg, key); };
}
// The next control that Tab reaches (labels and group boxes take no focus).
QWidget* NextTabStop(QWidget* pControl) {
    QWidget* p = pControl->nextInFocusChain();
    // The focus chain is a ring, so the search stops at pControl itself when no other control
    // takes Tab.
    while (p != pControl && !(p->focusPolicy() & Qt::TabFocus))
        p = p->nextInFocusChain();
    return p;
}

// After a failed check the field has the focus with all its text selected.
DialogScript::Step ExpectRefocused(int nID) {
    return [=](QDialog& dlg) {
        QLineEdit* pField = Field(dlg, nID);
        EXPECT_EQ(dlg.focusWidget(), pField);
        EXPECT_EQ(pField->selectedText(), pField->text());
    };
}

TEST(NewOptionDlg, PresetsAndOkGive160By120) {
    CNewOptionDlg dlg;
    dlg.m_nWidth = 160;
    dlg.m_nHeight = 120;
    DialogScript script({[](QDialog& d) {
                             EXPECT_EQ(Field(d, 1000)->text(), "160");
                             EXPECT_EQ(Field(d, 1001)->text(), "120");
                             EXPECT_EQ(d.focusWidget(), Field(d, 1000));
                             EXPECT_EQ(Field(d, 1000)->selectedText(), "160");
                         },
                         Key(Qt::Key_Return)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_TRUE(script.Finished());
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(dlg.m_nWidth, 160);
    EXPECT_EQ(dlg.m_nHeight, 120);
}

// 7 is one below the lower limit and 1024 is the upper limit itself. The first OK must leave the
// dialog open for the later steps to run.
TEST(NewOptionDlg, WidthSevenIsRefusedAnd1024Accepted) {
    CNewOptionDlg dlg;
    dlg.m_nWidth = 160;
    dlg.m_nHeight = 120;
    DialogScript script(
        {Type(1000, "7"), Click(IDOK), ExpectRefocused(1000), Type(1000, "1024"), Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0], "Enter an integer between 8 and 1024.");
    EXPECT_EQ(dlg.m_nWidth, 1024);
    EXPECT_EQ(dlg.m_nHeight, 120);
}

TEST(NewOptionDlg, HeightIsCheckedBeforeWidth) {
    CNewOptionDlg dlg;
    dlg.m_nWidth = 160;
    dlg.m_nHeight = 120;
    // Both fields are wrong at the first OK, and the height's range message comes first. Once the
    // height is 100, the second OK reaches the width, where "abc" is no number at all and gets the
    // other message.
    DialogScript script({Type(1000, "abc"), Type(1001, "2000"), Click(IDOK), ExpectRefocused(1001),
                         Type(1001, "100"), Click(IDOK), ExpectRefocused(1000), Click(IDCANCEL)});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[0], "Enter an integer between 8 and 1024.");
    EXPECT_EQ(script.Messages()[1], "Enter an integer.");
    // A check that failed half-way took nothing.
    EXPECT_EQ(dlg.m_nWidth, 160);
    // The height of 100 had passed its check at the second OK, yet 120 stays, because the width
    // failed after it.
    EXPECT_EQ(dlg.m_nHeight, 120);
}

TEST(ViewOptionDlg, ShowsAFactorAbove10ButAcceptsOnly1To10) {
    CViewOptionDlg dlg;
    dlg.m_nZoomFactor = 25;
    // The range is not applied on opening: 25 is shown as it is and refused only on Return. 11,
    // one above the limit, is refused too, while " 4 " passes with its spaces and gives 4.
    DialogScript script({[](QDialog& d) { EXPECT_EQ(Field(d, 1002)->text(), "25"); },
                         Key(Qt::Key_Return), ExpectRefocused(1002), Type(1002, "11"), Click(IDOK),
                         Type(1002, " 4 "), Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[0], "Enter an integer between 1 and 10.");
    EXPECT_EQ(script.Messages()[1], "Enter an integer between 1 and 10.");
    EXPECT_EQ(dlg.m_nZoomFactor, 4);
}

// Each dialog opens with the focus in its field and the text selected, so that the digits a user
// types at once replace the value and Enter takes them.
TEST(SettingsDialogs, TypedDigitsReplaceTheFieldAtOnce) {
    struct Case {
        const char* name;
        // Returns the base type so that one loop can run different dialogs.
        std::function<std::unique_ptr<CSettingsDlg>()> make;
        int nField;
        const char* shown;
        // Casts back to the concrete dialog, so it may only be given what the same case's make
        // returned.
        std::function<int(CSettingsDlg&)> value;
    };
    const Case cases[] = {
        {"Zoom",
         [] {
             auto p = std::make_unique<CViewOptionDlg>();
             p->m_nZoomFactor = 2;
             return p;
         },
         1002, "2", [](CSettingsDlg& d) { return static_cast<CViewOptionDlg&>(d).m_nZoomFactor; }},
        {"Animation properties",
         [] {
             auto p = std::make_unique<CAnimPropertyDlg>();
             p->m_nDefaultTime = 10;
             return p;
         },
         1003, "10",
         [](CSettingsDlg& d) { return static_cast<CAnimPropertyDlg&>(d).m_nDefaultTime; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<CSettingsDlg> dlg = c.make();
        DialogScript script({[&c](QDialog& d) {
                                 EXPECT_EQ(d.focusWidget(), Field(d, c.nField));
                                 EXPECT_EQ(Field(d, c.nField)->selectedText(), c.shown);
                             },
                             [](QDialog& d) {
                                 // Unlike PressKey, this event carries the text "7", which is what
                                 // a line edit inserts. 7 is in range for both dialogs; joined to
                                 // the old value instead of replacing it, it would give something
                                 // like 27 and fail the test.
                                 QKeyEvent press(QEvent::KeyPress, Qt::Key_7, Qt::NoModifier,
                                                 QStringLiteral("7"));
                                 QApplication::sendEvent(d.focusWidget(), &press);
                             },
                             Key(Qt::Key_Return)});
        EXPECT_EQ(dlg->DoModal(), IDOK);
        EXPECT_TRUE(script.Finished());
        EXPECT_TRUE(script.Messages().empty());
        EXPECT_EQ(c.value(*dlg), 7);
    }
}

TEST(ViewOptionDlg, EscapeAndCloseBoxCancelWithoutChecking) {
    for (const bool bCloseBox : {false, true}) {
        CViewOptionDlg dlg;
        dlg.m_nZoomFactor = 25;
        // OK would refuse "junk" with a message, so the empty message list below shows that
        // cancelling skips the check.
        DialogScript script({Type(1002, "junk"), [bCloseBox](QDialog& d) {
                                 if (bCloseBox) {
                                     d.close();
                                 } else {
                                     PressKey(d.focusWidget() ? d.focusWidget() : &d,
                                              Qt::Key_Escape);
                                 }
                             }});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_TRUE(script.Messages().empty());
        // Even a value outside 1 to 10 is left as it was set.
        EXPECT_EQ(dlg.m_nZoomFactor, 25);
    }
}

TEST(AnimPropertyDlg, ChecksTheTimeRangeAndText) {
    CAnimPropertyDlg dlg;
    EXPECT_EQ(dlg.m_nDefaultTime, 10);
    // Four tries: 0 is below the range, "12abc" has letters after its digits, an empty field
    // counts as no integer rather than as 0, and 65535 is the upper limit and is taken.
    DialogScript script({Type(1003, "0"), Click(IDOK), Type(1003, "12abc"), Click(IDOK),
                         Type(1003, ""), Click(IDOK), Type(1003, "65535"), Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    ASSERT_EQ(script.Messages().size(), 3u);
    EXPECT_EQ(script.Messages()[0], "Enter an integer between 1 and 65535.");
    EXPECT_EQ(script.Messages()[1], "Enter an integer.");
    EXPECT_EQ(script.Messages()[2], "Enter an integer.");
    EXPECT_EQ(dlg.m_nDefaultTime, 65535);
}

// The default time is in hundredths of a second as stored: its unit stands under the field,
// flush with its right edge, clear of the buttons and inside the dialog.
TEST(AnimPropertyDlg, NamesTheUnitOfItsTimeUnderTheField) {
    CAnimPropertyDlg dlg;
    auto* unit = qobject_cast<QLabel*>(FindControl(&dlg, CAnimPropertyDlg::IDC_TIME_UNIT));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->text(), QString::fromUtf8("\u00d7 10 ms"));
    const QRect field = Field(dlg, 1003)->geometry();
    const QRect rc = unit->geometry();
    EXPECT_GT(rc.top(), field.bottom());
    // One pixel of difference is allowed for the rounding of dialog units to pixels.
    EXPECT_LE(std::abs(rc.right() - field.right()), 1);
    // The label must be at least as large as its text in its own font, or the unit would be cut
    // off.
    EXPECT_GE(rc.width(), unit->fontMetrics().horizontalAdvance(unit->text()));
    EXPECT_GE(rc.height(), unit->fontMetrics().height());
    EXPECT_TRUE(QRect(QPoint(0, 0), dlg.size()).contains(rc));
    for (int nID : {IDOK, IDCANCEL})
        EXPECT_FALSE(rc.intersects(Button(dlg, nID)->geometry())) << nID;
}

TEST(SettingsDialogs, CaptionsTabOrderAndLayoutInDialogUnits) {
    CNewOptionDlg dlgNew;
    CViewOptionDlg dlgZoom;
    CAnimPropertyDlg dlgProps;
    EXPECT_EQ(dlgNew.windowTitle(), "New");
    EXPECT_EQ(dlgZoom.windowTitle(), "Zoom");
    EXPECT_EQ(dlgProps.windowTitle(), "Animation properties");

    // The expected sizes are computed from the font in use, so they hold whatever font the
    // platform supplies. The same units serve for all three dialogs, which therefore must share
    // one font.
    const DialogBaseUnits units = GetDialogBaseUnits(dlgNew.font());
    EXPECT_EQ(dlgNew.size(), MapDialogRect(units, 0, 0, 155, 71).size());
    EXPECT_EQ(Field(dlgNew, 1001)->geometry(), MapDialogRect(units, 55, 38, 27, 12));
    EXPECT_EQ(Button(dlgZoom, IDCANCEL)->geometry(), MapDialogRect(units, 109, 24, 50, 14));
    EXPECT_EQ(Field(dlgProps, 1003)->geometry(), MapDialogRect(units, 103, 16, 40, 14));
    EXPECT_TRUE(Button(dlgProps, IDOK)->isDefault());

    // In "New" the order is width, height, OK, Cancel. In "Zoom" the buttons come before the
    // field, although the field has the focus on opening.
    EXPECT_EQ(NextTabStop(Field(dlgNew, 1000)), Field(dlgNew, 1001));
    EXPECT_EQ(NextTabStop(Field(dlgNew, 1001)), Button(dlgNew, IDOK));
    EXPECT_EQ(NextTabStop(Button(dlgNew, IDOK)), Button(dlgNew, IDCANCEL));
    EXPECT_EQ(NextTabStop(Button(dlgZoom, IDOK)), Button(dlgZoom, IDCANCEL));
    EXPECT_EQ(NextTabStop(Button(dlgZoom, IDCANCEL)), Field(dlgZoom, 1002));
}

TEST(DialogUnits, ConvertByTheFontWithRounding) {
    // A horizontal unit is a quarter of 7 pixels, a vertical one an eighth of 15. Edges are
    // rounded, then subtracted: the top is 7 × 15 / 8 = 13.125 → 13, the bottom 21 × 15 / 8 =
    // 39.375 → 39, so the height is 26.
    const DialogBaseUnits units{7, 15};
    // x: 98 × 7 / 4 = 171.5 → 172; width: (98 + 50) × 7 / 4 = 259 → 259 − 172 = 87.
    EXPECT_EQ(MapDialogRect(units, 98, 7, 50, 14), QRect(172, 13, 87, 26));
    // 4 by 8 units make exactly one base unit, 7 × 15 pixels, with nothing to round.
    EXPECT_EQ(MapDialogRect(units, 0, 0, 4, 8), QRect(0, 0, 7, 15));
}

}  // namespace

// The option dialogs of the exports on the offscreen platform: the sprite sheet's, the C
// array's, and "Export options".
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QTest>
#include <functional>

#include "dialogs/CCArrayOptionDlg.h"
#include "dialogs/CExportOptionDlg.h"
#include "dialogs/CSheetOptionDlg.h"
#include "dialogs/DialogScript.h"

namespace {

// The cast gives null when the control is of another class than T, and the steps below use the
// result without a check, so id and class have to match the dialog's own.
template <typename T>
T* Control(QDialog& dlg, int nID) {
    return qobject_cast<T*>(FindControl(&dlg, nID));
}

// The id is captured by value because the step runs later, inside DoModal, when this call has long
// returned. Casting to QAbstractButton lets the one helper press OK and Cancel as well as radio
// buttons and check boxes.
DialogScript::Step Click(int nID) {
    return [=](QDialog& dlg) { Control<QAbstractButton>(dlg, nID)->click(); };
}

TEST(SheetOptionDlg, ColumnsRunFromOneToTheFrameCount) {
    CSheetOptionDlg dlg;
    dlg.m_nColumns = 3;
    dlg.m_nMaxColumns = 5;
    const int nField = CSheetOptionDlg::IDC_COLUMNS;
    // The script has to exist before DoModal, which blocks until the dialog closes. A message box
    // uses up no step: the script records and closes it, and the next step finds the same dialog
    // still open. So 6 is refused, then 0, and 5, the largest value allowed, closes it.
    DialogScript script({[&](QDialog& d) {
                             EXPECT_EQ(d.windowTitle(), "Sprite sheet");
                             EXPECT_EQ(Control<QLineEdit>(d, nField)->text(), "3");
                             Control<QLineEdit>(d, nField)->setText("6");
                         },
                         Click(IDOK),
                         [&](QDialog& d) { Control<QLineEdit>(d, nField)->setText("0"); },
                         Click(IDOK),
                         [&](QDialog& d) { Control<QLineEdit>(d, nField)->setText("5"); },
                         Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Two of the three OKs were refused, one past each end of the range.
    ASSERT_EQ(script.Messages().size(), 2u);
    EXPECT_EQ(script.Messages()[0], "Enter an integer between 1 and 5.");
    EXPECT_EQ(script.Messages()[1], "Enter an integer between 1 and 5.");
    EXPECT_EQ(dlg.m_nColumns, 5);
}

TEST(SheetOptionDlg, PaddingRunsFromNoneTo1024AndIsTakenWithTheColumns) {
    CSheetOptionDlg dlg;
    dlg.m_nColumns = 2;
    dlg.m_nMaxColumns = 4;
    dlg.m_nPadding = 3;
    const int nColumns = CSheetOptionDlg::IDC_COLUMNS;
    const int nPadding = CSheetOptionDlg::IDC_PADDING;
    // Only the pointer is captured, not the text, and it is read when the step runs. String
    // literals live long enough for that; the buffer of a temporary string would not.
    const auto set = [](int nID, const char* psz) {
        return [=](QDialog& d) { Control<QLineEdit>(d, nID)->setText(QString::fromUtf8(psz)); };
    };
    {
        // Good columns with a bad padding take neither, and Cancel leaves both.
        DialogScript refused({[&](QDialog& d) {
                                  // The column count 4 is valid from here on, so both refusals
                                  // come from the padding: 1025 and -1 lie just outside its range.
                                  EXPECT_EQ(Control<QLineEdit>(d, nPadding)->text(), "3");
                              },
                              set(nColumns, "4"), set(nPadding, "1025"), Click(IDOK),
                              set(nPadding, "-1"), Click(IDOK), Click(IDCANCEL)});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(refused.Messages().size(), 2u);
        for (const QString& strMessage : refused.Messages())
            EXPECT_EQ(strMessage, "Enter an integer between 0 and 1024.");
        // Had the columns been stored before the padding was checked, this would be 4.
        EXPECT_EQ(dlg.m_nColumns, 2);
        EXPECT_EQ(dlg.m_nPadding, 3);
    }
    // The refused script ended with its block, so two scripts do not poll the same dialog. This
    // run starts again from 2 and 3, and takes both fields at their upper limits.
    DialogScript taken({set(nColumns, "4"), set(nPadding, "1024"), Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nColumns, 4);
    EXPECT_EQ(dlg.m_nPadding, 1024);
}

TEST(CArrayOptionDlg, ShowsTheOptionsAndTakesTheChoiceOnOkOnly) {
    CCArrayOptionDlg dlg;
    // Only the layout and the set bits are given; the compression keeps its default, which the
    // dialog shows as entry 0. White set bits appear as a checked Invert box.
    dlg.m_options = {CArrayLayout::Pages, CArraySetBits::White};
    {
        DialogScript shown({[](QDialog& d) {
                            EXPECT_EQ(d.windowTitle(), "C array");
                            EXPECT_FALSE(Control<QRadioButton>(d, CCArrayOptionDlg::IDC_ROWS)
                                             ->isChecked());
                            EXPECT_TRUE(Control<QRadioButton>(d, CCArrayOptionDlg::IDC_PAGES)
                                            ->isChecked());
                            EXPECT_TRUE(Control<QCheckBox>(d, CCArrayOptionDlg::IDC_INVERT)
                                            ->isChecked());
                            EXPECT_EQ(Control<QComboBox>(d, CCArrayOptionDlg::IDC_COMPRESSION)
                                          ->currentIndex(),
                                      0);
                            // Moves the compression off its default before Cancel, so that a
                            // choice leaking through would show in the check after this block.
                            Control<QComboBox>(d, CCArrayOptionDlg::IDC_COMPRESSION)
                                ->setCurrentIndex(2);
                        },
                        Click(CCArrayOptionDlg::IDC_ROWS), Click(CCArrayOptionDlg::IDC_INVERT),
                        Click(IDCANCEL)});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_options.layout, CArrayLayout::Pages);
    }
    EXPECT_EQ(dlg.m_options.compression, CArrayCompression::None);
    // The clicks toggle, so the result depends on where the dialog starts. After the Cancel,
    // Invert is checked again and one click clears it, giving Black; had the cancelled click been
    // kept, this one would set it again and give White.
    DialogScript chosen({Click(CCArrayOptionDlg::IDC_ROWS), Click(CCArrayOptionDlg::IDC_INVERT),
                         [](QDialog& d) {
                             // Entry 1 comes back as Runs.
                             Control<QComboBox>(d, CCArrayOptionDlg::IDC_COMPRESSION)
                                 ->setCurrentIndex(1);
                         },
                         Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_options.layout, CArrayLayout::Rows);
    EXPECT_EQ(dlg.m_options.setBits, CArraySetBits::Black);
    EXPECT_EQ(dlg.m_options.compression, CArrayCompression::Runs);
}

// Each question only where it applies; the older files stay unless the box is checked, with
// the mouse or the space bar.
TEST(ExportOptionDlg, AsksOnlyWhatAppliesAndRemovesOlderFilesOnlyWhenChecked) {
    // The box is looked up in the dialog passed in, since each case builds a new one. Both boxes
    // exist in every case: a question that does not apply is hidden, not left out, so asking for
    // its visibility is valid.
    const auto older = [](QDialog& d) {
        return Control<QCheckBox>(d, CExportOptionDlg::IDC_REMOVE_OLDER);
    };
    const auto backdrop = [](QDialog& d) {
        return Control<QCheckBox>(d, CExportOptionDlg::IDC_LEAVE_OUT_BACKDROP);
    };
    // Each row gives what is asked, what the user does and the answers expected after OK. The last
    // row clicks only the older files' box, to show that one answer does not change the other: the
    // files go, the backdrop stays included.
    const struct {
        const char* name;
        bool bAskBackdrop;
        bool bOlder;
        std::function<void(QDialog&)> act;  // before OK
        bool bRemoveOlder;
        BackdropUse backdrop;
    } cases[] = {
        {"older files, left", false, true, [](QDialog&) {}, false, BackdropUse::Include},
        {"older files, clicked", false, true,
         [&](QDialog& d) { QTest::mouseClick(older(d), Qt::LeftButton); }, true,
         BackdropUse::Include},
        {"older files, space", false, true,
         [&](QDialog& d) {
             older(d)->setFocus();
             QTest::keyClick(older(d), Qt::Key_Space);
         },
         true, BackdropUse::Include},
        {"backdrop only", true, false,
         [&](QDialog& d) { QTest::mouseClick(backdrop(d), Qt::LeftButton); }, false,
         BackdropUse::LeaveOut},
        {"both", true, true,
         [&](QDialog& d) { QTest::mouseClick(older(d), Qt::LeftButton); }, true,
         BackdropUse::Include},
    };
    for (const auto& c : cases) {
        // The steps run inside DoModal on this same thread, so a failure in one of them also
        // carries the name of the case.
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so that no answer carries over from the one before.
        CExportOptionDlg dlg;
        dlg.m_choice.bAskBackdrop = c.bAskBackdrop;
        // The text itself turns the question on: where it is not set, the box is expected to be
        // hidden.
        if (c.bOlder)
            dlg.m_choice.strOlderFiles = "2 older files a0003.png \u2026 a0004.png remain";
        DialogScript script({[&](QDialog& d) {
                                 EXPECT_EQ(d.windowTitle(), "Export options");
                                 // The visibility and geometry checks and the mouse clicks need a
                                 // window that is really up. A failed ASSERT leaves this step
                                 // only; the OK step still follows and ends DoModal.
                                 ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
                                 EXPECT_EQ(backdrop(d)->isVisible(), c.bAskBackdrop);
                                 EXPECT_EQ(older(d)->isVisible(), c.bOlder);
                                 // Checked before the case acts, because removing files must be
                                 // something the user chooses.
                                 EXPECT_FALSE(older(d)->isChecked());
                                 if (c.bOlder) {
                                     // The dialog adds the full stop: the text given above ends in
                                     // "remain", the label in "remain.".
                                     const QString strText = QString::fromUtf8(
                                         "2 older files a0003.png \u2026 a0004.png remain.");
                                     bool bShown = false;
                                     // The label is found by its text, and a hidden one with the
                                     // right text does not count.
                                     for (QLabel* pLabel : d.findChildren<QLabel*>())
                                         bShown = bShown || (pLabel->isVisible() &&
                                                             pLabel->text() == strText);
                                     EXPECT_TRUE(bShown);
                                     // Below the backdrop's question, inside the dialog.
                                     EXPECT_LE(older(d)->geometry().bottom(), d.height());
                                     if (c.bAskBackdrop) {
                                         EXPECT_GT(older(d)->y(), backdrop(d)->y());
                                     }
                                 }
                                 // Comes last, since it changes the state checked above.
                                 c.act(d);
                             },
                             Click(IDOK)});
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_choice.bRemoveOlder, c.bRemoveOlder);
        EXPECT_EQ(dlg.m_choice.backdrop, c.backdrop);
    }
    // Cancel keeps the choice as it was.
    CExportOptionDlg dlg;
    dlg.m_choice.strOlderFiles = "1 older file a0001.png remains";
    // The same click that gives true with OK in the second case, so only Cancel can account for
    // the false below.
    DialogScript script({[&](QDialog& d) { QTest::mouseClick(older(d), Qt::LeftButton); },
                         Click(IDCANCEL)});
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(dlg.m_choice.bRemoveOlder);
}

}  // namespace

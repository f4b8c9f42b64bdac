// The option dialogs of the sprite sheet and C array exports on the offscreen platform.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "dialogs/CCArrayOptionDlg.h"
#include "dialogs/CSheetOptionDlg.h"
#include "dialogs/DialogScript.h"

namespace {

template <typename T>
T* Control(QDialog& dlg, int nID) {
    return qobject_cast<T*>(FindControl(&dlg, nID));
}

DialogScript::Step Click(int nID) {
    return [=](QDialog& dlg) { Control<QAbstractButton>(dlg, nID)->click(); };
}

TEST(SheetOptionDlg, ColumnsRunFromOneToTheFrameCount) {
    CSheetOptionDlg dlg;
    dlg.m_nColumns = 3;
    dlg.m_nMaxColumns = 5;
    const int nField = CSheetOptionDlg::IDC_COLUMNS;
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
    const auto set = [](int nID, const char* psz) {
        return [=](QDialog& d) { Control<QLineEdit>(d, nID)->setText(QString::fromUtf8(psz)); };
    };
    {
        // Good columns with a bad padding take neither, and Cancel leaves both.
        DialogScript refused({[&](QDialog& d) {
                                  EXPECT_EQ(Control<QLineEdit>(d, nPadding)->text(), "3");
                              },
                              set(nColumns, "4"), set(nPadding, "1025"), Click(IDOK),
                              set(nPadding, "-1"), Click(IDOK), Click(IDCANCEL)});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        ASSERT_EQ(refused.Messages().size(), 2u);
        for (const QString& strMessage : refused.Messages())
            EXPECT_EQ(strMessage, "Enter an integer between 0 and 1024.");
        EXPECT_EQ(dlg.m_nColumns, 2);
        EXPECT_EQ(dlg.m_nPadding, 3);
    }
    DialogScript taken({set(nColumns, "4"), set(nPadding, "1024"), Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nColumns, 4);
    EXPECT_EQ(dlg.m_nPadding, 1024);
}

TEST(CArrayOptionDlg, ShowsTheOptionsAndTakesTheChoiceOnOkOnly) {
    CCArrayOptionDlg dlg;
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
                            Control<QComboBox>(d, CCArrayOptionDlg::IDC_COMPRESSION)
                                ->setCurrentIndex(2);
                        },
                        Click(CCArrayOptionDlg::IDC_ROWS), Click(CCArrayOptionDlg::IDC_INVERT),
                        Click(IDCANCEL)});
        EXPECT_EQ(dlg.DoModal(), IDCANCEL);
        EXPECT_EQ(dlg.m_options.layout, CArrayLayout::Pages);
    }
    EXPECT_EQ(dlg.m_options.compression, CArrayCompression::None);
    DialogScript chosen({Click(CCArrayOptionDlg::IDC_ROWS), Click(CCArrayOptionDlg::IDC_INVERT),
                         [](QDialog& d) {
                             Control<QComboBox>(d, CCArrayOptionDlg::IDC_COMPRESSION)
                                 ->setCurrentIndex(1);
                         },
                         Click(IDOK)});
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_options.layout, CArrayLayout::Rows);
    EXPECT_EQ(dlg.m_options.setBits, CArraySetBits::Black);
    EXPECT_EQ(dlg.m_options.compression, CArrayCompression::Runs);
}

}  // namespace

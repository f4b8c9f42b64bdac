// The About box shows the help text read-only from its first line; the links leave it open.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/AboutDlg.h"
#include "app/AboutSettings.h"

namespace {

TEST(AboutDlg, ShowsTheHelpTextReadOnlyFromItsFirstLine) {
    CAboutDlg dlg;
    // The scroll bar gets its range at layout, so its position means something only once the box
    // is shown.
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), "About Kalvetto");
    EXPECT_TRUE(dlg.m_richText->isReadOnly());
    const QString text = dlg.m_richText->toPlainText();
    EXPECT_TRUE(text.startsWith("Shortcuts keys:\n\n\nCtrl+N\t\t: New animation."));
    EXPECT_TRUE(text.endsWith("F12\t\t: Vertical Mirror."));
    EXPECT_FALSE(text.contains('\r'));
    EXPECT_EQ(dlg.m_richText->verticalScrollBar()->value(), 0);
    EXPECT_EQ(dlg.m_richText->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(dlg.OkButton()->isDefault());
}

TEST(AboutDlg, LinkButtonsCarryTheirAddressesAndKeepTheBoxOpen) {
    CAboutDlg dlg;
    dlg.show();
    for (int i = 0; i < 4; ++i) {
        // Buttons and rows share one order, so index i must name the same link in both.
        EXPECT_EQ(dlg.LinkButton(i)->text(), kAboutRows[i].address);
        EXPECT_TRUE(QString(kAboutRows[i].address).contains("kalvetto"));
    }
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(dlg.result(), 0);
}

TEST(AboutDlg, DecodesWindows1252) {
    // Byte 0x80 is the euro sign in Windows-1252 but a control code in Latin-1, while 0xE9 is the
    // same letter in both; decoding as Latin-1 would therefore fail on the first of the two.
    EXPECT_EQ(DecodeWindows1252("a\x80\xe9"), QString::fromUtf8("a\u20ac\u00e9"));
}

}  // namespace

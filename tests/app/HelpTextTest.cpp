// The shortcut help text is shipped byte for byte: Windows-1252, CRLF lines, no final break.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>

namespace {

QByteArray HelpBytes() {
    QFile f(QStringLiteral(":/kalvetto/help.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

TEST(HelpText, IsTheExactResource) {
    const QByteArray b = HelpBytes();
    ASSERT_EQ(b.size(), 1388);
    EXPECT_TRUE(b.startsWith("Shortcuts keys:\r\n\r\n\r\nCtrl+N\t\t: New animation.\r\n\r\n"));
    EXPECT_TRUE(b.endsWith("F12\t\t: Vertical Mirror."));
    // Every line feed is part of a CRLF pair, and every carriage return is followed by one.
    for (qsizetype i = 0; i < b.size(); ++i) {
        if (b[i] == '\n') {
            EXPECT_TRUE(i > 0 && b[i - 1] == '\r') << "bare LF at " << i;
        }
        if (b[i] == '\r') {
            EXPECT_TRUE(i + 1 < b.size() && b[i + 1] == '\n') << "bare CR at " << i;
        }
    }
}

TEST(HelpText, KeepsItsIrregularLines) {
    const QByteArray b = HelpBytes();
    // Lines after the Ctrl+Y and F2 entries hold one space; one tab after three keys.
    EXPECT_TRUE(b.contains("Redo the last action.\r\n \r\nCtrl+X"));
    EXPECT_TRUE(b.contains("F2\t\t: Pen.\r\n \r\nF3"));
    EXPECT_TRUE(b.contains("Ctrl+Z\r\nor\r\nMiddle mouse button\t: Undo the last action."));
    EXPECT_TRUE(b.contains("Down arrow key\t: Mask."));
    EXPECT_TRUE(b.contains("Space Bar\t: Play/Preview"));
    EXPECT_TRUE(b.contains("Right arrow key,  advance frame and create new frame."));
    EXPECT_TRUE(b.contains("Left arrow key,   back one frame."));
    EXPECT_TRUE(b.contains("terminate the polyline. \r\n"));
    EXPECT_TRUE(b.contains("perfect rectangle. \r\n"));
}

}  // namespace

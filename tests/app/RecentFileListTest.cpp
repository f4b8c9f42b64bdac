// The recent-file list keeps four entries, most recent first, across runs.
#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/RecentFileList.h"

namespace {

// Checks the order and limit of CRecentFileList in memory, then a round trip through an INI file;
// a fifth path pushes out the oldest.
TEST(RecentFileList, NeverHoldsMoreThanFourAndMovesAReopenedFileUp) {
    CRecentFileList list;
    for (const char* p : {"/x/1.klv", "/x/2.klv", "/x/3.klv", "/x/4.klv", "/x/5.klv"})
        list.Add(p);
    EXPECT_EQ(list.Paths(), (QStringList{"/x/5.klv", "/x/4.klv", "/x/3.klv", "/x/2.klv"}));
    // A path already listed moves to the front instead of appearing twice, and the others keep
    // their order.
    list.Add("/x/3.klv");
    EXPECT_EQ(list.Paths(), (QStringList{"/x/3.klv", "/x/5.klv", "/x/4.klv", "/x/2.klv"}));
}

TEST(RecentFileList, PersistsInTheSettings) {
    QTemporaryDir dir;
    const QString file = dir.filePath("settings.ini");
    {
        // Leaving this block destroys the settings object, which writes the file before the second
        // one reads it.
        QSettings settings(file, QSettings::IniFormat);
        CRecentFileList list;
        list.Add("/y/a.klv");
        list.Add("/y/b.gif");
        list.WriteList(settings);
    }
    QSettings settings(file, QSettings::IniFormat);
    CRecentFileList again;
    again.ReadList(settings);
    EXPECT_EQ(again.Paths(), (QStringList{"/y/b.gif", "/y/a.klv"}));
}

}  // namespace

// Each kind of file dialog starts in the folder last chosen for that kind, kept in the settings.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include "app/FileFolders.h"

namespace {

class FileFoldersTest : public ::testing::Test {
  protected:
    FileFoldersTest()
        : settings(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat) {
        SetFileFolderSettings(&settings);
        for (const char* name : {"a", "b", "c"})
            QDir(dir.path()).mkdir(QString::fromLatin1(name));
    }
    ~FileFoldersTest() override { SetFileFolderSettings(nullptr); }

    QString Sub(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Runs a dialog of that kind; it reports the folder it started in and chooses strPick.
    QString Run(FileFolder folder, const QString& strPick, QString* pStart) {
        QFileDialog dlg;
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setDirectory(dir.path());
        dlg.setFileMode(QFileDialog::AnyFile);
        QTimer::singleShot(0, &dlg, [&] {
            *pStart = dlg.directory().absolutePath();
            if (strPick.isEmpty()) {
                dlg.reject();
            } else {
                dlg.selectFile(strPick);
                static_cast<QDialog&>(dlg).accept();  // as the Open button does
            }
        });
        return ExecFileDialog(dlg, folder);
    }

    QTemporaryDir dir;
    QSettings settings;
};

TEST_F(FileFoldersTest, EachKindStartsWhereItsLastFileWasChosen) {
    const QString base = QDir(dir.path()).absolutePath();
    QString start;
    // Nothing remembered yet: the dialog's own start.
    EXPECT_EQ(Run(FileFolder::Export, Sub("a") + "/walk.gif", &start), Sub("a") + "/walk.gif");
    EXPECT_EQ(start, base);
    EXPECT_EQ(Run(FileFolder::Import, Sub("b") + "/in.gif", &start), Sub("b") + "/in.gif");
    EXPECT_EQ(start, base);

    struct Case {
        FileFolder folder;
        QString expectStart;
    };
    const Case cases[] = {
        {FileFolder::Export, Sub("a")},
        {FileFolder::Import, Sub("b")},
        {FileFolder::Document, base},
        {FileFolder::InsertBitmap, base},
    };
    for (const Case& c : cases) {
        Run(c.folder, QString(), &start);  // a Cancel remembers nothing
        EXPECT_EQ(start, c.expectStart) << static_cast<int>(c.folder);
    }
    // The store keeps them for the next run.
    EXPECT_EQ(settings.value("Folders/Export").toString(), Sub("a"));
    EXPECT_EQ(settings.value("Folders/Import").toString(), Sub("b"));
    EXPECT_FALSE(settings.contains("Folders/Document"));
}

TEST_F(FileFoldersTest, AFolderRemovedSinceIsNotUsed) {
    RememberFolder(FileFolder::Document, Sub("c") + "/x.klv");
    EXPECT_EQ(RememberedFolder(FileFolder::Document), Sub("c"));
    ASSERT_TRUE(QDir(Sub("c")).removeRecursively());
    EXPECT_EQ(RememberedFolder(FileFolder::Document), QString());
    QString start;
    Run(FileFolder::Document, QString(), &start);
    EXPECT_EQ(start, QDir(dir.path()).absolutePath());
}

TEST(FileFoldersWithoutSettings, RememberNothing) {
    SetFileFolderSettings(nullptr);
    RememberFolder(FileFolder::Export, QStringLiteral("/tmp/x.gif"));
    EXPECT_EQ(RememberedFolder(FileFolder::Export), QString());
}

}  // namespace

// The shell's side of recovery: the interval setting, and a recovered animation that Save
// writes to its original path, while every save, New and open tells the autosave to forget.

#include "app/RecoveryShell.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#include "app/ShellFixture.h"
#include "document/OpenDocument.h"

namespace {

TEST(RecoveryShell, IntervalSecondsSettingAndItsBadValues) {
    const struct {
        const char* value;  // nullptr: not set
        std::int64_t nMs;
    } cases[] = {
        {nullptr, 60000}, {"60", 60000}, {"5", 5000}, {"0", 0},
        {"-1", 60000},    {"soon", 60000}, {"99999999", 60000},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "none");
        QSettings settings(dir.filePath("recovery.ini"), QSettings::IniFormat);
        settings.clear();
        if (c.value)
            settings.setValue("Recovery/IntervalSeconds", c.value);
        EXPECT_EQ(CRecoveryShell::ReadIntervalMs(settings), c.nMs);
    }
}

TEST(RecoveryShell, ARecoveredAnimationIsModifiedAndSavesToItsOriginalPath) {
    ShellFixture shell;
    shell.Start();
    int nSettled = 0;
    shell.Commands().SetDocumentSettledHandler([&] { ++nSettled; });

    CKalvettoDoc recovered;
    recovered.SetFrameSize(CSize(24, 9));
    recovered.AddFrame();
    recovered.AddFrame();
    const QString strOriginal = shell.Path("walk.klv");
    shell.Commands().TakeRecovered(recovered, strOriginal.toStdString(), DocumentFormat::Klv001);
    EXPECT_TRUE(shell.Doc().IsModified());
    EXPECT_EQ(shell.Doc().GetFrameCount(), 2);
    EXPECT_EQ(shell.Frame().windowTitle(), "walk.klv - Kalvetto 1.9.8 EN");
    EXPECT_EQ(nSettled, 0);  // the copy stays until the animation is saved

    EXPECT_TRUE(shell.Commands().OnFileSave());
    EXPECT_TRUE(shell.prompts.proposed.isEmpty());  // no Save As: the path is known
    EXPECT_EQ(nSettled, 1);
    CKalvettoDoc back;
    OpenDocumentFile(back, strOriginal.toStdString());
    EXPECT_EQ(back.GetFrameSize(), CSize(24, 9));

    // An untitled one, or one from a GIF, goes through Save As.
    CKalvettoDoc untitled;
    untitled.AddFrame();
    shell.Commands().TakeRecovered(untitled, "", DocumentFormat::None);
    shell.prompts.savePaths = {""};
    EXPECT_FALSE(shell.Commands().OnFileSave());
    EXPECT_EQ(shell.prompts.proposed, QStringList{"Untitled.klv"});
    EXPECT_TRUE(shell.Doc().IsModified());

    shell.prompts.saveAnswer = SaveAnswer::No;
    EXPECT_TRUE(shell.Commands().OnFileNew());
    EXPECT_EQ(nSettled, 2);
    shell.Commands().SetDocumentSettledHandler(nullptr);
}

}  // namespace

// The shell's side of recovery: the interval setting, and a recovered animation that Save
// writes to its original path, while every save, New and open tells the autosave to forget.

#include "app/RecoveryShell.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <set>
#include <vector>

#include <QPushButton>

#include "app/ShellFixture.h"
#include "dialogs/DialogScript.h"
#include "document/OpenDocument.h"
#include "document/recovery/RecoveryService.h"
#include "document/recovery/RecoveryStore.h"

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
    EXPECT_EQ(ShownTitle(shell.Frame()), "walk.klv* - Kalvetto 1.9.8 EN");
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

class FakeClock : public IRecoveryClock {
  public:
    explicit FakeClock(std::int64_t& nNow) : m_nNow(nNow) {}
    std::int64_t NowMs() const override { return m_nNow; }

  private:
    std::int64_t& m_nNow;
};

std::vector<QMessageBox*> NoticesShown(QWidget& parent) {
    std::vector<QMessageBox*> boxes;
    for (QMessageBox* pBox : parent.findChildren<QMessageBox*>())
        if (pBox->isVisible())
            boxes.push_back(pBox);
    return boxes;
}

// The recovery folder cannot be made (a file stands where it should be): the user is told once
// while the autosave keeps trying, and told again when a copy has been written.
TEST(RecoveryShell, AFailingAutosaveIsSaidOnceAndItsRecoveryToo) {
    ShellFixture shell;
    shell.Start();
    QFile blocker(shell.Path("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QSettings settings(shell.Path("settings.ini"), QSettings::IniFormat);
    std::int64_t nNow = 0;
    CRecoveryShell recovery(
        shell.Doc(), shell.Commands(), [] { return true; }, settings, &shell.Frame(),
        shell.Path("blocked") + QStringLiteral("/recovery"), std::make_unique<FakeClock>(nNow));
    shell.Doc().SetModifiedFlag(true);
    std::set<QMessageBox*> seen;
    int nShown = 0;
    QString strLast;
    const auto runFor = [&](std::int64_t nMs) {
        for (const std::int64_t nEnd = nNow + nMs; nNow < nEnd; nNow += 500) {
            recovery.OnTick();
            recovery.GetService().WaitIdle();
            for (QMessageBox* pBox : NoticesShown(shell.Frame())) {
                if (seen.insert(pBox).second) {
                    ++nShown;
                    strLast = pBox->text();
                }
            }
        }
    };
    runFor(30000);  // some five tries
    EXPECT_EQ(nShown, 1);
    EXPECT_TRUE(strLast.startsWith("Unsaved work cannot be kept safe: ")) << strLast.toStdString();
    EXPECT_EQ(recovery.GetService().GetWriteCount(), 0);

    ASSERT_TRUE(QFile::remove(shell.Path("blocked")));
    runFor(10000);
    EXPECT_EQ(nShown, 2);
    EXPECT_TRUE(strLast.startsWith("Unsaved work is kept safe again")) << strLast.toStdString();
    EXPECT_EQ(recovery.GetService().GetWriteCount(), 1);
    EXPECT_EQ(NoticesShown(shell.Frame()).size(), 1);  // the warning made way for it
    recovery.OnCleanQuit();
}

QPushButton* ButtonOf(QDialog& d, const QString& strText) {
    for (QPushButton* p : d.findChildren<QPushButton*>())
        if (p->text() == strText)
            return p;
    ADD_FAILURE() << "no button " << strText.toStdString();
    return nullptr;
}

// Discard in "Recover unsaved work" asks first, No being the default: No leaves the copy and
// the dialog open, Yes deletes the copy.
TEST(RecoveryShell, DiscardAsksBeforeItDeletesTheCopy) {
    ShellFixture shell;
    shell.Start();
    const QString strFolder = shell.Path("recovery");
    CKalvettoDoc left;
    left.AddFrame();
    // A store that ends lets go of its copy: it is what a crash leaves.
    std::string strCopy;
    {
        CRecoveryStore crashed(strFolder.toStdString(), 4242, 1000);
        crashed.WriteCopy(TakeRecoverySnapshot(left));
        strCopy = crashed.GetCopyPath();
    }
    QSettings settings(shell.Path("settings.ini"), QSettings::IniFormat);
    std::int64_t nNow = 0;
    CRecoveryShell recovery(
        shell.Doc(), shell.Commands(), [] { return true; }, settings, &shell.Frame(), strFolder,
        std::make_unique<FakeClock>(nNow));
    const auto clickDiscard = [](QDialog& d) { ButtonOf(d, "Discard")->click(); };
    QString strQuestion;
    const auto answer = [&strQuestion](QMessageBox::StandardButton button) {
        return [&strQuestion, button](QDialog& d) {
            auto& box = dynamic_cast<QMessageBox&>(d);
            strQuestion = box.windowTitle() + ": " + box.text();
            EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
            box.button(button)->click();
        };
    };
    {
        DialogScript script({clickDiscard, answer(QMessageBox::No),
                             [](QDialog& d) { ButtonOf(d, "Later")->click(); }});
        script.AnswerMessageBoxes();
        recovery.OfferRecovery(&shell.Frame());
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_EQ(strQuestion, "Discard: Delete this recovery copy? The unsaved work in it cannot be "
                           "recovered afterwards.");
    EXPECT_TRUE(QFile::exists(QString::fromStdString(strCopy)));
    {
        DialogScript script({clickDiscard, answer(QMessageBox::Yes)});
        script.AnswerMessageBoxes();
        recovery.OfferRecovery(&shell.Frame());  // no copy left: the dialog closes for good
        EXPECT_TRUE(script.Finished());
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(strCopy)));
    recovery.OnCleanQuit();
}

}  // namespace

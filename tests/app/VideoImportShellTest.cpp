// File > Import > "Video..." and the imports as new animation in the whole shell: clips made here
// by the ffmpeg program decoded under the real progress dialog, which a click or the Escape key
// cancels with nothing inserted; one Undo takes a whole import away; a new animation comes after
// the save prompt of File New.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProgressDialog>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "ShellFixture.h"
#include "app/QtViewDialogs.h"
#include "dialogs/DialogScript.h"
#include "dialogs/ProgressCancels.h"
#include "WatchedDialogs.h"
#include "document/ReferenceTools.h"
#include "document/import/PictureReader.h"
#include "view/ports/ImageImportPort.h"
#include "view/ports/VideoImportPort.h"

namespace {

const std::string kFfmpeg = reftools::FindOnPath("ffmpeg");

class FakeVideoImport : public IVideoImportPort {
  public:
    std::optional<CVideoImportChoice> choice;
    int nAsked = 0;
    std::optional<CVideoImportChoice> AskVideoImport(CSize, int, int) override {
        ++nAsked;
        return choice;
    }
};

// Pictures of 40 × 30, black on the left half, two in every file.
class FakeImageImport : public IImageImportPort, public IPictureReader {
  public:
    std::optional<CImageImportChoice> choice;
    std::optional<CImageImportChoice> AskImageImport(CSize, int) override { return choice; }
    IPictureReader& GetPictureReader() override { return *this; }
    void ReadPictures(const std::string&, std::uint64_t,
                      const std::function<bool(CGreyPicture&&)>& take) override {
        for (int i = 0; i < 2; ++i) {
            CGreyPicture picture(40, 30);
            for (int y = 0; y < 30; ++y)
                std::fill_n(picture.Row(y), 20, BYTE{0});
            if (!take(std::move(picture)))
                return;
        }
    }
};

class VideoImportShell : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        if (kFfmpeg.empty())
            return;
        s_pClips = new QTemporaryDir;
        // A black square moving 2 pixels a picture over white: 2 s at 10 pictures a second.
        Make("square.mkv",
             "color=c=white:s=64x48:r=10:d=2[bg];color=c=black:s=16x16:r=10:d=2[sq];"
             "[bg][sq]overlay=x='2*n':y=12",
             "ffv1");
        // Long enough that its decoding is still under way when the test cancels it.
        Make("long.mp4", "testsrc=s=640x360:r=25:d=60", "mpeg4 -q:v 8");
    }
    static void TearDownTestSuite() {
        delete s_pClips;
        s_pClips = nullptr;
    }
    static std::string Clip(const char* pszName) {
        return s_pClips->filePath(QString::fromLatin1(pszName)).toStdString();
    }

    void SetUp() override {
        REQUIRE_REFERENCE(!kFfmpeg.empty(), "ffmpeg");
        f.Start();
        f.View().SetVideoImportPort(&video);
        f.View().SetImageImportPort(&images);
        f.View().SetViewDialogsPort(&dialogs);
        f.parts->pViewDialogs->SetProgressDelay(10);
    }
    void Choose(const std::string& strPath, bool bNew = false, CSize size = CSize()) {
        video.choice = CVideoImportChoice{strPath, {}, bNew, bNew ? size : f.Doc().GetFrameSize()};
    }

    ShellFixture f;
    FakeVideoImport video;
    FakeImageImport images;
    WatchedDialogs dialogs{*f.parts->pViewDialogs};

  private:
    static void Make(const char* pszName, const char* pszSource, const char* pszCodec) {
        const std::string cmd = kFfmpeg + " -v error -y -f lavfi -i \"" + pszSource +
                                "\" -pix_fmt yuv420p -c:v " + pszCodec + " '" + Clip(pszName) + "'";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    }
    static QTemporaryDir* s_pClips;
};

QTemporaryDir* VideoImportShell::s_pClips = nullptr;

}  // namespace

TEST_F(VideoImportShell, CancelByClickOrByEscapeStopsTheDecodingAndInsertsNothing) {
    for (const ProgressCancel& c : RealProgressCancels()) {
        SCOPED_TRACE(c.name);
        Choose(Clip("long.mp4"));
        QString strCaption;
        DialogScript script({CancelProgressStep(c, strCaption)});
        f.View().OnCommand(ID_FILE_IMPORT_VIDEO);
        EXPECT_TRUE(script.Finished());
        EXPECT_EQ(strCaption, "Import video");
        EXPECT_TRUE(script.Messages().empty());
        EXPECT_GT(dialogs.nTotal, 1000);
        EXPECT_LT(dialogs.nDone, dialogs.nTotal);  // it stopped on the Cancel, not at the end
        EXPECT_EQ(f.Doc().GetFrameCount(), 1);
        EXPECT_FALSE(f.Doc().IsModified());
    }
}

TEST_F(VideoImportShell, TheWholeImportIsOneStepOfTheHistory) {
    Choose(Clip("square.mkv"));
    f.View().OnCommand(ID_FILE_IMPORT_VIDEO);
    ASSERT_EQ(f.Doc().GetFrameCount(), 21);
    EXPECT_EQ(f.Doc().GetFrameTime(0), 10);
    EXPECT_EQ(f.Doc().GetFrameSize(), CSize(160, 120));
    EXPECT_TRUE(f.Doc().IsModified());
    f.Idle();
    f.Commands().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.Doc().GetFrameCount(), 1);
    f.Commands().OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.Doc().GetFrameCount(), 21);
}

TEST_F(VideoImportShell, AsNewAnimationTheSavePromptComesFirstAndTheFramesReplaceTheAnimation) {
    f.Doc().SetModifiedFlag(true);
    Choose(Clip("square.mkv"), true, CSize(64, 48));
    f.prompts.saveAnswer = SaveAnswer::Cancel;
    f.View().OnCommand(ID_FILE_IMPORT_VIDEO);
    EXPECT_EQ(f.prompts.asked, QStringList{"Untitled"});
    EXPECT_EQ(dialogs.nTotal, 0);  // nothing decoded
    EXPECT_EQ(f.Doc().GetFrameCount(), 1);
    EXPECT_EQ(f.Doc().GetFrameSize(), CSize(160, 120));

    // An animation with nothing to save is not asked about.
    f.Doc().SetModifiedFlag(false);
    f.View().OnCommand(ID_FILE_IMPORT_VIDEO);
    EXPECT_EQ(f.prompts.asked, QStringList{"Untitled"});
    ASSERT_EQ(f.Doc().GetFrameCount(), 20);
    EXPECT_EQ(f.Doc().GetFrameSize(), CSize(64, 48));
    EXPECT_EQ(f.Doc().GetFrameTime(19), 10);
    EXPECT_TRUE(f.Doc().GetPathName().empty());
    EXPECT_TRUE(f.Doc().IsModified());
    EXPECT_TRUE(f.Frame().windowTitle().startsWith("Untitled"));
    // A history of its own: nothing to undo back into the animation it replaced.
    f.Idle();
    f.Commands().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.Doc().GetFrameCount(), 20);
    EXPECT_EQ(f.Doc().GetFrameSize(), CSize(64, 48));

    // The pictures of an image sequence likewise, at the size chosen for them.
    f.prompts.asked.clear();
    f.prompts.saveAnswer = SaveAnswer::No;
    images.choice = CImageImportChoice{{"a.png"}, {}, true, CSize(40, 30)};
    f.View().OnCommand(ID_FILE_IMPORT_IMAGES);
    EXPECT_EQ(f.prompts.asked, QStringList{"Untitled"});
    ASSERT_EQ(f.Doc().GetFrameCount(), 2);
    EXPECT_EQ(f.Doc().GetFrameSize(), CSize(40, 30));
    const BYTE* pBits = f.Doc().GetFrameBitmap(1)->GetBits();
    EXPECT_EQ(pBits[0], 0x00);  // black on the left half
    EXPECT_EQ(pBits[2], 0x0F);  // x 16 … 23: white from 20 on
    EXPECT_EQ(pBits[4], 0xFF);
}

TEST_F(VideoImportShell, AFileThatIsNoVideoIsRefusedWithNothingChanged) {
    const std::string pipe = f.Path("pipe.mkv").toStdString();
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string text = f.Path("notes.mkv").toStdString();
    std::ofstream(text) << "not a video\n";
    for (const std::string& strPath : {pipe, text}) {
        Choose(strPath);
        DialogScript script({});
        f.View().OnCommand(ID_FILE_IMPORT_VIDEO);
        ASSERT_EQ(script.Messages().size(), 1u) << strPath;
        EXPECT_TRUE(script.Messages()[0].contains(QString::fromStdString(strPath)));
        EXPECT_TRUE(script.Messages()[0].endsWith("Nothing was imported."));
        EXPECT_EQ(f.Doc().GetFrameCount(), 1);
        EXPECT_FALSE(f.Doc().IsModified());
    }
}

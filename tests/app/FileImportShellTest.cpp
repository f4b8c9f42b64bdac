// File > Import > "gif" and "klv" in the whole shell: a long import under the real progress
// dialog, which a click or the Escape key stops before its end with nothing inserted.

#include <gtest/gtest.h>

#include <QProgressDialog>
#include <QTest>

#include <fstream>

#include "ShellFixture.h"
#include "WatchedDialogs.h"
#include "dialogs/DialogScript.h"
#include "dialogs/ProgressCancels.h"
#include "document/gif/GifTestSupport.h"
#include "document/gif/LzwEncoder.h"
#include "document/io/Archive.h"

namespace {

using namespace giftest;

constexpr int kImages = 3000;

class FileImportShell : public testing::Test {
  protected:
    void SetUp() override {
        f.Start();
        // Frames large enough that each takes a while to decode.
        f.Doc().SetFrameSize(CSize(512, 512));
        f.Doc().SetModifiedFlag(false);
        f.View().SetViewDialogsPort(&dialogs);
        f.parts->pViewDialogs->SetProgressDelay(10);
    }
    // A two-colour GIF of the animation's screen whose images, larger than the screen, are
    // each decoded whole: long enough that a Cancel comes while it runs.
    std::string LongGif() {
        const CSize size = f.Doc().GetFrameSize();
        const std::vector<BYTE> codes = LzwEncodeIndices(
            Picture(1024, 1024, [](int x, int y) { return ((x / 3) ^ (y / 5)) & 1; }), 2);
        GifBuilder gif;
        gif.Header(size.cx, size.cy, {kBlack, kWhite});
        for (int i = 0; i < kImages; ++i) {
            gif.Raw({0x2C}).Word(0).Word(0).Word(1024).Word(1024).Raw({0}).Data(2, codes);
        }
        gif.Trailer();
        const std::string strPath = f.Path("long.gif").toStdString();
        WriteFile(strPath, gif.bytes);
        return strPath;
    }
    // A native file of LZW-coded frames of the animation's size (version 002, with its 28
    // ignored bytes before each record), each decoded whole.
    std::string LongAnimation() {
        const CSize size = f.Doc().GetFrameSize();
        CKalvettoDoc src;
        MakeDoc(src, size.cx, size.cy, 1);
        Draw(src, 0, 5);
        const int nPixels = size.cx * size.cy;
        std::vector<BYTE> codes(CLzwEncoder::MaxEncodedSize(nPixels));
        CLzwEncoder encoder;
        codes.resize(encoder.Encode(src.GetFrames()[0]->m_bitmap.GetBits(), nPixels, size.cx, 1,
                                    codes.data(), codes.size()));
        std::vector<BYTE> file;
        CArchive ar(file);
        ar.WriteString("KALVETTO002");
        for (const int n : {kImages, size.cx, size.cy, 10})
            ar.WriteWord(static_cast<WORD>(n));
        const std::vector<BYTE> ignored(28, 0);
        for (int i = 0; i < kImages; ++i) {
            ar.Write(ignored.data(), ignored.size());
            ar.WriteWord(0);
            ar.WriteDWord(static_cast<DWORD>(codes.size()));
            ar.Write(codes.data(), codes.size());
        }
        const std::string strPath = f.Path("long.klv").toStdString();
        WriteFile(strPath, file);
        return strPath;
    }
    static void WriteFile(const std::string& strPath, const std::vector<BYTE>& bytes) {
        std::ofstream(strPath, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    ShellFixture f;
    WatchedDialogs dialogs{*f.parts->pViewDialogs};
};

}  // namespace

TEST_F(FileImportShell, CancelByClickOrByEscapeStopsTheReadingAndInsertsNothing) {
    struct Import {
        const char* pszCaption;
        int nCommand;
        std::string strPath;
    };
    for (const Import& import : {Import{"Import GIF", ID_FILE_IMPORT_GIF, LongGif()},
                                 Import{"Import animation", ID_FILE_IMPORT_KLV, LongAnimation()}}) {
        for (const ProgressCancel& c : RealProgressCancels()) {
            SCOPED_TRACE(std::string(import.pszCaption) + ", " + c.name);
            dialogs.strChosenPath = import.strPath;
            dialogs.nDone = 0;
            dialogs.nTotal = 0;
            QString strCaption;
            DialogScript script({CancelProgressStep(c, strCaption)});
            f.View().OnCommand(import.nCommand);
            EXPECT_TRUE(script.Finished());
            EXPECT_EQ(strCaption, import.pszCaption);
            EXPECT_TRUE(script.Messages().empty());
            EXPECT_EQ(dialogs.nTotal, kImages);
            EXPECT_LT(dialogs.nDone, dialogs.nTotal);  // it stopped on the Cancel, not at the end
            EXPECT_EQ(f.Doc().GetFrameCount(), 1);
            EXPECT_FALSE(f.Doc().IsModified());
        }
    }
}

// The exports and the previews see the frame as the user sees it: a floating picture, pasted or
// lifted and moved, is drawn into its frame before anything reads the frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "PlayerViewFakes.h"
#include "SelectionFakes.h"
#include "document/export/BmpSeriesWriter.h"
#include "document/OpenDocument.h"
#include "document/export/PixelFunctions.h"
#include "support/ScratchFolder.h"

namespace {

// The frame's pixel (x, y) as a reader of the output would see it.
using Reader = bool (*)(const std::string& strPath, int x, int y);

bool GifPixelBlack(const std::string& strPath, int x, int y) {
    CKalvettoDoc doc;
    OpenDocumentFile(doc, strPath);
    const BitmapData& d = *doc.GetFrameBitmap(0)->Data();
    return (d.MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) == 0;
}

bool BmpPixelBlack(const std::string& strPath, int x, int y) {
    const std::string strFile = GetBmpSeriesFileName(GetBmpSeriesBaseName(strPath), 0);
    std::ifstream in(strFile, std::ios::binary);
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    EXPECT_GT(bytes.size(), 54u) << strFile;
    if (bytes.size() <= 54)
        return false;
    // 24-bit rows, bottom-up, after the 14-byte file header and the 40-byte info header.
    return GetPixel24(bytes.data() + 54, 160, 120, x, 119 - y) == 0;
}

// Records the current frame's pixels when the player would start.
class SnapshotDialogs : public FakeViewDialogs {
  public:
    void DoPlayDlg(CKalvettoDoc& doc, int nScale, int nFirst, int nLast) override {
        FakeViewDialogs::DoPlayDlg(doc, nScale, nFirst, nLast);
        played = *doc.GetFrameBitmap(0)->Data();
    }
    BitmapData played;
};

struct OutputCase {
    const char* name;
    UINT nID;
    Reader reader;  // null: the frames the player was given
};

class CommitForOutput : public ::testing::TestWithParam<OutputCase> {
  protected:
    void SetUp() override {
        f.view->SetViewDialogsPort(&dialogs);
        dialogs.paths.push_back(strPath);
    }
    // Runs the command and reads pixel (x, y) of frame 0 from what it produced.
    bool OutputBlack(int x, int y) {
        const OutputCase& c = GetParam();
        if (c.reader != nullptr)
            return c.reader(strPath, x, y);
        return (played().MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) == 0;
    }
    const BitmapData& played() const { return dialogs.played; }
    void Run() {
        f.v().OnCommand(GetParam().nID);
        ASSERT_TRUE(f.prompts.messages.empty());
    }

    SelectionFixture f;
    SnapshotDialogs dialogs;
    testsupport::ScratchFolder m_dir;
    const std::string strPath = m_dir / "anim.out";
};

TEST_P(CommitForOutput, APastedPictureIsInTheOutput) {
    f.clipboard.content = {CClipboardPicture::Form::Dib, {}};
    // A 4 × 3 black picture pasted at the top-left corner.
    std::vector<BYTE> mono(static_cast<std::size_t>(MonoStride(4) * 3), 0x00);
    f.clipboard.content.data = MonoToDib24(mono.data(), 4, 3, CRect(0, 0, 4, 3));
    f.v().OnCommand(ID_EDIT_PASTE);
    ASSERT_EQ(f.v().m_nTool, TOOL_FLOATING);
    Run();
    EXPECT_TRUE(OutputBlack(0, 0));
    EXPECT_TRUE(OutputBlack(3, 2));
    EXPECT_FALSE(OutputBlack(4, 0));
    // Committed: nothing floats any more, and the frame holds the picture.
    EXPECT_TRUE(f.v().m_rcSelSource.IsRectEmpty());
    EXPECT_EQ(f.FramePixel(0, 3, 2), kBlack);
}

TEST_P(CommitForOutput, ALiftedAndMovedPictureIsAtItsNewPlace) {
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    f.Drag(15, 15, 45, 15);  // moved right by 30
    ASSERT_EQ(f.v().m_rcSelDest, CRect(40, 10, 50, 20));
    Run();
    EXPECT_FALSE(OutputBlack(10, 10));  // the hole it left
    EXPECT_TRUE(OutputBlack(40, 10));
    EXPECT_TRUE(OutputBlack(49, 19));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommitForOutput,
    ::testing::Values(OutputCase{"ExportGif", ID_FILE_EXPORT_GIF, &GifPixelBlack},
                      OutputCase{"ExportBmp", ID_FILE_EXPORT_BMP, &BmpPixelBlack},
                      OutputCase{"Preview", ID_VIEW_PREVIEW, nullptr},
                      OutputCase{"PreviewSegment", ID_VIEW_PREVIEW_SEGMENT, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A cancelled file dialog writes nothing, and the picture keeps floating.
TEST(CommitForOutputCancel, NoPathLeavesThePictureFloating) {
    SelectionFixture f;
    FakeViewDialogs dialogs;
    f.view->SetViewDialogsPort(&dialogs);
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    for (UINT nID : {ID_FILE_EXPORT_GIF, ID_FILE_EXPORT_BMP}) {
        f.v().OnCommand(nID);
        EXPECT_FALSE(f.v().m_rcSelSource.IsRectEmpty());
    }
}

}  // namespace

// Copy, Cut, Paste, Insert bitmap and Copy image mask through the view's commands, with a fake
// clipboard and file dialog.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "view/SelectionFakes.h"
#include "document/export/PixelFunctions.h"
#include "tools/TransformGeometry.h"
#include "support/ScratchFolder.h"

namespace {

// A 24-bit DIB of w × h white pixels with the given pixels set, stored bottom-up.
std::vector<BYTE> WhiteDib(int w, int h, std::vector<std::pair<CPoint, DWORD>> pixels = {},
                           int nBitCount = 24) {
    // Every bit set means white, as a mono pixel is 1 for white and 0 for black.
    std::vector<BYTE> mono(static_cast<std::size_t>(MonoStride(w) * h), 0xFF);
    std::vector<BYTE> dib = MonoToDib24(mono.data(), w, h, CRect(0, 0, w, h));
    // Callers give points with y counted from the top, while SetPixel24 takes the stored row,
    // counted from the bottom. With h = 2, the point (2, 1) goes to stored row 0.
    for (const auto& [pt, colour] : pixels)
        SetPixel24(dib.data() + 40, w, h, pt.x, h - 1 - pt.y, colour);
    // Byte 14 is the low byte of the header's bit count. The rows stay 24-bit whatever is written
    // here, so a block made with 8 differs from a good one in its declared depth alone.
    dib[14] = static_cast<BYTE>(nBitCount);
    return dib;
}

std::string WriteFile(const testsupport::ScratchFolder& dir, const std::string& name,
                      const std::vector<BYTE>& bytes) {
    const std::string path = dir / name;
    // Binary mode keeps the stream from translating bytes that happen to equal a newline. The
    // stream closes when the function returns, so the file is complete before a command opens it.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace

TEST(ClipboardCommand, CopyWithoutSelectionPutsTheWholeFrame) {
    SelectionFixture f(1, CSize(10, 3));
    f.Dot(0, 0, 0);
    f.v().OnCommand(ID_EDIT_COPY);
    ASSERT_EQ(f.clipboard.offered.size(), 1u);
    const std::vector<BYTE>& dib = f.clipboard.offered[0];
    // Ten pixels take 30 bytes, filled up to 32 per row: 40 + 3 × 32 = 136.
    ASSERT_EQ(dib.size(), 136u);
    EXPECT_EQ(dib[40 + 64], 0);    // (0, 0) black, in the last stored row
    EXPECT_EQ(dib[40 + 3], 0xFF);  // (1, 2) white, in the first
    // Each successful open needs its close, or the clipboard would stay held.
    EXPECT_EQ(f.clipboard.nOpen, f.clipboard.nClose);
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(ClipboardCommand, CopyWithSelectionPutsThePictureAsLifted) {
    SelectionFixture f;
    // The block is 3 × 2 inside a lifted area of 10 × 5, so in the lifted picture (2, 1) is its
    // last black pixel and (3, 1) the white one beside it. A copy of the stretched picture would
    // differ in width as well.
    f.Block(0, CRect(10, 10, 13, 12), kBlack);
    f.Lift(10, 10, 20, 15);
    f.Drag(20, 12, 40, 12);  // stretched on screen; the clipboard gets the lifted picture
    f.v().OnCommand(ID_EDIT_COPY);
    ASSERT_EQ(f.clipboard.offered.size(), 1u);
    const CDibRead back = ReadDib24(f.clipboard.offered[0]);
    ASSERT_EQ(back.status, DibStatus::Ok);
    EXPECT_EQ(back.picture.nWidth, 10);
    EXPECT_EQ(back.picture.nHeight, 5);
    EXPECT_EQ(GetMonoPixel(back.picture.bits.data(), 10, 5, 2, 1), 0);
    EXPECT_EQ(GetMonoPixel(back.picture.bits.data(), 10, 5, 3, 1), 1);
}

TEST(ClipboardCommand, CopyAbandonsSilentlyWhenTheClipboardCannotBeHad) {
    SelectionFixture f;
    f.clipboard.bCanOpen = false;
    f.v().OnCommand(ID_EDIT_COPY);
    EXPECT_TRUE(f.clipboard.offered.empty());
    // Unlike Paste, which reports a clipboard it cannot open, Copy gives up without a message.
    EXPECT_TRUE(f.prompts.messages.empty());
}

TEST(ClipboardCommand, PasteFloatsThePictureAtTheTopLeftWithItsDarkPartsBlack) {
    SelectionFixture f;
    // Rotation is chosen before the paste, and the corners must still be those of the upright
    // rectangle.
    f.v().OnCommand(ID_SEL_ROTATE);
    // The three colours lie on both sides of the threshold: 0x808080 comes in white, 0x404040
    // black.
    f.clipboard.content = {
        CClipboardPicture::Form::Dib,
        WhiteDib(5, 4, {{CPoint(0, 0), 0x808080}, {CPoint(1, 0), 0}, {CPoint(2, 0), 0x404040}})};
    f.v().OnCommand(ID_EDIT_PASTE);
    EXPECT_TRUE(f.prompts.messages.empty());
    EXPECT_EQ(f.v().m_nTool, TOOL_FLOATING);
    EXPECT_EQ(f.v().m_nSelGrab, 10);
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 5, 4));
    EXPECT_EQ(f.v().m_rcSelDest, CRect(0, 0, 5, 4));
    EXPECT_EQ(f.v().m_ptCorner, RectCorners(CRect(0, 0, 5, 4)));
    // Halves are rounded down: 5 / 2 = 2 and 4 / 2 = 2.
    EXPECT_EQ(f.v().m_ptSelCenter, CPoint(2, 2));
    EXPECT_EQ(f.PicturePixel(0, 0), kWhite);
    EXPECT_EQ(f.PicturePixel(1, 0), kBlack);
    EXPECT_EQ(f.PicturePixel(2, 0), kBlack);
    EXPECT_EQ(f.PicturePixel(3, 0), kWhite);
    EXPECT_TRUE(f.doc.IsModified());
    // Shown at once: the preview draws the transformed picture.
    EXPECT_EQ(f.WorkPixel(1, 0), kBlack);
    // Undo gives back the frame from before the paste.
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 0);
}

TEST(ClipboardCommand, PasteTakesABmpFileAndHonoursItsOffset) {
    SelectionFixture f;
    // The black pixel sits in the bottom right corner, so rows read in the wrong order or from a
    // wrong offset would move it.
    std::vector<BYTE> file = Dib24ToBmpFile(WhiteDib(3, 2, {{CPoint(2, 1), 0}}));
    f.clipboard.content = {CClipboardPicture::Form::BmpFile, file};
    f.v().OnCommand(ID_EDIT_PASTE);
    EXPECT_TRUE(f.prompts.messages.empty());
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 3, 2));
    EXPECT_EQ(f.PicturePixel(2, 1), kBlack);
    EXPECT_EQ(f.PicturePixel(2, 0), kWhite);
}

TEST(ClipboardCommand, PasteFailuresShowTheirMessageAndFloatNothing) {
    struct Case {
        const char* name;
        bool bCanOpen;
        CClipboardPicture content;
        const char* message;
    };
    std::vector<BYTE> shortDib = WhiteDib(4, 4);
    // The block is 40 + 4 × 12 = 88 bytes; one less leaves the last row incomplete, though the
    // header is still valid.
    shortDib.resize(shortDib.size() - 1);
    // Failing to open and finding no picture have messages of their own. A wrong depth, missing
    // bytes and a missing BM signature share one, so the message alone does not tell these apart.
    const Case cases[] = {
        {"open", false, {}, "Kalvetto: Failed to open"},
        {"text only",
         true,
         {CClipboardPicture::Form::None, {}},
         "Kalvetto: Failed to acquire data"},
        {"8-bit",
         true,
         {CClipboardPicture::Form::Dib, WhiteDib(4, 4, {}, 8)},
         "Kalvetto: This is not a 24 bits DIB"},
        {"short",
         true,
         {CClipboardPicture::Form::Dib, shortDib},
         "Kalvetto: This is not a 24 bits DIB"},
        {"bmp not BM",
         true,
         {CClipboardPicture::Form::BmpFile, WhiteDib(4, 4)},
         "Kalvetto: This is not a 24 bits DIB"},
    };
    for (const Case& c : cases) {
        SelectionFixture f;
        // These 16 pixels show the order of steps: the floating picture is drawn back before the
        // clipboard is tried, so they are in the frame even when the paste then fails.
        f.Block(0, CRect(0, 0, 4, 4), kBlack);
        f.Lift(0, 0, 4, 4);  // a floating picture, drawn into the frame by the paste
        f.clipboard.bCanOpen = c.bCanOpen;
        f.clipboard.content = c.content;
        f.v().OnCommand(ID_EDIT_PASTE);
        // Must be an ASSERT, because the next line indexes the first message.
        ASSERT_EQ(f.prompts.messages.size(), 1u) << c.name;
        EXPECT_EQ(f.prompts.messages[0], c.message) << c.name;
        EXPECT_EQ(f.clipboard.nOpen, f.clipboard.nClose) << c.name;
        EXPECT_FALSE(f.v().m_pbmSelection) << c.name;
        EXPECT_TRUE(f.v().m_rcSelSource.IsRectEmpty()) << c.name;
        // The tool stays on floating although nothing floats, so the next tool change must cope
        // with an empty selection.
        EXPECT_EQ(f.v().m_nTool, TOOL_FLOATING) << c.name;
        EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 4, 4)), 16) << c.name;
        f.v().OnCommand(ID_TOOL_PEN);  // commits nothing
        EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 16) << c.name;
    }
}

TEST(ClipboardCommand, PasteOverAFloatingPictureDrawsTheOldOneFirst) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    // The drag starts inside the square and moves it by 50 to the right, from x = 10 to x = 60,
    // without changing its size.
    f.Drag(15, 15, 65, 15);  // moved to (60, 10)
    f.clipboard.content = {CClipboardPicture::Form::Dib, WhiteDib(2, 2)};
    f.v().OnCommand(ID_EDIT_PASTE);
    EXPECT_EQ(f.CountBlack(0, CRect(60, 10, 70, 20)), 100);
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 2, 2));
    // Undo: the frame from before the paste (the lifted square floated then); once more: the
    // frame from before the lift.
    f.v().OnCommand(ID_EDIT_UNDO);
    // Nothing is black here: the lift had taken the square out of the frame, and the old picture
    // had not yet been drawn at its new place.
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 0);
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 100);
}

TEST(ClipboardCommand, CutWithoutSelectionCopiesTheFrameAndRecordsAStep) {
    SelectionFixture f(1, CSize(10, 3));
    f.Dot(0, 4, 1);
    const int nPos = f.v().m_nHistoryPos;
    f.v().OnCommand(ID_EDIT_CUT);
    ASSERT_EQ(f.clipboard.offered.size(), 1u);
    EXPECT_EQ(f.clipboard.offered[0].size(), 136u);
    EXPECT_EQ(f.FramePixel(0, 4, 1), kBlack);
    // The frame keeps its pixels, yet the cut counts as an edit: it adds one history step and
    // marks the document modified.
    EXPECT_EQ(f.v().m_nHistoryPos, nPos + 1);
    EXPECT_TRUE(f.Enabled(ID_EDIT_UNDO));
    EXPECT_TRUE(f.doc.IsModified());
}

TEST(ClipboardCommand, CutWithSelectionTakesThePictureAway) {
    SelectionFixture f;
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    f.v().OnCommand(ID_EDIT_CUT);
    ASSERT_EQ(f.clipboard.offered.size(), 1u);
    EXPECT_EQ(ReadDib24(f.clipboard.offered[0]).picture.nWidth, 10);
    EXPECT_TRUE(f.v().m_rcSelSource.IsRectEmpty());
    EXPECT_EQ(f.v().m_nTool, TOOL_FLOATING);
    // Changing the tool commits a floating picture, so this would bring the square back if the cut
    // had left any of it.
    f.v().OnCommand(ID_TOOL_PEN);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 0);
    // Undo: the frame as cut (without the picture); once more: from before the lift.
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(0, 0, 160, 120)), 0);
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 100);
}

TEST(InsertBitmapCommand, LargerBmpFloatsAtTheTopLeftInItsOwnSize) {
    SelectionFixture f;
    f.v().OnCommand(ID_SEL_ROTATE);
    const testsupport::ScratchFolder dir;
    const std::string path = WriteFile(
        dir, "insert_big.bmp",
        Dib24ToBmpFile(WhiteDib(200, 150, {{CPoint(150, 100), 0}, {CPoint(170, 130), 0}})));
    f.pictureFile.answer = path;
    f.v().OnCommand(ID_EDIT_INSERT_BITMAP);
    EXPECT_EQ(f.v().m_nTool, TOOL_FLOATING);
    EXPECT_EQ(f.v().m_rcSelSource, CRect(0, 0, 200, 150));
    EXPECT_EQ(f.v().m_rcSelDest, CRect(0, 0, 200, 150));
    // Established as a pasted picture is: the quadrilateral is the picture's rectangle.
    EXPECT_EQ(f.v().m_ptCorner, RectCorners(CRect(0, 0, 200, 150)));
    EXPECT_EQ(f.v().m_fSelAngle, 0.0f);
    EXPECT_TRUE(f.doc.IsModified());
    EXPECT_TRUE(f.prompts.messages.empty());
    f.v().OnCommand(ID_TOOL_PEN);
    EXPECT_EQ(f.FramePixel(0, 150, 100), kBlack);
    EXPECT_LE(f.CountBlack(0, CRect(0, 0, 160, 120)), 4);  // the cell and its outline
}

TEST(InsertBitmapCommand, EightBitOrMissingFilesDoNothingSilently) {
    SelectionFixture f;
    const testsupport::ScratchFolder dir;
    const std::string path =
        WriteFile(dir, "insert_8bit.bmp", Dib24ToBmpFile(WhiteDib(4, 4, {}, 8)));
    // Both answers must leave tool, history and modified flag alone. A failed paste, by contrast,
    // leaves the floating tool selected.
    for (const std::string& answer : {path, (dir / "no_such_file.bmp").string()}) {
        f.pictureFile.answer = answer;
        const int nPos = f.v().m_nHistoryPos;
        f.v().OnCommand(ID_EDIT_INSERT_BITMAP);
        EXPECT_EQ(f.v().m_nTool, TOOL_PEN);
        EXPECT_EQ(f.v().m_nHistoryPos, nPos);
        EXPECT_FALSE(f.doc.IsModified());
        EXPECT_TRUE(f.prompts.messages.empty());
    }
    f.pictureFile.answer.reset();  // cancelled
    // The repaint list is emptied first because the two attempts above may have added to it; a
    // cancelled dialog must not cause a repaint.
    f.wnd.invalidates.clear();
    f.v().OnCommand(ID_EDIT_INSERT_BITMAP);
    EXPECT_TRUE(f.wnd.invalidates.empty());
}

TEST(MaskCommand, OnlyMiddleFramesAndOnlyBlackIsAdded) {
    // The first and last frames lack a neighbour on one side, so the command must leave them as
    // they are, with no undo step.
    for (int nCur : {0, 1, 2}) {
        SelectionFixture f(3, CSize(8, 2));
        f.Dot(0, 1, 0);  // previous black, current white, next white: becomes black
        f.Dot(0, 2, 0);
        f.Dot(2, 2, 0);  // previous black and next black: stays white
        f.Dot(1, 5, 1);  // black stays black
        f.Dot(2, 6, 1);  // only the next frame black: stays white
        f.v().m_nCurFrame = nCur;
        f.v().OnCommand(ID_EDIT_MASK);
        const int nBlack = f.CountBlack(nCur, CRect(0, 0, 8, 2));
        if (nCur == 1) {
            EXPECT_EQ(f.FramePixel(1, 1, 0), kBlack);
            EXPECT_EQ(f.FramePixel(1, 2, 0), kWhite);
            EXPECT_EQ(f.FramePixel(1, 5, 1), kBlack);
            EXPECT_EQ(f.FramePixel(1, 6, 1), kWhite);
            // Pixel (5, 1), black from the start, and (1, 0), added from the previous frame. Undo
            // takes the second away and leaves one.
            EXPECT_EQ(nBlack, 2);
            EXPECT_TRUE(f.Enabled(ID_EDIT_UNDO));
            EXPECT_TRUE(f.doc.IsModified());
            f.v().OnCommand(ID_EDIT_UNDO);
            EXPECT_EQ(f.CountBlack(1, CRect(0, 0, 8, 2)), 1);
        } else {
            // Frame 0 was given two dots, at (1, 0) and (2, 0), and frame 2 also two, at (2, 0)
            // and (6, 1), so one number serves for both.
            EXPECT_EQ(nBlack, 2) << nCur;  // unchanged
            EXPECT_FALSE(f.Enabled(ID_EDIT_UNDO));
            EXPECT_FALSE(f.doc.IsModified());
        }
    }
}

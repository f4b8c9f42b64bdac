// Frame > Edit backdrop: the tools draw into the backdrop, the canvas shows it with the frame
// faint above it (and the frames over it otherwise), Undo and Redo take back backdrop strokes
// like any other, and merge and lift move black between the backdrop and the frames.

#include "ToolTestFixture.h"
#include "view/PlayerViewFakes.h"
#include "document/Backdrop.h"

namespace {

class BackdropEdit : public ToolTest {
  protected:
    bool BackdropBlack(int x, int y) {
        const CFrame* p = doc.GetBackdrop();
        return p != nullptr && const_cast<CFrame*>(p)->m_dc.GetPixel(x, y) == RGB(0, 0, 0);
    }
    COLORREF Work(int x, int y) {
        return PixelToColorRef(view.m_pbmWork->Data()->ColourRow(y)[x]);
    }
    // A short horizontal pen stroke at row y, from x0 to x1.
    void Stroke(int x0, int x1, int y) { Drag(0, {x0, y}, {x1, y}); }
};

}  // namespace

TEST_F(BackdropEdit, TheToolsDrawIntoTheBackdropWhileItIsEdited) {
    Stroke(10, 20, 5);  // on the frame
    Choose(ID_FRAME_EDIT_BACKDROP);
    CCmdUI ui(ID_FRAME_EDIT_BACKDROP);
    view.OnUpdateCommand(ID_FRAME_EDIT_BACKDROP, ui);
    EXPECT_EQ(ui.m_nCheck, 1);
    Stroke(30, 40, 50);  // on the backdrop
    EXPECT_TRUE(BackdropBlack(35, 50));
    EXPECT_FALSE(Black(35, 50));
    EXPECT_FALSE(BackdropBlack(15, 5));
    // The backdrop black, the frame faint above it, white elsewhere.
    EXPECT_EQ(Work(35, 50), RGB(0, 0, 0));
    EXPECT_EQ(Work(15, 5), RGB(200, 200, 200));
    EXPECT_EQ(Work(100, 100), RGB(255, 255, 255));

    Choose(ID_FRAME_EDIT_BACKDROP);
    EXPECT_TRUE(doc.HasBackdrop());
    // The frame over the backdrop: black where either is black.
    EXPECT_EQ(Work(35, 50), RGB(0, 0, 0));
    EXPECT_EQ(Work(15, 5), RGB(0, 0, 0));
    Stroke(60, 70, 80);
    EXPECT_TRUE(Black(65, 80));
    EXPECT_FALSE(BackdropBlack(65, 80));
}

TEST_F(BackdropEdit, AnUntouchedBackdropLeavesNoTrace) {
    Choose(ID_FRAME_EDIT_BACKDROP);
    EXPECT_TRUE(doc.HasBackdrop());
    Choose(ID_FRAME_EDIT_BACKDROP);
    EXPECT_FALSE(doc.HasBackdrop());
    EXPECT_FALSE(doc.IsModified());
}

// Frame strokes and backdrop strokes in one history: each Undo takes back the last one, on the
// picture it was drawn on, and Redo puts them back in order.
TEST_F(BackdropEdit, UndoAndRedoTakeBackStrokesOnEitherPicture) {
    Stroke(10, 20, 5);  // frame
    Choose(ID_FRAME_EDIT_BACKDROP);
    Stroke(30, 40, 50);  // backdrop
    Choose(ID_FRAME_EDIT_BACKDROP);
    Stroke(60, 70, 80);  // frame

    struct State {
        bool bFrame1, bBackdrop, bFrame2;
    };
    const auto now = [&] { return State{Black(15, 5), BackdropBlack(35, 50), Black(65, 80)}; };
    const auto expect = [&](State want, const char* pszWhen) {
        const State s = now();
        EXPECT_EQ(s.bFrame1, want.bFrame1) << pszWhen;
        EXPECT_EQ(s.bBackdrop, want.bBackdrop) << pszWhen;
        EXPECT_EQ(s.bFrame2, want.bFrame2) << pszWhen;
    };
    expect({true, true, true}, "drawn");
    Choose(ID_EDIT_UNDO);
    expect({true, true, false}, "undo 1");
    Choose(ID_EDIT_UNDO);
    expect({true, false, false}, "undo 2");
    EXPECT_TRUE(view.m_bEditBackdrop);  // the backdrop's step shows the backdrop
    Choose(ID_EDIT_UNDO);
    expect({false, false, false}, "undo 3");
    EXPECT_FALSE(view.m_bEditBackdrop);
    Choose(ID_EDIT_REDO);
    expect({true, false, false}, "redo 1");
    Choose(ID_EDIT_REDO);
    expect({true, true, false}, "redo 2");
    Choose(ID_EDIT_REDO);
    expect({true, true, true}, "redo 3");
}

TEST_F(BackdropEdit, ClearFrameClearsTheFrameNotTheBackdrop) {
    Choose(ID_FRAME_EDIT_BACKDROP);
    Stroke(30, 40, 50);
    Choose(ID_FRAME_CLEAR);
    EXPECT_FALSE(view.m_bEditBackdrop);
    EXPECT_TRUE(BackdropBlack(35, 50));
}

TEST_F(BackdropEdit, MergeAndLiftMoveBlackBetweenBackdropAndFrames) {
    Stroke(10, 20, 5);
    Choose(ID_FRAME_INSERT);  // a second frame, before the first
    Stroke(10, 12, 5);        // black in both frames at 10 … 12
    Stroke(50, 60, 9);        // in this frame only
    Choose(ID_FRAME_LIFT_BACKDROP);
    ASSERT_TRUE(doc.HasBackdrop());
    for (int x = 10; x <= 12; ++x) {
        EXPECT_TRUE(BackdropBlack(x, 5)) << x;
        EXPECT_FALSE(Black(x, 5)) << x;
    }
    EXPECT_FALSE(BackdropBlack(15, 5));
    EXPECT_FALSE(BackdropBlack(55, 9));
    EXPECT_TRUE(Black(55, 9));
    EXPECT_EQ(Work(11, 5), RGB(0, 0, 0));  // shows as before

    Choose(ID_FRAME_MERGE_BACKDROP);
    EXPECT_FALSE(doc.HasBackdrop());
    for (int i = 0; i < 2; ++i) {
        view.m_nCurFrame = i;
        for (int x = 10; x <= 12; ++x)
            EXPECT_TRUE(Black(x, 5)) << i << " " << x;
    }

    // Each is one step: Undo gives back the backdrop, then the frames as they were drawn.
    view.m_nCurFrame = 0;
    Choose(ID_EDIT_UNDO);
    ASSERT_TRUE(doc.HasBackdrop());
    EXPECT_TRUE(BackdropBlack(11, 5));
    EXPECT_FALSE(Black(11, 5));
    Choose(ID_EDIT_UNDO);
    EXPECT_FALSE(doc.HasBackdrop());
    EXPECT_TRUE(Black(11, 5));
    EXPECT_TRUE(Black(55, 9));
    Choose(ID_EDIT_REDO);
    EXPECT_TRUE(BackdropBlack(11, 5));
    EXPECT_FALSE(Black(11, 5));
}

TEST_F(BackdropEdit, ExportsAskWhetherToLeaveItOutOnlyWithABackdrop) {
    FakeViewDialogs dialogs;
    view.SetViewDialogsPort(&dialogs);
    Choose(ID_FILE_EXPORT_XBM);  // the file dialog is cancelled: nothing written
    EXPECT_TRUE(dialogs.exportOptionsShown.empty());
    Choose(ID_FRAME_EDIT_BACKDROP);
    Stroke(30, 40, 50);
    Choose(ID_FRAME_EDIT_BACKDROP);
    ExportOptionChoice leaveOut;
    leaveOut.backdrop = BackdropUse::LeaveOut;
    dialogs.exportOptionAnswers.push_back(leaveOut);
    Choose(ID_FILE_EXPORT_XBM);
    ASSERT_EQ(dialogs.exportOptionsShown.size(), 1u);
    EXPECT_TRUE(dialogs.exportOptionsShown[0].bAskBackdrop);
    EXPECT_EQ(dialogs.exportOptionsShown[0].backdrop, BackdropUse::Include);
    // The last answer is offered again; Cancel stops before the file dialog.
    dialogs.paths.push_back("never-written.bmp");  // BMP asks for its file first
    dialogs.exportOptionAnswers.push_back(std::nullopt);
    Choose(ID_FILE_EXPORT_BMP);
    ASSERT_EQ(dialogs.exportOptionsShown.size(), 2u);
    EXPECT_EQ(dialogs.exportOptionsShown[1].backdrop, BackdropUse::LeaveOut);
    EXPECT_TRUE(dialogs.exportOptionsShown[1].strOlderFiles.empty());
    EXPECT_TRUE(dialogs.progressCaptions.empty());
}

// The gesture state machine of the mouse handlers: capture, cancel by the other button,
// double-clicks, the modified flag, the status text, tool choice during a gesture, and Undo
// after every tool.

#include "ToolTestFixture.h"

namespace {

using GestureTest = ToolTest;

TEST_F(GestureTest, OtherButtonCancelsARectangle) {
    Choose(ID_TOOL_RECTANGLE);
    Down(0, 10, 10);
    Move(50, 40);
    EXPECT_EQ(Composed(30, 10), RGB(0, 0, 0)) << "preview shown";
    EXPECT_TRUE(wnd.bCaptured);

    Down(1, 50, 40);
    EXPECT_FALSE(wnd.bCaptured);
    EXPECT_EQ(view.m_nPreviewWidth, -1);
    EXPECT_EQ(Composed(30, 10), RGB(255, 255, 255)) << "preview removed";
    Up(1, 50, 40);
    Up(0, 50, 40);
    EXPECT_EQ(CountBlack(), 0);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.m_nHistoryPos, 0);
}

TEST_F(GestureTest, OtherButtonCancelsAStrokeKeepingWhatItPainted) {
    Down(0, 10, 10);
    Move(30, 10);
    Down(1, 30, 10);
    Move(60, 10, MK_LBUTTON | MK_RBUTTON);
    Up(0, 60, 10);
    Up(1, 60, 10);
    EXPECT_EQ(CountBlack(), 21) << "the pixels painted so far stay, nothing after the cancel";
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.m_nHistoryTop, 0);
    EXPECT_EQ(view.m_penDraw.GetSafeHandle(), nullptr) << "the stroke's pen is gone";

    // The frame surface is back to its own state: a later stroke uses its own pen.
    view.m_nPenWidth = 5;
    Down(0, 80, 80);
    Up(0, 80, 80);
    EXPECT_TRUE(Black(82, 80));
}

TEST_F(GestureTest, QuickDoubleClickWithThePenPaintsOneDot) {
    Down(0, 40, 40);
    Up(0, 40, 40);
    DblClk(0, 40, 40);
    Up(0, 40, 40);
    EXPECT_EQ(CountBlack(), 1);
    EXPECT_EQ(view.m_nHistoryPos, 1) << "one gesture";
}

// Every completed gesture marks the animation modified, also one that painted nothing.
TEST_F(GestureTest, EveryCompletedGestureMarksTheDocumentModified) {
    for (UINT id = ID_TOOL_PEN; id <= ID_TOOL_PARALLEL; ++id) {
        doc.SetModifiedFlag(false);
        Choose(id);
        Down(0, -20, -20);  // in the margin: most tools paint nothing there
        if (id == ID_TOOL_POLYLINE) {
            DblClk(0, -20, -20);
        } else {
            Up(0, -20, -20);
        }
        EXPECT_TRUE(doc.IsModified()) << "tool " << id - ID_TOOL_SELECTION;
        EXPECT_FALSE(wnd.bCaptured);
    }
}

TEST_F(GestureTest, StatusTextShowsTheFramePositionCappedRightAndBelow) {
    struct Case {
        CPoint frame;
        const char* text;
    };
    for (const Case& c :
         {Case{{12, 7}, "12,7"}, Case{{-4, 30}, "-4,30"}, Case{{12, -3}, "12,-3"},
          Case{{W + 40, 50}, "160,50"}, Case{{30, H + 9}, "30,120"}, Case{{W, H}, "160,120"}}) {
        view.OnMouseMove(0, Win(c.frame.x, c.frame.y));
        EXPECT_EQ(frameWnd.status[0], c.text);
    }
    EXPECT_EQ(wnd.nCursor, IDC_CANVAS_CURSOR);
    EXPECT_EQ(CountBlack(), 0) << "moves without capture draw nothing";
}

TEST_F(GestureTest, ToolChecksFollowTheCurrentTool) {
    Choose(ID_TOOL_ELLIPSE);
    for (UINT id = ID_TOOL_SELECTION; id <= ID_TOOL_PARALLEL; ++id) {
        CCmdUI ui(id);
        ASSERT_TRUE(view.OnUpdateCommand(id, ui));
        EXPECT_EQ(ui.m_nCheck, id == ID_TOOL_ELLIPSE ? 1 : 0) << id;
    }
    view.m_nTool = TOOL_FLOATING;
    CCmdUI ui(ID_TOOL_SELECTION);
    ASSERT_TRUE(view.OnUpdateCommand(ID_TOOL_SELECTION, ui));
    EXPECT_EQ(ui.m_nCheck, 1) << "a floating selection checks the selection tool";
}

// What each step presents: the press point grown by the width, a move the union of the old and
// new boxes grown by the width and 1 more, a line release its box grown by the width, a
// rectangle or ellipse release the whole picture.
TEST_F(GestureTest, RefreshRectanglesOfTheShapeSteps) {
    struct Case {
        UINT nTool;
        CPoint from, to;
        CRect press, move, release;
    };
    const CRect whole(0, 0, W, H);
    for (const Case& c : {
             Case{ID_TOOL_RECTANGLE, {10, 10}, {20, 20}, {9, 9, 11, 11}, {8, 8, 22, 22}, whole},
             Case{ID_TOOL_ELLIPSE, {50, 50}, {60, 55}, {49, 49, 51, 51}, {38, 43, 62, 57}, whole},
             Case{ID_TOOL_LINE, {10, 10}, {20, 15}, {9, 9, 11, 11}, {8, 8, 22, 17}, {9, 9, 21, 16}},
         }) {
        Choose(c.nTool);
        wnd.presents.clear();
        Down(0, c.from.x, c.from.y);
        ASSERT_FALSE(wnd.presents.empty());
        EXPECT_EQ(wnd.presents.front().rcSource, c.press) << c.nTool;
        wnd.presents.clear();
        Move(c.to.x, c.to.y);
        ASSERT_EQ(wnd.presents.size(), 1u);
        EXPECT_EQ(wnd.presents.back().rcSource, c.move) << c.nTool;
        wnd.presents.clear();
        Up(0, c.to.x, c.to.y);
        ASSERT_EQ(wnd.presents.size(), 1u);
        EXPECT_EQ(wnd.presents.back().rcSource, c.release) << c.nTool;
    }
}

// A tool chosen from the keyboard during a drag ends the drag as its own tool would: the
// rectangle is drawn, and the release afterwards runs no other tool.
TEST_F(GestureTest, ToolChosenDuringADragEndsItFirst) {
    Choose(ID_TOOL_RECTANGLE);
    Down(0, 10, 10);
    Move(20, 20);
    Choose(ID_TOOL_FILL);
    EXPECT_FALSE(wnd.bCaptured);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(CountBlack(), 36);
    Up(0, 20, 20);
    EXPECT_EQ(CountBlack(), 36);
    EXPECT_EQ(view.m_nHistoryPos, 1);
    EXPECT_EQ(view.m_nTool, TOOL_FILL);

    ASSERT_TRUE(view.OnCommand(ID_EDIT_UNDO));
    EXPECT_EQ(CountBlack(), 0);
}

TEST_F(GestureTest, FrameCommandDuringAStrokeEndsTheStrokeOnItsFrame) {
    doc.AddFrame();
    Down(0, 10, 10);
    Move(20, 10);
    ASSERT_TRUE(view.OnCommand(ID_FRAME_NEXT));
    EXPECT_FALSE(wnd.bCaptured);
    EXPECT_EQ(view.m_nCurFrame, 1);
    Move(40, 10);
    Up(0, 40, 10);
    EXPECT_EQ(CountBlack(), 0) << "nothing reaches the new frame";
    EXPECT_EQ(doc.GetFrameDC(0)->GetPixel(15, 10), RGB(0, 0, 0));
    EXPECT_EQ(doc.GetFrameDC(0)->GetPixel(30, 10), RGB(255, 255, 255));
}

// The strip's click, drop and "Set time..." are commands: each ends the stroke on its frame first.
TEST_F(GestureTest, TimelineEditDuringAStrokeEndsTheStrokeOnItsFrame) {
    for (UINT nID : {ID_TIMELINE_GOTO_FIRST + 1, ID_TIMELINE_MOVE_FIRST + 2,
                     ID_FRAME_SET_TIME_FIRST + 40}) {
        while (doc.GetFrameCount() < 2)
            doc.AddFrame();
        view.m_nCurFrame = 0;
        for (int i = 0; i < doc.GetFrameCount(); ++i)
            doc.GetFrameDC(i)->FillSolidRect(0, 0, W, H, RGB(255, 255, 255));
        Down(0, 10, 10);
        Move(20, 10);
        ASSERT_TRUE(view.OnCommand(nID)) << nID;
        EXPECT_FALSE(wnd.bCaptured) << nID;
        Move(40, 10);
        Up(0, 40, 10);
        const CDC* pStroked = doc.GetFrameDC(nID == ID_TIMELINE_MOVE_FIRST + 2 ? 1 : 0);
        EXPECT_EQ(pStroked->GetPixel(15, 10), RGB(0, 0, 0)) << nID;
        EXPECT_EQ(pStroked->GetPixel(30, 10), RGB(255, 255, 255)) << nID;
    }
}

// Undo after each tool gives back the frame exactly as it was before the gesture.
TEST_F(GestureTest, UndoAfterEachToolRestoresTheFrame) {
    for (UINT id = ID_TOOL_PEN; id <= ID_TOOL_PARALLEL; ++id) {
        for (int y = 0; y < H; y += 7)
            Frame().FillSolidRect(0, y, W, 2, RGB(0, 0, 0));
        Frame().FillSolidRect(30, 30, 40, 40, RGB(255, 255, 255));
        const Picture before = Take();
        Choose(ID_TONE_FIRST + 8);
        Choose(id);
        view.m_nPenWidth = 4;
        Down(0, 40, 40);
        Move(55, 60);
        Move(90, 45);
        if (id == ID_TOOL_POLYLINE) {
            Down(0, 90, 45);
            Move(100, 80, 0);
            Down(0, 100, 80);
            DblClk(0, 100, 80);
        } else {
            Up(0, 90, 45);
        }
        EXPECT_NE(FirstDifference(Take(), before), "") << "tool " << id - ID_TOOL_SELECTION;
        ASSERT_TRUE(view.OnCommand(ID_EDIT_UNDO));
        EXPECT_EQ(FirstDifference(Take(), before), "") << "tool " << id - ID_TOOL_SELECTION;
        FillFrame(RGB(255, 255, 255));
    }
}

}  // namespace

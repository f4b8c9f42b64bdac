// The steps beyond the drawing actions: moves that keep the history, the frame Right appends,
// the time steps, a floating picture placed by a move, the frames a step keeps, and what the
// status bar says.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/PlayerViewFakes.h"
#include "view/SelectionFakes.h"
#include "view/ViewFakes.h"

namespace {

std::vector<std::uint64_t> Ids(CKalvettoDoc& doc) {
    std::vector<std::uint64_t> ids;
    for (int i = 0; i < doc.GetFrameCount(); ++i)
        ids.push_back(doc.GetFrameId(i));
    return ids;
}

}  // namespace

// The bouncing-ball case: draw on frame 6, look at frame 7, undo.
TEST(HistorySteps, AClickOnAnotherFrameKeepsTheStrokeUndoable) {
    ViewFixture f(22);
    f.doc.SetFrameTime(5, 30);
    f.view->OnCommand(ID_TIMELINE_GOTO_FIRST + 5);
    f.Draw(4, 4);
    f.view->OnCommand(ID_TIMELINE_GOTO_FIRST + 6);
    ASSERT_TRUE(f.view->m_bCanUndo);
    f.frameWnd.calls.clear();
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.view->m_nCurFrame, 5);
    EXPECT_EQ(f.FramePixel(5, 4, 4), kWhite);
    EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{"SetDuration 30"});
    EXPECT_EQ(f.frameWnd.flashed.back(), "Undone: stroke on frame 6");
    f.view->OnCommand(ID_TIMELINE_GOTO_FIRST + 0);
    f.view->OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.view->m_nCurFrame, 5);
    EXPECT_EQ(f.FramePixel(5, 4, 4), kBlack);
    EXPECT_EQ(f.frameWnd.flashed.back(), "Redone: stroke on frame 6");
}

TEST(HistorySteps, TheStatusBarNamesWhatWasUndoneAndRedone) {
    struct Case {
        const char* name;
        void (*act)(ViewFixture&);
        const char* pszWhat;
    };
    const Case cases[] = {
        {"stroke", [](ViewFixture& f) { f.Draw(1, 1); }, "stroke on frame 3"},
        {"insert", [](ViewFixture& f) { f.view->OnCommand(ID_FRAME_INSERT); }, "insert frame 3"},
        {"delete one", [](ViewFixture& f) { f.view->OnCommand(ID_FRAME_DELETE); },
         "delete frame 3"},
        {"delete three",
         [](ViewFixture& f) {
             f.view->m_selFrames.Reset(f.doc.GetFrameCount(), 2);
             f.view->m_selFrames.Select({2, 3, 4});
             f.view->DeleteSelectedFrames();
         },
         "delete 3 frames"},
        {"clear", [](ViewFixture& f) { f.view->OnCommand(ID_FRAME_CLEAR); }, "clear frame 3"},
        {"negative", [](ViewFixture& f) { f.view->OnCommand(ID_SEL_NEGATIVE); },
         "negative on frame 3"},
        {"mirror", [](ViewFixture& f) { f.view->OnCommand(ID_SEL_MIRROR_HORZ); },
         "mirror on frame 3"},
        {"duration", [](ViewFixture& f) { f.view->SetCurrentFrameTime(7); }, "time of frame 3"},
    };
    for (const Case& c : cases) {
        ViewFixture f(6);
        f.view->GoToFrameKeepingHistory(2);
        c.act(f);
        f.view->OnCommand(ID_EDIT_UNDO);
        ASSERT_FALSE(f.frameWnd.flashed.empty()) << c.name;
        EXPECT_EQ(f.frameWnd.flashed.back(), std::string("Undone: ") + c.pszWhat) << c.name;
        f.view->OnCommand(ID_EDIT_REDO);
        EXPECT_EQ(f.frameWnd.flashed.back(), std::string("Redone: ") + c.pszWhat) << c.name;
    }
}

TEST(HistorySteps, EachRightPastTheEndIsUndoneByOneUndo) {
    ViewFixture f(2);
    f.view->GoToFrameKeepingHistory(1);
    for (int i = 0; i < 3; ++i)
        f.view->OnCommand(ID_FRAME_NEXT);
    ASSERT_EQ(f.doc.GetFrameCount(), 5);
    ASSERT_EQ(f.view->m_nCurFrame, 4);
    for (int n = 4; n >= 2; --n) {
        f.view->OnCommand(ID_EDIT_UNDO);
        EXPECT_EQ(f.doc.GetFrameCount(), n);
        EXPECT_EQ(f.view->m_nCurFrame, n - 1);
        EXPECT_EQ(f.frameWnd.nSegmentRange, n);
    }
    EXPECT_FALSE(f.view->m_bCanUndo);
    EXPECT_TRUE(f.prompts.asked.empty());  // no confirmation, as Delete would ask
    f.view->OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.doc.GetFrameCount(), 3);
    EXPECT_EQ(f.view->m_nCurFrame, 2);
}

// Typing "2" then "25" in the Duration field is one step; anything else ends the run.
TEST(HistorySteps, ARunOfTypingInTheDurationFieldIsOneStep) {
    ViewFixture f(3);
    f.doc.SetFrameTime(1, 40);
    f.view->GoToFrameKeepingHistory(1);
    f.view->SetCurrentFrameTime(2);
    f.view->SetCurrentFrameTime(25);
    f.view->GoToFrameKeepingHistory(2);
    f.view->GoToFrameKeepingHistory(1);
    f.view->SetCurrentFrameTime(3);
    f.view->GoToFrameKeepingHistory(0);
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_EQ(f.doc.GetFrameTime(1), 25);
    f.frameWnd.calls.clear();
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.doc.GetFrameTime(1), 40);
    EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{"SetDuration 40"});
    EXPECT_FALSE(f.view->m_bCanUndo);
    f.view->OnCommand(ID_EDIT_REDO);
    f.view->OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.doc.GetFrameTime(1), 3);
    // The same value again records nothing.
    f.view->SetCurrentFrameTime(3);
    EXPECT_FALSE(f.view->m_bCanRedo);
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.doc.GetFrameTime(1), 25);
}

TEST(HistorySteps, TheDefaultTimeOfTheAnimationPropertiesIsAStep) {
    PlayerFixture f(2);
    f.doc.SetDefaultFrameTime(10);
    f.dialogs.answers = {25};
    f.view->OnCommand(ID_VIEW_PROPERTIES);
    ASSERT_EQ(f.doc.GetDefaultFrameTime(), 25);
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.doc.GetDefaultFrameTime(), 10);
    f.view->OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.doc.GetDefaultFrameTime(), 25);
    // OK with the time unchanged records nothing.
    f.view->OnCommand(ID_EDIT_UNDO);
    f.dialogs.answers = {10};
    f.view->OnCommand(ID_VIEW_PROPERTIES);
    EXPECT_TRUE(f.view->m_bCanRedo);
}

// A picture moved while floating and placed by a move to another frame is a step of its own,
// undone on its frame after the stroke that followed on the next one.
TEST(HistorySteps, AFloatingPicturePlacedByAMoveIsItsOwnStep) {
    SelectionFixture f(3, CSize(80, 60));
    f.Block(0, CRect(10, 10, 20, 20), kBlack);
    f.Lift(10, 10, 20, 20);
    f.Drag(15, 15, 45, 25);
    f.v().OnCommand(ID_FRAME_NEXT);  // places the picture on frame 0
    f.v().OnCommand(ID_TIMELINE_GOTO_FIRST + 2);
    ASSERT_EQ(f.CountBlack(0, CRect(40, 20, 50, 30)), 100);
    f.v().OnCommand(ID_TOOL_PEN);
    f.Draw(1, 1);  // on frame 2
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.v().m_nCurFrame, 2);
    f.v().OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.v().m_nCurFrame, 0);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(40, 20, 50, 30)), 0);
    EXPECT_EQ(f.frameWnd.flashed.back(), "Undone: move on frame 1");
    f.v().OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.CountBlack(0, CRect(40, 20, 50, 30)), 100);
    EXPECT_EQ(f.CountBlack(0, CRect(10, 10, 20, 20)), 0);
}

// The navigator buttons keep their rule; every other way to a frame keeps the history.
TEST(HistorySteps, OnlyTheNavigatorButtonsDisableUndoAndRedo) {
    struct Case {
        const char* name;
        void (*move)(CKalvettoView&);
        bool bKeeps;
    };
    const Case cases[] = {
        {"Left", [](CKalvettoView& v) { v.OnCommand(ID_FRAME_PREVIOUS); }, true},
        {"Right", [](CKalvettoView& v) { v.OnCommand(ID_FRAME_NEXT); }, true},
        {"Timeline click", [](CKalvettoView& v) { v.OnCommand(ID_TIMELINE_GOTO_FIRST + 0); }, true},
        {"go to frame", [](CKalvettoView& v) { v.GoToFrameKeepingHistory(3); }, true},
        {"first", [](CKalvettoView& v) { v.OnCommand(ID_NAV_FIRST); }, false},
        {"back ten", [](CKalvettoView& v) { v.OnCommand(ID_NAV_BACK_TEN); }, false},
        {"back one", [](CKalvettoView& v) { v.OnCommand(ID_NAV_BACK_ONE); }, false},
        {"forward one", [](CKalvettoView& v) { v.OnCommand(ID_NAV_FORWARD_ONE); }, false},
        {"forward ten", [](CKalvettoView& v) { v.OnCommand(ID_NAV_FORWARD_TEN); }, false},
        {"last", [](CKalvettoView& v) { v.OnCommand(ID_NAV_LAST); }, false},
    };
    for (const Case& c : cases) {
        ViewFixture f(5);
        f.view->GoToFrameKeepingHistory(2);
        f.Draw(1, 1);
        f.Draw(2, 2);
        f.view->OnCommand(ID_EDIT_UNDO);
        c.move(*f.view);
        EXPECT_EQ(f.view->m_bCanUndo != FALSE, c.bKeeps) << c.name;
        EXPECT_EQ(f.view->m_bCanRedo != FALSE, c.bKeeps) << c.name;
    }
}

// Deleted, cleared and imported frames stay with their step: Undo gives back the very frames,
// and the steps recorded on them before still find them.
TEST(HistorySteps, FramesComeBackAsThemselves) {
    ViewFixture f(4);
    const std::vector<std::uint64_t> ids = Ids(f.doc);
    f.view->GoToFrameKeepingHistory(1);
    f.Draw(3, 3);
    f.view->OnCommand(ID_FRAME_CLEAR);
    f.view->OnCommand(ID_FRAME_DELETE);
    f.view->OnCommand(ID_FRAME_DELETE);
    f.view->OnCommand(ID_EDIT_UNDO);
    f.view->OnCommand(ID_EDIT_UNDO);
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(Ids(f.doc), ids);
    EXPECT_EQ(f.FramePixel(1, 3, 3), kBlack);
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.FramePixel(1, 3, 3), kWhite);
    EXPECT_FALSE(f.view->m_bCanUndo);
}

// An import's step holds the imported frames only, and counts them in the byte limit: one
// larger than the whole limit stands without Undo, as any change that large.
TEST(HistorySteps, AnImportHoldsOnlyItsFramesWithinTheByteLimit) {
    ViewFixture f(3, CSize(64, 64));  // 512 bytes a frame
    const auto import = [&f](int nFrames) {
        CKalvettoDoc imported;
        imported.SetFrameSize(f.doc.GetFrameSize());
        for (int i = 0; i < nFrames; ++i)
            imported.AddFrame();
        return f.view->InsertImportedFrames(imported, "in.gif");
    };
    f.view->SetHistoryByteLimit(64 * 1024);
    f.Draw(1, 1);
    const std::size_t nBefore = f.view->HistoryBytes();
    ASSERT_TRUE(import(10));
    const std::size_t nStep = f.view->HistoryBytes() - nBefore;
    EXPECT_GE(nStep, 10u * 512);
    EXPECT_LT(nStep, 10u * (512 + 1024));
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.doc.GetFrameCount(), 3);
    EXPECT_LE(f.view->HistoryBytes(), 64u * 1024);
    f.view->OnCommand(ID_EDIT_UNDO);  // the stroke before it
    EXPECT_EQ(f.FramePixel(0, 1, 1), kWhite);
    f.view->OnCommand(ID_EDIT_REDO);
    f.view->OnCommand(ID_EDIT_REDO);
    ASSERT_TRUE(import(200));  // 100 KiB of frames
    EXPECT_EQ(f.doc.GetFrameCount(), 213);
    EXPECT_FALSE(f.view->m_bCanUndo);
}

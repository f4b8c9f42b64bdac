// Undo and Redo: the drawing actions' two-half recordings, the frame commands' one-step
// recordings, the bounds of the slots and the frame each step belongs to.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "view/ViewFakes.h"

namespace {

// Asks through the command update route, as a menu or toolbar would, so a test sees the state the
// user is offered, not just the m_bCan flags. An ID the view does not handle fails the
// expectation, but the helper still returns, so the calling test runs on.
bool Enabled(CKalvettoView& view, UINT nID) {
    CCmdUI ui(nID);
    EXPECT_TRUE(view.OnUpdateCommand(nID, ui));
    return ui.m_bEnabled;
}

// Number of black pixels on row 0 of a frame: the tests draw one more dot per action.
int DotsOnRow0(ViewFixture& f, int nFrame) {
    int n = 0;
    // The comparison adds 1 for a black pixel and 0 for any other, over the full width of the
    // frame, so the total does not depend on where the dots stand.
    for (int x = 0; x < f.doc.GetFrameSize().cx; ++x)
        n += f.FramePixel(nFrame, x, 0) == kBlack;
    return n;
}

}  // namespace

TEST(ViewHistory, FreshViewHasNothingToUndoOrRedo) {
    ViewFixture f(1);
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_REDO));
    // Dot marks the frame without recording a step. The mark would vanish only if the middle
    // button or the command reached an Undo that has nothing to give back.
    f.Dot(0, 2, 2);
    f.view->OnMButtonDown(MK_MBUTTON, CPoint(400, 100));
    EXPECT_TRUE(f.view->OnCommand(ID_EDIT_UNDO));  // disabled: handled, but nothing happens
    EXPECT_EQ(f.FramePixel(0, 2, 2), kBlack);
}

TEST(ViewHistory, OneActionUndoneAndRedone) {
    ViewFixture f(1);
    f.Draw(5, 0);
    EXPECT_TRUE(Enabled(*f.view, ID_EDIT_UNDO));
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_EQ(f.FramePixel(0, 5, 0), kWhite);
    // One stroke moves the position from 0 to 1, and its Undo brings it back to 0, the bottom,
    // where only Redo is left.
    EXPECT_EQ(f.view->m_nHistoryPos, 0);
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_UNDO));
    EXPECT_TRUE(Enabled(*f.view, ID_EDIT_REDO));
    f.view->OnCommand(ID_EDIT_REDO);
    EXPECT_EQ(f.FramePixel(0, 5, 0), kBlack);
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_REDO));
    EXPECT_TRUE(Enabled(*f.view, ID_EDIT_UNDO));
}

TEST(ViewHistory, UndoAndRedoAreChangesForTheRecoveryCopyButNotForTheModifiedFlag) {
    ViewFixture f(1);
    f.Draw(5, 0);
    f.doc.SetModifiedFlag(true);
    // The change count is compared by growth, not by an exact amount, so a step may raise it by
    // more than one. It has to grow on Undo as well as on Redo, since both alter the pictures.
    const std::uint64_t nBefore = f.doc.GetChangeCount();
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_GT(f.doc.GetChangeCount(), nBefore);
    const std::uint64_t nUndone = f.doc.GetChangeCount();
    f.view->OnCommand(ID_EDIT_REDO);
    EXPECT_GT(f.doc.GetChangeCount(), nUndone);
    // Saved, then undone: the flag stays as the framework leaves it.
    f.doc.SetModifiedFlag(false);
    // The flag was just reset by hand, so if Undo set it, the last expectation would fail.
    f.view->OnCommand(ID_EDIT_UNDO);
    EXPECT_FALSE(f.doc.IsModified());
}

TEST(ViewHistory, TheExampleFromPositionFour) {
    ViewFixture f(1);
    for (int i = 0; i < 4; ++i)
        f.Draw(i, 0);
    // Position and top move together as long as nothing is undone: four strokes give 4 and 4, a
    // fifth gives 5 and 5. An Undo then takes the position back to 4, and the step above it is
    // what Redo offers.
    ASSERT_EQ(f.view->m_nHistoryPos, 4);
    ASSERT_EQ(f.view->m_nHistoryTop, 4);

    f.Draw(10, 0);
    EXPECT_EQ(f.view->m_nHistoryPos, 5);
    EXPECT_EQ(f.view->m_nHistoryTop, 5);

    f.view->OnEditUndo();
    EXPECT_EQ(f.view->m_nHistoryPos, 4);
    EXPECT_TRUE(f.view->m_bCanUndo);
    EXPECT_TRUE(f.view->m_bCanRedo);
    EXPECT_EQ(f.FramePixel(0, 10, 0), kWhite);
    // The four dots at x 0 to 3 are still there, so the Undo took back the fifth stroke alone.
    EXPECT_EQ(DotsOnRow0(f, 0), 4);

    f.view->OnEditRedo();
    EXPECT_EQ(f.view->m_nHistoryPos, 5);
    EXPECT_TRUE(f.view->m_bCanUndo);
    EXPECT_FALSE(f.view->m_bCanRedo);
    EXPECT_EQ(f.FramePixel(0, 10, 0), kBlack);
}

TEST(ViewHistory, UndoUndoRedoRedo) {
    ViewFixture f(1);
    f.Draw(1, 0);
    f.Draw(2, 0);
    f.view->OnEditUndo();
    f.view->OnEditUndo();
    EXPECT_EQ(DotsOnRow0(f, 0), 0);
    EXPECT_FALSE(f.view->m_bCanUndo);
    f.view->OnEditRedo();
    EXPECT_EQ(DotsOnRow0(f, 0), 1);
    // One of the two undone steps is still ahead, so Redo has to stay enabled until the second one
    // is back.
    EXPECT_TRUE(f.view->m_bCanRedo);
    f.view->OnEditRedo();
    EXPECT_EQ(DotsOnRow0(f, 0), 2);
    EXPECT_FALSE(f.view->m_bCanRedo);
}

TEST(ViewHistory, NewActionAfterUndoDropsTheRedoSteps) {
    ViewFixture f(1);
    f.Draw(1, 0);
    f.Draw(2, 0);
    f.view->OnEditUndo();
    f.Draw(3, 0);
    // The position went 2, 1, 2: the new stroke takes the place of the undone one, so the top is 2
    // and not 3.
    EXPECT_EQ(f.view->m_nHistoryTop, 2);
    EXPECT_FALSE(f.view->m_bCanRedo);
    f.view->OnCommand(ID_EDIT_REDO);  // disabled
    EXPECT_EQ(f.FramePixel(0, 2, 0), kWhite);
    // Two Undos take back the dots at 3 and 1. If the dropped step of dot 2 were still in the
    // chain, a dot would be left or come back here.
    f.view->OnEditUndo();
    f.view->OnEditUndo();
    EXPECT_EQ(DotsOnRow0(f, 0), 0);
}

TEST(ViewHistory, MoreStepsThanSlotsKeepTheLatest99) {
    ViewFixture f(1);
    for (int i = 0; i < 130; ++i) {
        f.Draw(i, 0);
        // Neighbouring steps share a picture, so n steps need n + 1 slots. The highest position is
        // therefore the last slot index, and it must hold after every stroke, not only at the end.
        ASSERT_LE(f.view->m_nHistoryPos, HISTORY_SLOTS - 1);
    }
    ASSERT_EQ(DotsOnRow0(f, 0), 130);
    int nUndone = 0;
    while (f.view->m_bCanUndo) {
        f.view->OnEditUndo();
        ++nUndone;
        // Ends the test if Undo never becomes disabled, instead of looping forever.
        ASSERT_LE(nUndone, 200);
    }
    EXPECT_EQ(nUndone, 99);
    // The 31 oldest strokes have lost their steps but not their dots: Undo stops at the oldest
    // picture still held, which shows 130 - 99 = 31 dots.
    EXPECT_EQ(DotsOnRow0(f, 0), 130 - 99);
    EXPECT_GE(f.view->m_nHistoryPos, 0);
    while (f.view->m_bCanRedo)
        f.view->OnEditRedo();
    EXPECT_EQ(DotsOnRow0(f, 0), 130);
}

TEST(ViewHistory, AnAdvancePastTheLastSlotDropsTheOldestStep) {
    ViewFixture f(1);
    for (int i = 0; i < 99; ++i)
        f.Draw(i, 0);
    ASSERT_EQ(f.view->m_nHistoryPos, 99);
    // A release that records nothing after its advance (the fill).
    f.view->TakeSnapshot(HISTORY_PICTURE);
    // The snapshot has to come before this dot, as it is the picture Undo returns to. With the
    // position already at 99, the advance cannot go to 100: the oldest step gives way and the
    // position stays at 99.
    f.Dot(0, 120, 0);
    f.view->AdvanceHistoryPos();
    f.view->EndHistoryGesture();
    ASSERT_EQ(f.view->m_nHistoryPos, 99);
    f.view->OnEditUndo();
    EXPECT_EQ(f.view->m_nHistoryPos, 98);
    EXPECT_EQ(f.FramePixel(0, 120, 0), kWhite);
    // No second picture was recorded by hand after the dot, yet Redo has to bring the dot back, so
    // the picture as it was before the Undo must not be lost.
    f.view->OnEditRedo();
    EXPECT_EQ(f.FramePixel(0, 120, 0), kBlack);
}

TEST(ViewHistory, UndoGoesBackToTheFrameOfTheStep) {
    ViewFixture f(3);
    // A time of its own for frame 0 lets the later SetDuration call prove that the Undo showed
    // this frame's time.
    f.doc.SetFrameTime(0, 25);
    f.Draw(1, 1);           // on frame 0
    f.view->OnFrameNext();  // the Right key keeps the history
    f.Draw(2, 2);           // on frame 1
    EXPECT_TRUE(Enabled(*f.view, ID_EDIT_UNDO));

    f.view->OnEditUndo();
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_EQ(f.FramePixel(1, 2, 2), kWhite);
    EXPECT_EQ(f.FramePixel(0, 1, 1), kBlack);

    // Emptied so that the comparison below sees only what the second Undo sends to the frame
    // window.
    f.frameWnd.calls.clear();
    f.view->OnEditUndo();
    EXPECT_EQ(f.view->m_nCurFrame, 0);  // made current first, then undone there
    EXPECT_EQ(f.FramePixel(0, 1, 1), kWhite);
    EXPECT_EQ(f.FramePixel(1, 1, 1), kWhite);  // nothing copied onto frame 1
    EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{"SetDuration 25"});

    // The view is already on frame 0, so the first Redo stays there. The second has to go to frame
    // 1 before it puts its picture back, or the dot at 2, 2 would land on frame 0.
    f.view->OnEditRedo();
    EXPECT_EQ(f.FramePixel(0, 1, 1), kBlack);
    f.view->OnEditRedo();
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_EQ(f.FramePixel(1, 2, 2), kBlack);
    EXPECT_EQ(f.FramePixel(0, 2, 2), kWhite);

    // Once more down and up: every picture lands on its own frame.
    f.view->OnEditUndo();
    f.view->OnEditUndo();
    EXPECT_EQ(f.FramePixel(1, 1, 1), kWhite);
    EXPECT_EQ(f.FramePixel(1, 2, 2), kWhite);
    EXPECT_EQ(f.FramePixel(0, 1, 1), kWhite);
    f.view->OnEditRedo();
    f.view->OnEditRedo();
    EXPECT_EQ(f.FramePixel(0, 1, 1), kBlack);
    EXPECT_EQ(f.FramePixel(1, 2, 2), kBlack);
    EXPECT_EQ(f.FramePixel(1, 1, 1), kWhite);
}

TEST(ViewHistory, ArrowKeysKeepUndoTheNavigatorDisablesIt) {
    ViewFixture f(3);
    f.Draw(1, 1);
    f.view->OnCommand(ID_FRAME_NEXT);
    f.view->OnCommand(ID_FRAME_PREVIOUS);
    EXPECT_TRUE(Enabled(*f.view, ID_EDIT_UNDO));
    f.view->OnEditUndo();
    EXPECT_TRUE(Enabled(*f.view, ID_EDIT_REDO));
    // The only stroke is already undone, so Undo is off before this move; the loss of Redo is what
    // shows the effect of the navigator.
    f.view->OnCommand(ID_NAV_FORWARD_ONE);
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_REDO));
}

TEST(ViewHistory, MiddleButtonUndoes) {
    ViewFixture f(1);
    f.Draw(3, 3);
    f.view->OnMButtonDown(MK_MBUTTON, CPoint(0, 0));
    EXPECT_EQ(f.FramePixel(0, 3, 3), kWhite);
}

TEST(ViewHistory, ClearFrameIsUndoneAndRedone) {
    ViewFixture f(2);
    f.Draw(4, 4);
    // Set straight on the document, so it is no step of its own. Clear resets the time to 0 along
    // with the picture, and its Undo has to give back both.
    f.doc.SetFrameTime(0, 50);
    f.view->OnCommand(ID_FRAME_CLEAR);
    EXPECT_EQ(f.FramePixel(0, 4, 4), kWhite);
    f.frameWnd.calls.clear();
    f.view->OnEditUndo();
    EXPECT_EQ(f.FramePixel(0, 4, 4), kBlack);
    EXPECT_EQ(f.doc.GetFrameTime(0), 50);
    EXPECT_EQ(f.frameWnd.calls, std::vector<std::string>{"SetDuration 50"});
    f.view->OnEditRedo();
    EXPECT_EQ(f.FramePixel(0, 4, 4), kWhite);
    EXPECT_EQ(f.doc.GetFrameTime(0), 0);
    f.view->OnEditUndo();
    f.view->OnEditUndo();  // and the drawing before it
    EXPECT_EQ(f.FramePixel(0, 4, 4), kWhite);
    // Two steps were recorded, the stroke and the clear, and both are now undone; the directly set
    // time adds no third.
    EXPECT_FALSE(f.view->m_bCanUndo);
}

TEST(ViewHistory, DeleteFrameIsUndoneAtItsIndexWithItsTime) {
    ViewFixture f(3);
    f.Dot(1, 6, 6);
    f.doc.SetFrameTime(1, 40);
    f.Dot(2, 7, 7);
    // Setting the index directly selects the frame without running a move command, so the deletion
    // is the only step in the history.
    f.view->m_nCurFrame = 1;
    f.view->OnCommand(ID_FRAME_DELETE);
    ASSERT_EQ(f.doc.GetFrameCount(), 2);
    // The old frame 2 has moved down to index 1. Undo has to insert the deleted frame before it,
    // which pushes it back to index 2.
    EXPECT_EQ(f.FramePixel(1, 7, 7), kBlack);

    f.view->OnEditUndo();
    ASSERT_EQ(f.doc.GetFrameCount(), 3);
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_EQ(f.FramePixel(1, 6, 6), kBlack);
    EXPECT_EQ(f.doc.GetFrameTime(1), 40);
    EXPECT_EQ(f.FramePixel(2, 7, 7), kBlack);

    f.view->OnEditRedo();
    ASSERT_EQ(f.doc.GetFrameCount(), 2);
    EXPECT_EQ(f.FramePixel(1, 7, 7), kBlack);
    f.view->OnEditUndo();
    EXPECT_EQ(f.FramePixel(1, 6, 6), kBlack);
    EXPECT_EQ(f.doc.GetFrameTime(1), 40);
}

// Undoing or redoing a frame step shows the frame's own neighbours, its own time and the new
// frame count, as the frame command did.
TEST(ViewHistory, FrameStepsUndoneAndRedoneRefreshOverlaysDurationAndSegmentRange) {
    ViewFixture f(4);
    f.Dot(2, 7, 7);  // the next frame once frame 1 is back
    f.Dot(3, 9, 9);  // the frame after that
    f.doc.SetFrameTime(1, 40);
    f.view->m_nCurFrame = 1;
    f.view->OnCommand(ID_FRAME_DELETE);
    // With old frame 1 gone, old frame 2 is current and old frame 3, with its dot at 9, 9, is the
    // next one and gets the tint.
    ASSERT_EQ(f.OverlayPixel(9, 9), kNextTint);

    f.frameWnd.calls.clear();
    f.view->OnEditUndo();
    ASSERT_EQ(f.doc.GetFrameCount(), 4);
    EXPECT_EQ(f.OverlayPixel(7, 7), kNextTint);
    // After the Undo the next frame is the one with the dot at 7, 7. A tint left at 9, 9 would
    // mean that the overlay was not rebuilt for the new neighbours.
    EXPECT_EQ(f.OverlayPixel(9, 9), kWhite);
    EXPECT_EQ(f.WorkPixel(9, 9), kWhite);
    EXPECT_EQ(f.frameWnd.nSegmentRange, 4);
    const std::vector<std::string>& calls = f.frameWnd.calls;
    // Searched for rather than compared with the whole list, so other calls made during the Undo
    // do not matter here.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetDuration 40"), calls.end());

    f.view->OnEditRedo();
    EXPECT_EQ(f.frameWnd.nSegmentRange, 3);
    EXPECT_EQ(f.OverlayPixel(9, 9), kNextTint);

    // Three frames are left, and the one after frame 0 has the dot at 7, 7. Inserting makes four;
    // the Undo has to bring back both the range of 3 and that neighbour's tint.
    f.view->m_nCurFrame = 0;
    f.view->OnCommand(ID_FRAME_INSERT);
    f.view->OnEditUndo();
    EXPECT_EQ(f.frameWnd.nSegmentRange, 3);
    EXPECT_EQ(f.OverlayPixel(7, 7), kNextTint);
}

TEST(ViewHistory, DeleteOfTheOnlyFrameIsUndoneWithoutAStrayFrame) {
    ViewFixture f(1);
    f.Dot(0, 3, 3);
    f.doc.SetFrameTime(0, 12);
    f.view->OnCommand(ID_FRAME_DELETE);
    // The animation never falls to zero frames: deleting the only one leaves a blank frame. Undo
    // has to put the old frame in its place, as adding it beside the blank one would give two.
    ASSERT_EQ(f.doc.GetFrameCount(), 1);
    EXPECT_EQ(f.FramePixel(0, 3, 3), kWhite);
    f.view->OnEditUndo();
    ASSERT_EQ(f.doc.GetFrameCount(), 1);
    EXPECT_EQ(f.FramePixel(0, 3, 3), kBlack);
    EXPECT_EQ(f.doc.GetFrameTime(0), 12);
    f.view->OnEditRedo();
    ASSERT_EQ(f.doc.GetFrameCount(), 1);
    EXPECT_EQ(f.FramePixel(0, 3, 3), kWhite);
}

TEST(ViewHistory, DeleteOfTheLastFrameIsUndoneAtTheEnd) {
    ViewFixture f(3);
    f.Dot(2, 5, 5);
    f.view->m_nCurFrame = 2;
    f.view->OnCommand(ID_FRAME_DELETE);
    // No frame follows the deleted one, so the current index falls back from 2 to 1. Undo must use
    // the index kept with the step, since inserting at the current index would put the frame one
    // place too early.
    ASSERT_EQ(f.view->m_nCurFrame, 1);
    f.view->OnEditUndo();
    ASSERT_EQ(f.doc.GetFrameCount(), 3);
    EXPECT_EQ(f.view->m_nCurFrame, 2);
    EXPECT_EQ(f.FramePixel(2, 5, 5), kBlack);
    EXPECT_EQ(f.FramePixel(1, 5, 5), kWhite);
}

TEST(ViewHistory, InsertFrameIsUndoneAndRedone) {
    ViewFixture f(3);
    f.Dot(1, 8, 8);
    f.view->m_nCurFrame = 1;
    f.view->OnCommand(ID_FRAME_INSERT);
    ASSERT_EQ(f.doc.GetFrameCount(), 4);
    f.view->OnEditUndo();
    ASSERT_EQ(f.doc.GetFrameCount(), 3);
    // The insert put a blank frame at index 1 and pushed the dotted one to 2. Undo removes the
    // blank one, so the dot is back at 1 and the current index does not change.
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_EQ(f.FramePixel(1, 8, 8), kBlack);
    f.view->OnEditRedo();
    ASSERT_EQ(f.doc.GetFrameCount(), 4);
    EXPECT_EQ(f.view->m_nCurFrame, 1);
    EXPECT_EQ(f.FramePixel(1, 8, 8), kWhite);
    EXPECT_EQ(f.FramePixel(2, 8, 8), kBlack);
}

TEST(ViewHistory, NothingBelowANewAnimationIsUndone) {
    ViewFixture f(1);
    f.Draw(1, 0);
    f.Draw(2, 0);
    f.Reattach();
    EXPECT_FALSE(f.view->m_bCanUndo);
    // Reattaching does not reset the position to 0. It stays at 2, and that position becomes the
    // new bottom, so the next stroke goes to 3 and can be undone down to 2 but no further.
    EXPECT_EQ(f.view->m_nHistoryPos, 2);
    f.Draw(3, 0);
    f.view->OnEditUndo();
    EXPECT_EQ(f.FramePixel(0, 3, 0), kWhite);
    EXPECT_EQ(f.FramePixel(0, 2, 0), kBlack);
    EXPECT_FALSE(f.view->m_bCanUndo);
    f.view->OnEditUndo();  // asked directly all the same: the old pictures stay out of reach
    EXPECT_EQ(f.FramePixel(0, 2, 0), kBlack);
}

// The slots wrap after a new animation: every step above the new bottom stays undoable, as the
// bottom follows the pictures down when the oldest are dropped.
TEST(ViewHistory, AWrapAfterANewAnimationKeepsEveryStepTheSlotsHold) {
    ViewFixture f(1, CSize(160, 2));
    // The lambda returns the bytes by value, so the pictures collected below do not change as
    // later strokes are drawn.
    auto picture = [&f] { return f.doc.GetFrameBitmap(0)->Data()->mono; };
    for (int i = 0; i < 50; ++i)
        f.Draw(i, 0);
    f.Reattach();
    // Entry 0 is the picture at the new bottom and entry k the one after k strokes, so after
    // nUndone Undos entry 80 - nUndone is due.
    std::vector<std::vector<BYTE>> pictures{picture()};
    for (int i = 0; i < 80; ++i) {
        // Row 1 is still white, while row 0 has dots at x 0 to 49; a stroke there would at first
        // change nothing. The position would reach 50 + 80 = 130, so 31 old steps are dropped to
        // keep it at 99. The bottom has to move with them from 50 to 19, which leaves exactly 99 -
        // 19 = 80 steps to undo.
        f.Draw(i, 1);
        pictures.push_back(picture());
    }
    for (int nUndone = 1; nUndone <= 80; ++nUndone) {
        ASSERT_TRUE(Enabled(*f.view, ID_EDIT_UNDO)) << "undo " << nUndone;
        f.view->OnCommand(ID_EDIT_UNDO);
        ASSERT_EQ(picture(), pictures[80 - nUndone]) << "undo " << nUndone;
    }
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_UNDO));
}

TEST(ViewHistory, ClearHistoryDisablesBothCommands) {
    ViewFixture f(1);
    f.Draw(1, 0);
    f.Draw(2, 0);
    f.view->OnEditUndo();
    f.view->ClearHistory();
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_UNDO));
    EXPECT_FALSE(Enabled(*f.view, ID_EDIT_REDO));
    // Called directly, past the disabled commands: the handlers themselves must leave the picture
    // alone, so the one dot that remained after the Undo stays.
    f.view->OnEditUndo();
    f.view->OnEditRedo();
    EXPECT_EQ(DotsOnRow0(f, 0), 1);
}

TEST(ViewHistory, ByteLimitKeepsFewerStepsForLargeFrames) {
    ViewFixture f(1, CSize(160, 120));
    const std::size_t nSlotBytes = 20 * 120;  // stride 20 bytes
    // 160 pixels at one bit each make 20 bytes a row, so a picture takes 2400 bytes and the limit
    // of 24000 holds ten. Ten pictures bound nine steps, so 25 strokes leave 16 that cannot be
    // undone.
    f.view->SetHistoryByteLimit(10 * nSlotBytes);
    EXPECT_EQ(f.view->m_nHistoryCapacity, 10);
    for (int i = 0; i < 25; ++i)
        f.Draw(i, 0);
    int nAllocated = 0;
    for (const auto& pSlot : f.view->m_pbmHistory)
        nAllocated += pSlot != nullptr;
    EXPECT_LE(nAllocated, 10);
    int nUndone = 0;
    while (f.view->m_bCanUndo && nUndone < 100) {
        f.view->OnEditUndo();
        ++nUndone;
    }
    EXPECT_EQ(nUndone, 9);
    EXPECT_EQ(DotsOnRow0(f, 0), 25 - 9);
}

TEST(ViewHistory, SlotsAreAllocatedOnlyWhenWritten) {
    ViewFixture f(1, CSize(1024, 1024));
    for (const auto& pSlot : f.view->m_pbmHistory)
        EXPECT_EQ(pSlot, nullptr);
    f.Draw(0, 0);
    int nAllocated = 0;
    for (const auto& pSlot : f.view->m_pbmHistory)
        nAllocated += pSlot != nullptr;
    // One stroke needs the picture before it and the picture after it; the other slots must stay
    // empty, as each would cost 128 KiB at this frame size.
    EXPECT_EQ(nAllocated, 2);
}

TEST(ViewHistory, NoHistoryWhenOneSlotExceedsTheLimit) {
    ViewFixture f(1);
    // 100 bytes cannot hold even one picture of this frame. The stroke still has to be drawn, only
    // without a step, and a direct Undo must leave it.
    f.view->SetHistoryByteLimit(100);
    f.Draw(1, 0);
    EXPECT_FALSE(f.view->m_bCanUndo);
    f.view->OnEditUndo();
    EXPECT_EQ(f.FramePixel(0, 1, 0), kBlack);
    // The commands recorded in two halves offer no Undo either.
    for (const UINT nID : {ID_SEL_MIRROR_HORZ, ID_SEL_MIRROR_VERT, ID_SEL_NEGATIVE}) {
        f.view->OnCommand(nID);
        EXPECT_FALSE(Enabled(*f.view, ID_EDIT_UNDO)) << nID;
    }
}

TEST(ViewHistory, MoreFrameCommandsThanSlotsStayUndoable) {
    ViewFixture f(1);
    for (int i = 0; i < 110; ++i) {
        f.view->OnCommand(ID_FRAME_INSERT);
        ASSERT_LE(f.view->m_nHistoryPos, HISTORY_SLOTS - 1);
    }
    ASSERT_EQ(f.doc.GetFrameCount(), 111);
    int nUndone = 0;
    while (f.view->m_bCanUndo && nUndone < 200) {
        f.view->OnEditUndo();
        ++nUndone;
    }
    EXPECT_EQ(nUndone, 99);
    // The frames left are the first one and the 11 whose insert steps were dropped: 1 + 110 - 99 =
    // 12.
    EXPECT_EQ(f.doc.GetFrameCount(), 111 - 99);
}

TEST(ViewHistory, AnAbandonedGestureEndsTheRedoSteps) {
    ViewFixture f(2);
    f.Draw(1, 1);  // frame 0
    f.Draw(2, 2);
    f.view->OnEditUndo();
    f.view->OnCommand(ID_FRAME_NEXT);
    f.view->TakeSnapshot(HISTORY_PICTURE);  // a press on frame 1 whose gesture is cancelled
    // Nothing was drawn or advanced after the press, so this Undo must pass over its snapshot and
    // take back the first stroke, on frame 0.
    f.view->OnEditUndo();
    EXPECT_EQ(f.FramePixel(0, 1, 1), kWhite);
    // Redoes whatever is left, which has to be the first stroke alone: the press on frame 1 ended
    // the step of the second.
    while (f.view->m_bCanRedo)
        f.view->OnEditRedo();
    EXPECT_EQ(f.FramePixel(0, 1, 1), kBlack);
    EXPECT_EQ(f.FramePixel(0, 2, 2), kWhite);  // undone before the press: stays undone
    EXPECT_EQ(f.FramePixel(1, 2, 2), kWhite);  // and never lands on frame 1
}

// Random sequences of recorded changes, frame moves, Undo and Redo, checked against a model
// that keeps whole copies of the animation: every Undo must give back exactly the animation
// before the step, every Redo exactly the one after it, whatever frames were current between.

#include <gtest/gtest.h>

#include <random>

#include "view/AnimationCopy.h"
#include "view/ViewFakes.h"

namespace {

// nSlots: how many slots the byte limit leaves; the history keeps one step fewer.
void RunModel(int nSlots, unsigned nSeeds, int nSteps) {
    for (unsigned seed = 1; seed <= nSeeds; ++seed) {
        ViewFixture f(3, CSize(17, 5));  // 20 bytes a slot
        for (int i = 0; i < 3; ++i)
            f.doc.SetFrameTime(i, 10 * (i + 1));
        // The frames that frame commands keep count in the limit as well: a limit of a few
        // slots is tried with pictures alone.
        const bool bFrameCommands = nSlots == HISTORY_SLOTS;
        if (!bFrameCommands)
            f.view->SetHistoryByteLimit(static_cast<std::size_t>(nSlots) * 20);
        CKalvettoView& v = *f.view;
        std::mt19937 rng(seed);
        auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        std::vector<CAnimationCopy> undo;  // the animation before each undoable step
        std::vector<CAnimationCopy> redo;  // the animation after each redoable step
        bool bCanUndo = false;
        bool bCanRedo = false;
        int step = 0;
        auto where = [&] {
            return "seed " + std::to_string(seed) + " step " + std::to_string(step);
        };

        auto recorded = [&](const CAnimationCopy& before) {
            undo.push_back(before);
            if (undo.size() > static_cast<std::size_t>(nSlots - 1))
                undo.erase(undo.begin());
            redo.clear();
            bCanUndo = true;
            bCanRedo = false;
        };
        auto doUndo = [&] {
            const CAnimationCopy before = CopyAnimation(f.doc);
            v.OnCommand(ID_EDIT_UNDO);
            if (!bCanUndo) {
                EXPECT_EQ(CopyAnimation(f.doc), before) << where();
                return;
            }
            ASSERT_FALSE(undo.empty()) << where();
            EXPECT_EQ(CopyAnimation(f.doc), undo.back()) << where();
            redo.push_back(before);
            undo.pop_back();
            bCanUndo = !undo.empty();
            bCanRedo = true;
        };
        auto doRedo = [&] {
            const CAnimationCopy before = CopyAnimation(f.doc);
            v.OnCommand(ID_EDIT_REDO);
            if (!bCanRedo) {
                EXPECT_EQ(CopyAnimation(f.doc), before) << where();
                return;
            }
            ASSERT_FALSE(redo.empty()) << where();
            EXPECT_EQ(CopyAnimation(f.doc), redo.back()) << where();
            undo.push_back(before);
            redo.pop_back();
            bCanUndo = true;
            bCanRedo = !redo.empty();
        };

        for (step = 0; step < nSteps; ++step) {
            const int n = f.doc.GetFrameCount();
            const CAnimationCopy before = CopyAnimation(f.doc);
            int nOp = pick(10);
            if (!bFrameCommands && nOp >= 2 && nOp <= 4)
                nOp = 0;
            switch (nOp) {
                case 0:
                case 1:
                    f.Draw(pick(17), pick(5));
                    recorded(before);
                    break;
                case 2:
                    v.OnCommand(ID_FRAME_CLEAR);
                    recorded(before);
                    break;
                case 3:
                    v.OnCommand(ID_FRAME_DELETE);
                    recorded(before);
                    break;
                case 4:
                    if (n < 8) {
                        v.OnCommand(ID_FRAME_INSERT);
                        recorded(before);
                    }
                    break;
                case 5:  // Left and Right keep the history's state
                    if (pick(2) && v.m_nCurFrame > 0) {
                        v.OnCommand(ID_FRAME_PREVIOUS);
                    } else if (v.m_nCurFrame < n - 1) {
                        v.OnCommand(ID_FRAME_NEXT);
                    }
                    break;
                case 6:
                    v.OnCommand(pick(2) ? ID_NAV_FORWARD_ONE : ID_NAV_BACK_TEN);
                    bCanUndo = bCanRedo = false;
                    break;
                case 7:
                case 8:
                    for (int k = 1 + pick(4); k > 0; --k)
                        doUndo();
                    break;
                default:
                    for (int k = 1 + pick(4); k > 0; --k)
                        doRedo();
                    break;
            }
            if (::testing::Test::HasFailure())
                return;
            ASSERT_EQ(v.m_bCanUndo != FALSE, bCanUndo) << where();
            ASSERT_EQ(v.m_bCanRedo != FALSE, bCanRedo) << where();
            ASSERT_GE(f.doc.GetFrameCount(), 1) << where();
            ASSERT_GE(v.m_nCurFrame, 0) << where();
            ASSERT_LT(v.m_nCurFrame, f.doc.GetFrameCount()) << where();
        }
    }
}

}  // namespace

TEST(ViewHistoryModel, UndoAndRedoGiveBackExactlyTheAnimation) {
    RunModel(HISTORY_SLOTS, 60, 300);
}

TEST(ViewHistoryModel, AByteLimitOfSixSlotsKeepsFiveSteps) {
    RunModel(6, 60, 200);
}

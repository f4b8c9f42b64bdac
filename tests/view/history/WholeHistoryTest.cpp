// One history for the whole animation: random sequences of every change there is, with moves
// between frames by every path that keeps the history, then Undo all the way down and Redo all
// the way up, each checked against a whole copy of the animation (pictures, frame identities in
// order, times) taken after every step.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "view/AnimationCopy.h"
#include "view/PlayerViewFakes.h"
#include "view/ViewFakes.h"
#include "view/history/SelectSomeFrames.h"

namespace {

enum class Op {
    Draw, Move, Insert, Delete, DeleteSeveral, Duplicate, Reorder, Retime, Duration,
    DefaultTime, Clear, Negative, Mirror, Import, RightPastTheEnd, Count
};

struct Row {
    unsigned seed;
    int nSteps;
    std::size_t nByteLimit;  // 0: the default
};

class WholeHistory : public ::testing::TestWithParam<Row> {};

TEST_P(WholeHistory, EveryStepUndoneAndRedoneExactlyWhateverFramesWereVisited) {
    const Row row = GetParam();
    std::mt19937 rng(row.seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    ViewFixture f(4, CSize(17, 5));
    FakeViewDialogs dialogs;
    f.view->SetViewDialogsPort(&dialogs);
    if (row.nByteLimit != 0)
        f.view->SetHistoryByteLimit(row.nByteLimit);
    CKalvettoView& v = *f.view;

    std::vector<CAnimationCopy> copies{CopyAnimation(f.doc)};
    // For a drawing step, the frame it drew on: Undo and Redo must make that frame current.
    std::vector<std::uint64_t> drawnOn{0};
    const auto where = [&](const std::string& what, std::size_t k) {
        return "seed " + std::to_string(row.seed) + " " + what + " " + std::to_string(k);
    };
    const auto selectSome = [&] { SelectSomeFrames(v, f.doc.GetFrameCount(), pick); };
    // Every way to another frame that keeps the history.
    const auto moveTo = [&](int nFrame) {
        const int nLast = f.doc.GetFrameCount() - 1;
        switch (pick(4)) {
            case 0:
                v.OnCommand(ID_TIMELINE_GOTO_FIRST + nFrame);
                break;
            case 1:  // the step keys, from the nearer end
                v.OnCommand(nFrame <= nLast / 2 ? ID_FRAME_GO_FIRST : ID_FRAME_GO_LAST);
                while (v.m_nCurFrame > nFrame)
                    v.OnCommand(ID_FRAME_STEP_BACK);
                while (v.m_nCurFrame < nFrame)
                    v.OnCommand(ID_FRAME_STEP_FORWARD);
                break;
            case 2:
                v.GoToFrameKeepingHistory(nFrame);
                break;
            default:  // Left and Right
                while (v.m_nCurFrame > nFrame)
                    v.OnCommand(ID_FRAME_PREVIOUS);
                while (v.m_nCurFrame < nFrame)
                    v.OnCommand(ID_FRAME_NEXT);
                break;
        }
    };

    int nRecorded = 0;
    std::uint64_t nTypedOn = 0;
    for (int step = 0; step < row.nSteps; ++step) {
        const int n = f.doc.GetFrameCount();
        const bool bRoom = n < 12;
        const CAnimationCopy before = CopyAnimation(f.doc);
        const BOOL bCanUndo = v.m_bCanUndo;
        std::uint64_t nDrawnOn = 0;
        const auto op = static_cast<Op>(pick(static_cast<int>(Op::Count)));
        // Nothing happened since the last Duration step on this frame: typing goes on in it.
        const bool bTypingOn = op == Op::Duration && nRecorded > 0 &&
                               v.m_nTimeStepSerial == v.m_nHistorySerial &&
                               nTypedOn == f.doc.GetFrameId(v.m_nCurFrame);
        switch (op) {
            case Op::Draw: {
                moveTo(pick(n));
                const int x = pick(17);
                const int y = pick(5);
                if (f.FramePixel(v.m_nCurFrame, x, y) == kBlack)
                    continue;  // a dot on black would change nothing
                nDrawnOn = f.doc.GetFrameId(v.m_nCurFrame);
                f.Draw(x, y);
                break;
            }
            case Op::Move:
                moveTo(pick(n));
                ASSERT_EQ(CopyAnimation(f.doc), before) << where("move", step);
                ASSERT_EQ(v.m_bCanUndo, bCanUndo) << where("move", step);
                continue;
            case Op::Insert:
                if (!bRoom)
                    continue;
                v.OnCommand(ID_FRAME_INSERT);
                break;
            case Op::Delete:
                v.OnCommand(ID_FRAME_DELETE);
                break;
            case Op::DeleteSeveral:
                selectSome();
                v.DeleteSelectedFrames();
                break;
            case Op::Duplicate:
                if (!bRoom)
                    continue;
                selectSome();
                v.OnFrameDuplicate();
                break;
            case Op::Reorder:
                selectSome();
                if (!v.MoveSelectedFrames(pick(n + 1)))
                    continue;
                break;
            case Op::Retime: {
                selectSome();
                const int t = 1 + pick(9);
                if (f.doc.GetFrameTime(v.m_nCurFrame) == t)
                    continue;
                v.SetSelectedFramesTime(t);
                break;
            }
            case Op::Duration: {
                // Typing "2", then "25": one step.
                const int t = 2 + pick(5);
                if (f.doc.GetFrameTime(v.m_nCurFrame) == t * 10 + 5)
                    continue;
                v.SetCurrentFrameTime(t);
                v.SetCurrentFrameTime(t * 10 + 5);
                nTypedOn = f.doc.GetFrameId(v.m_nCurFrame);
                break;
            }
            case Op::DefaultTime:
                dialogs.answers = {before.nDefault + 1 + pick(3)};
                v.OnCommand(ID_VIEW_PROPERTIES);
                break;
            case Op::Clear:
                v.OnCommand(ID_FRAME_CLEAR);
                break;
            case Op::Negative:
                v.OnCommand(ID_SEL_NEGATIVE);
                break;
            case Op::Mirror:
                v.OnCommand(pick(2) ? ID_SEL_MIRROR_HORZ : ID_SEL_MIRROR_VERT);
                break;
            case Op::Import: {
                if (!bRoom)
                    continue;
                CKalvettoDoc imported;
                imported.SetFrameSize(f.doc.GetFrameSize());
                for (int k = 1 + pick(3); k > 0; --k) {
                    imported.AddFrame();
                    BitmapData& d = *imported.GetFrameBitmap(imported.GetFrameCount() - 1)->Data();
                    for (BYTE& b : d.mono)
                        b = static_cast<BYTE>(rng());
                    imported.SetFrameTime(imported.GetFrameCount() - 1, pick(4));
                }
                ASSERT_TRUE(v.InsertImportedFrames(imported, "x.gif"));
                break;
            }
            case Op::RightPastTheEnd:
                if (!bRoom)
                    continue;
                moveTo(n - 1);
                v.OnCommand(ID_FRAME_NEXT);
                break;
            case Op::Count:
                break;
        }
        const CAnimationCopy after = CopyAnimation(f.doc);
        // Every operation here changes the animation and records one step, except a mirror of
        // a symmetric picture, which records a step that changes nothing.
        if (after == before && op != Op::Mirror)
            continue;
        if (!v.m_bCanUndo) {
            // A change larger than the whole limit stands without Undo, and nothing before it
            // can be undone either.
            ASSERT_NE(row.nByteLimit, 0u) << where("op", static_cast<std::size_t>(op));
            copies = {after};
            drawnOn = {0};
            nRecorded = 0;
            continue;
        }
        if (bTypingOn) {
            copies.back() = after;  // the field's run of typing on one frame: one step
            continue;
        }
        copies.push_back(after);
        drawnOn.push_back(nDrawnOn);
        ++nRecorded;
        moveTo(pick(f.doc.GetFrameCount()));
    }

    const int nKept = std::min(nRecorded, HISTORY_SLOTS - 1);
    int nUndone = 0;
    for (std::size_t k = copies.size() - 1; k > 0 && v.m_bCanUndo; --k) {
        v.OnCommand(ID_EDIT_UNDO);
        ++nUndone;
        ASSERT_EQ(CopyAnimation(f.doc), copies[k - 1]) << where("undo", k);
        if (drawnOn[k] != 0) {
            ASSERT_EQ(f.doc.GetFrameId(v.m_nCurFrame), drawnOn[k]) << where("undo", k);
        }
        ASSERT_EQ(f.frameWnd.flashed.back().rfind("Undone: ", 0), 0u) << where("undo", k);
    }
    if (row.nByteLimit == 0) {
        EXPECT_EQ(nUndone, nKept);
    }
    EXPECT_GT(nUndone, 0);
    EXPECT_FALSE(v.m_bCanUndo);
    for (std::size_t k = copies.size() - static_cast<std::size_t>(nUndone); k < copies.size();
         ++k) {
        ASSERT_TRUE(v.m_bCanRedo) << where("redo", k);
        v.OnCommand(ID_EDIT_REDO);
        ASSERT_EQ(CopyAnimation(f.doc), copies[k]) << where("redo", k);
        if (drawnOn[k] != 0) {
            ASSERT_EQ(f.doc.GetFrameId(v.m_nCurFrame), drawnOn[k]) << where("redo", k);
        }
        ASSERT_EQ(f.frameWnd.flashed.back().rfind("Redone: ", 0), 0u) << where("redo", k);
    }
    EXPECT_FALSE(v.m_bCanRedo);
}

INSTANTIATE_TEST_SUITE_P(Seeds, WholeHistory,
                         ::testing::Values(Row{1, 200, 0}, Row{2, 200, 0}, Row{3, 200, 0},
                                           Row{4, 200, 0}, Row{5, 200, 0}, Row{6, 120, 0},
                                           // 20 bytes a frame: the frames the changes hold
                                           // make older steps give way
                                           Row{7, 200, 3000}, Row{8, 200, 3000}));

}  // namespace

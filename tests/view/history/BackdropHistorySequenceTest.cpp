// Random sequences of strokes on frames and into the backdrop, merges, lifts, frame edits,
// retimes, moves, Undo and Redo, checked after every operation against a model that is nothing
// but the list of whole animations taken after each change: k Undos give the animation k changes
// back, Redo goes forward again, and a new change drops what could have been redone. The history
// keeps at most HISTORY_SLOTS − 1 steps; the model drops its oldest in the same way. The byte
// limit stays at its default, far above what these small frames need. A failure names the seed,
// the operation's index and the operations so far, to replay it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "view/ViewFakes.h"
#include "view/history/SelectSomeFrames.h"

namespace {

constexpr int kWidth = 24;
constexpr int kHeight = 16;
constexpr int kMaxFrames = 10;

using Picture = std::vector<std::uint8_t>;  // one byte a pixel, 1: black

Picture ReadPicture(const CBitmap& bm) {
    Picture p(static_cast<std::size_t>(kWidth * kHeight));
    const BitmapData& d = *bm.Data();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            p[static_cast<std::size_t>(y * kWidth + x)] =
                (d.MonoRow(y)[x >> 3] & (0x80u >> (x & 7))) ? 0 : 1;
    return p;
}

bool IsBlank(const Picture& p) {
    return std::none_of(p.begin(), p.end(), [](std::uint8_t b) { return b != 0; });
}

// The animation as the user sees and saves it. A white backdrop shows as none and is written
// as none, so the two are one state.
struct State {
    std::vector<Picture> frames;
    std::vector<std::uint64_t> ids;
    std::vector<int> times;
    int nDefault = 0;
    std::optional<Picture> backdrop;
    bool operator==(const State&) const = default;
};

State TakeState(CKalvettoDoc& doc) {
    State s;
    for (int i = 0; i < doc.GetFrameCount(); ++i) {
        s.frames.push_back(ReadPicture(*doc.GetFrameBitmap(i)));
        s.ids.push_back(doc.GetFrameId(i));
        s.times.push_back(doc.GetFrameTime(i));
    }
    s.nDefault = doc.GetDefaultFrameTime();
    if (const CFrame* pBackdrop = static_cast<const CKalvettoDoc&>(doc).GetBackdrop()) {
        Picture p = ReadPicture(pBackdrop->m_bitmap);
        if (!IsBlank(p))
            s.backdrop = std::move(p);
    }
    return s;
}

std::string Describe(const State& s) {
    std::string text = std::to_string(s.frames.size()) + " frames, backdrop " +
                       (s.backdrop ? "yes" : "no") + ", times";
    for (int t : s.times)
        text += " " + std::to_string(t);
    return text;
}

// Merge: every frame takes the backdrop's black, and the backdrop goes.
State Merged(State s) {
    if (s.backdrop)
        for (Picture& frame : s.frames)
            for (std::size_t k = 0; k < frame.size(); ++k)
                frame[k] = static_cast<std::uint8_t>(frame[k] | (*s.backdrop)[k]);
    s.backdrop.reset();
    return s;
}

// Lift: what is black in every frame joins the backdrop and leaves the frames; none such, and
// nothing happens.
std::optional<State> Lifted(State s) {
    Picture common(static_cast<std::size_t>(kWidth * kHeight), 1);
    for (const Picture& frame : s.frames)
        for (std::size_t k = 0; k < frame.size(); ++k)
            common[k] = static_cast<std::uint8_t>(common[k] & frame[k]);
    if (IsBlank(common))
        return std::nullopt;
    Picture backdrop = s.backdrop.value_or(Picture(common.size(), 0));
    for (std::size_t k = 0; k < common.size(); ++k) {
        backdrop[k] = static_cast<std::uint8_t>(backdrop[k] | common[k]);
        for (Picture& frame : s.frames)
            frame[k] = static_cast<std::uint8_t>(frame[k] & ~common[k]);
    }
    s.backdrop = std::move(backdrop);
    return s;
}

enum class Op {
    Stroke, BackdropStroke, EditBackdrop, Merge, Lift, Insert, Delete, Duplicate, Reorder,
    SetTime, Move, Undo, Redo, Count
};

const char* OpName(Op op) {
    static const char* const kNames[] = {"stroke",  "backdrop-stroke", "edit-backdrop", "merge",
                                         "lift",    "insert",          "delete",        "duplicate",
                                         "reorder", "set-time",        "move",          "undo",
                                         "redo"};
    return kNames[static_cast<int>(op)];
}

// Where Undo and Redo of a step must leave the user: on the stroke's frame, in the backdrop,
// or on the frame the frame command left current on that side.
struct StepPlace {
    enum class Kind { Frame, Backdrop, Index, Any } kind = Kind::Any;
    std::uint64_t nFrameId = 0;
    int nBefore = 0;
    int nAfter = 0;
};

struct Row {
    unsigned seed;
    int nOps;
    // Now and then Undo and Redo in long runs, down to the oldest step; without them the
    // history grows past what it keeps.
    bool bLongRuns;
};

class BackdropHistory : public ::testing::TestWithParam<Row> {};

TEST_P(BackdropHistory, EveryUndoAndRedoGivesTheSnapshotOfThatManyChangesAway) {
    const Row row = GetParam();
    std::mt19937 rng(row.seed);
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    ViewFixture f(3, CSize(kWidth, kHeight));
    CKalvettoView& v = *f.view;
    CKalvettoDoc& doc = f.doc;

    // The model: the snapshots after each change, the one the animation is at, and the oldest
    // one Undo can still reach.
    std::vector<State> snaps{TakeState(doc)};
    std::vector<StepPlace> places{StepPlace{}};  // places[k]: the step into snaps[k]
    std::size_t nAt = 0;
    std::size_t nBottom = 0;

    std::string ops;
    int index = 0;
    const auto where = [&] {
        return "seed " + std::to_string(row.seed) + ", operation " + std::to_string(index) +
               ", operations:" + ops;
    };

    const auto selectSome = [&] { SelectSomeFrames(v, doc.GetFrameCount(), pick); };
    const auto moveTo = [&](int nFrame) {
        switch (pick(3)) {
            case 0:
                v.OnCommand(ID_TIMELINE_GOTO_FIRST + nFrame);
                break;
            case 1:
                v.GoToFrameKeepingHistory(nFrame);
                break;
            default:
                while (v.m_nCurFrame > nFrame)
                    v.OnCommand(ID_FRAME_PREVIOUS);
                while (v.m_nCurFrame < nFrame)
                    v.OnCommand(ID_FRAME_NEXT);
                break;
        }
    };
    // A pen stroke through a few points, black with the left button, white with the right.
    const auto stroke = [&] {
        const auto at = [&](int x, int y) {
            return CPoint(v.m_nMarginX + v.m_nZoom * x + v.m_nZoom / 2 - f.wnd.ptScroll.x,
                          v.m_nMarginY + v.m_nZoom * y + v.m_nZoom / 2 - f.wnd.ptScroll.y);
        };
        const bool bWhite = pick(4) == 0;
        const CPoint first = at(pick(kWidth), pick(kHeight));
        if (bWhite)
            v.OnRButtonDown(MK_RBUTTON, first);
        else
            v.OnLButtonDown(MK_LBUTTON, first);
        CPoint last = first;
        for (int k = pick(3); k > 0; --k) {
            last = at(pick(kWidth), pick(kHeight));
            v.OnMouseMove(bWhite ? MK_RBUTTON : MK_LBUTTON, last);
        }
        if (bWhite)
            v.OnRButtonUp(0, last);
        else
            v.OnLButtonUp(0, last);
    };
    const auto recorded = [&](const State& after, StepPlace place) {
        snaps.resize(nAt + 1);
        places.resize(nAt + 1);
        snaps.push_back(after);
        places.push_back(place);
        ++nAt;
        if (nAt - nBottom > static_cast<std::size_t>(HISTORY_SLOTS - 1))
            ++nBottom;
    };
    const auto checkPlace = [&](const StepPlace& place, bool bUndo) {
        switch (place.kind) {
            case StepPlace::Kind::Frame:
                EXPECT_FALSE(v.m_bEditBackdrop) << where();
                EXPECT_EQ(doc.GetFrameId(v.m_nCurFrame), place.nFrameId) << where();
                break;
            case StepPlace::Kind::Backdrop:
                EXPECT_TRUE(v.m_bEditBackdrop) << where();
                break;
            case StepPlace::Kind::Index:
                EXPECT_EQ(v.m_nCurFrame, bUndo ? place.nBefore : place.nAfter) << where();
                break;
            case StepPlace::Kind::Any:
                break;
        }
    };

    for (index = 0; index < row.nOps; ++index) {
        const int n = doc.GetFrameCount();
        const State before = TakeState(doc);
        const int nCurBefore = v.m_nCurFrame;
        auto op = static_cast<Op>(pick(static_cast<int>(Op::Count)));
        // Strokes into the backdrop while it is edited, onto the frame while it is not.
        if (op == Op::Stroke || op == Op::BackdropStroke) {
            if ((op == Op::BackdropStroke) != v.m_bEditBackdrop)
                v.OnCommand(ID_FRAME_EDIT_BACKDROP);
        }
        ops += std::string(" ") + OpName(op);

        switch (op) {
            case Op::Stroke: {
                const std::uint64_t nId = doc.GetFrameId(v.m_nCurFrame);
                stroke();
                const State after = TakeState(doc);
                // Only the current frame's picture changes.
                State expected = before;
                expected.frames[static_cast<std::size_t>(nCurBefore)] =
                    after.frames[static_cast<std::size_t>(nCurBefore)];
                ASSERT_EQ(after, expected) << where();
                recorded(after, {StepPlace::Kind::Frame, nId});
                break;
            }
            case Op::BackdropStroke: {
                stroke();
                const State after = TakeState(doc);
                State expected = before;
                expected.backdrop = after.backdrop;
                ASSERT_EQ(after, expected) << where();  // no frame changes
                recorded(after, {StepPlace::Kind::Backdrop});
                break;
            }
            case Op::EditBackdrop:
                v.OnCommand(ID_FRAME_EDIT_BACKDROP);
                ASSERT_EQ(TakeState(doc), before) << where();
                break;
            case Op::Merge: {
                const bool bHad = doc.HasBackdrop();
                v.OnCommand(ID_FRAME_MERGE_BACKDROP);
                ASSERT_EQ(TakeState(doc), Merged(before)) << where();
                ASSERT_FALSE(doc.HasBackdrop()) << where();
                if (bHad)
                    recorded(Merged(before), {});
                break;
            }
            case Op::Lift: {
                v.OnCommand(ID_FRAME_LIFT_BACKDROP);
                const std::optional<State> lifted = Lifted(before);
                ASSERT_EQ(TakeState(doc), lifted.value_or(before)) << where();
                if (lifted)
                    recorded(*lifted, {});
                break;
            }
            case Op::Insert:
            case Op::Delete:
            case Op::Duplicate: {
                if (op != Op::Delete && n >= kMaxFrames)
                    continue;
                if (op == Op::Duplicate)
                    selectSome();
                const int nCur = v.m_nCurFrame;
                if (op == Op::Insert)
                    v.OnCommand(ID_FRAME_INSERT);
                else if (op == Op::Delete)
                    v.OnCommand(ID_FRAME_DELETE);
                else
                    v.OnFrameDuplicate();
                recorded(TakeState(doc), {StepPlace::Kind::Index, 0, nCur, v.m_nCurFrame});
                break;
            }
            case Op::Reorder: {
                selectSome();
                const int nCur = v.m_nCurFrame;
                const State picked = TakeState(doc);
                if (!v.MoveSelectedFrames(pick(n + 1))) {
                    ASSERT_EQ(TakeState(doc), picked) << where();
                    continue;
                }
                recorded(TakeState(doc), {StepPlace::Kind::Index, 0, nCur, v.m_nCurFrame});
                break;
            }
            case Op::SetTime: {
                selectSome();
                const int nCur = v.m_nCurFrame;
                v.SetSelectedFramesTime(pick(6));
                const State after = TakeState(doc);
                if (after != before)
                    recorded(after, {StepPlace::Kind::Index, 0, nCur, v.m_nCurFrame});
                break;
            }
            case Op::Move:
                moveTo(pick(n));
                ASSERT_EQ(TakeState(doc), before) << where();
                break;
            case Op::Undo:
                for (int k = row.bLongRuns && pick(8) == 0 ? HISTORY_SLOTS : 1 + pick(4); k > 0;
                     --k) {
                    v.OnCommand(ID_EDIT_UNDO);
                    if (nAt > nBottom) {
                        checkPlace(places[nAt], true);
                        --nAt;
                    }
                    ASSERT_EQ(TakeState(doc), snaps[nAt])
                        << where() << "\n  " << Describe(snaps[nAt]) << "\n  expected, got\n  "
                        << Describe(TakeState(doc));
                }
                break;
            case Op::Redo:
                for (int k = row.bLongRuns && pick(8) == 0 ? HISTORY_SLOTS : 1 + pick(4); k > 0;
                     --k) {
                    v.OnCommand(ID_EDIT_REDO);
                    if (nAt + 1 < snaps.size()) {
                        ++nAt;
                        checkPlace(places[nAt], false);
                    }
                    ASSERT_EQ(TakeState(doc), snaps[nAt])
                        << where() << "\n  " << Describe(snaps[nAt]) << "\n  expected, got\n  "
                        << Describe(TakeState(doc));
                }
                break;
            case Op::Count:
                break;
        }
        if (::testing::Test::HasFailure())
            return;
        ASSERT_EQ(TakeState(doc), snaps[nAt]) << where();
        ASSERT_EQ(v.m_bCanUndo != FALSE, nAt > nBottom) << where();
        ASSERT_EQ(v.m_bCanRedo != FALSE, nAt + 1 < snaps.size()) << where();
        ASSERT_GE(v.m_nCurFrame, 0) << where();
        ASSERT_LT(v.m_nCurFrame, doc.GetFrameCount()) << where();
        // The tools draw into a backdrop while it is edited; one left white once editing ends
        // would make the file a version older builds refuse, for nothing on show.
        if (v.m_bEditBackdrop) {
            ASSERT_TRUE(doc.HasBackdrop()) << where();
        } else if (doc.HasBackdrop()) {
            ASSERT_FALSE(IsBlank(ReadPicture(doc.GetBackdrop()->m_bitmap))) << where();
        }
    }

    // At the end, down to the oldest step kept and up again to the newest.
    ops += " undo-all";
    for (; nAt > nBottom; --nAt) {
        ASSERT_TRUE(v.m_bCanUndo) << where();
        v.OnCommand(ID_EDIT_UNDO);
        checkPlace(places[nAt], true);
        ASSERT_EQ(TakeState(doc), snaps[nAt - 1]) << where() << ", " << nAt - nBottom << " left";
    }
    EXPECT_FALSE(v.m_bCanUndo) << where();
    ops += " redo-all";
    for (++nAt; nAt < snaps.size(); ++nAt) {
        ASSERT_TRUE(v.m_bCanRedo) << where();
        v.OnCommand(ID_EDIT_REDO);
        checkPlace(places[nAt], false);
        ASSERT_EQ(TakeState(doc), snaps[nAt]) << where() << ", " << snaps.size() - nAt << " left";
    }
    EXPECT_FALSE(v.m_bCanRedo) << where();
}

INSTANTIATE_TEST_SUITE_P(Seeds, BackdropHistory,
                         ::testing::Values(Row{1, 400, true}, Row{2, 400, true},
                                           Row{3, 400, true}, Row{4, 400, false},
                                           Row{5, 400, false}, Row{6, 400, false}));

}  // namespace

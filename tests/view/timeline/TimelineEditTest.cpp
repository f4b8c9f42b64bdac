// The timeline's edits of several frames and their undo steps: each edit's result, and random
// sequences of edits and strokes undone and redone against saved copies of the animation.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "view/ViewFakes.h"
#include "view/history/FrameListChange.h"

namespace {

// Pixels and time of one frame. The bits are held in a vector of the copy's own, so later edits of
// the document cannot change a saved copy, and the defaulted comparison covers both members.
struct FrameCopy {
    std::vector<BYTE> bits;
    int nTime;
    bool operator==(const FrameCopy&) const = default;
};

// The current frame takes part in the comparison, so comparing whole copies also checks where an
// edit or its undo leaves the user. A test that moves the current frame by hand between edits has
// to compare only the frames.
struct AnimationCopy {
    std::vector<FrameCopy> frames;
    int nCurrent;
    bool operator==(const AnimationCopy&) const = default;
};

AnimationCopy Save(ViewFixture& f) {
    AnimationCopy a;
    for (int i = 0; i < f.doc.GetFrameCount(); ++i)
        a.frames.push_back({f.doc.GetFrameBitmap(i)->Data()->mono, f.doc.GetFrameTime(i)});
    a.nCurrent = f.view->m_nCurFrame;
    return a;
}

// Frame i gets a mark of its own: a dot at (i, i % 7) and the time i + 1.
void MarkFrames(ViewFixture& f) {
    // The times start at 1, so a mark never equals 0, the time of a newly made frame. The dots
    // still tell frames apart after an edit has given several of them the same time.
    for (int i = 0; i < f.doc.GetFrameCount(); ++i) {
        f.Dot(i, i % 31, i % 7);
        f.doc.SetFrameTime(i, i + 1);
    }
}

// Which original frame (by its time mark) stands at each index.
std::vector<int> Order(ViewFixture& f) {
    // Reading times alone is enough because a copied frame keeps its mark: duplicating frames 1
    // and 2 of six reads 1, 2, 3, 2, 3, 4, 5, 6.
    std::vector<int> order;
    for (int i = 0; i < f.doc.GetFrameCount(); ++i)
        order.push_back(f.doc.GetFrameTime(i));
    return order;
}

// Puts the view in the state that clicks would have made. The list must not be empty, because its
// first index becomes the current frame, and Reset needs the document's present frame count before
// the indices are chosen.
void Select(ViewFixture& f, const std::vector<int>& sel) {
    f.view->m_nCurFrame = sel.front();
    f.view->m_selFrames.Reset(f.doc.GetFrameCount(), sel.front());
    f.view->m_selFrames.Select(sel);
}

}  // namespace

// Each case runs on six fresh frames with the marks 1 to 6. A move's argument is a gap in the old
// list: taking frame 0 to gap 3 leaves it at index 2, since its own removal shifts the gap by one.
// Copies go in after the last selected frame and the first copy becomes current. Reversing with a
// single frame selected reverses the whole animation.
TEST(TimelineEdit, EachEditAndItsUndo) {
    struct Case {
        const char* name;
        std::vector<int> sel;
        std::function<void(CKalvettoView&)> edit;
        std::vector<int> order;  // time marks after the edit
        int nCurrent;
    };
    const std::vector<Case> cases = {
        {"move first after third", {0}, [](CKalvettoView& v) { v.MoveSelectedFrames(3); },
         {2, 3, 1, 4, 5, 6}, 2},
        {"move two to the front", {3, 5}, [](CKalvettoView& v) { v.MoveSelectedFrames(0); },
         {4, 6, 1, 2, 3, 5}, 0},
        {"duplicate two", {1, 2}, [](CKalvettoView& v) { v.OnFrameDuplicate(); },
         {1, 2, 3, 2, 3, 4, 5, 6}, 3},
        {"delete scattered", {0, 2, 5}, [](CKalvettoView& v) { v.DeleteSelectedFrames(); },
         {2, 4, 5}, 0},
        {"reverse middle", {1, 2, 3, 4}, [](CKalvettoView& v) { v.ReverseSelectedFrames(); },
         {1, 5, 4, 3, 2, 6}, 1},
        {"reverse all from one", {2}, [](CKalvettoView& v) { v.ReverseSelectedFrames(); },
         {6, 5, 4, 3, 2, 1}, 0},
        {"retime", {1, 4}, [](CKalvettoView& v) { v.SetSelectedFramesTime(40); },
         {1, 40, 3, 4, 40, 6}, 1},
        // The strip's commands carry their gap or time in the id.
        {"drop of a drag", {0}, [](CKalvettoView& v) { v.OnCommand(ID_TIMELINE_MOVE_FIRST + 3); },
         {2, 3, 1, 4, 5, 6}, 2},
        {"retime from the strip", {1, 4},
         [](CKalvettoView& v) { v.OnCommand(ID_FRAME_SET_TIME_FIRST + 40); },
         {1, 40, 3, 4, 40, 6}, 1},
        {"longest time", {2}, [](CKalvettoView& v) { v.OnCommand(ID_FRAME_SET_TIME_LAST); },
         {1, 2, 32767, 4, 5, 6}, 2},
    };
    for (const Case& c : cases) {
        ViewFixture f(6);
        MarkFrames(f);
        Select(f, c.sel);
        // Taken after Select, so the current frame that Undo has to bring back is the one the edit
        // started from.
        const AnimationCopy before = Save(f);
        c.edit(*f.view);
        EXPECT_EQ(Order(f), c.order) << c.name;
        EXPECT_EQ(f.view->m_nCurFrame, c.nCurrent) << c.name;
        // The segment range in the frame window has to follow the count, which duplicating and
        // deleting change.
        EXPECT_EQ(f.frameWnd.nSegmentRange, f.doc.GetFrameCount()) << c.name;
        const AnimationCopy after = Save(f);
        ASSERT_TRUE(f.view->m_bCanUndo) << c.name;
        // One Undo has to take back the whole edit, however many frames it touched, and one Redo
        // has to bring back its current frame as well as its frames.
        f.view->OnEditUndo();
        EXPECT_EQ(Save(f), before) << c.name;
        f.view->OnEditRedo();
        EXPECT_EQ(Save(f), after) << c.name;
    }
}

TEST(TimelineEdit, DeletingSeveralAsksOnceNamingTheCount) {
    ViewFixture f(5);
    MarkFrames(f);
    Select(f, {1, 2, 3});
    // Only the first question is answered with Cancel. That call leaves all five frames and the
    // selection as they were, so the second call asks the same question about 3 frames and goes
    // through.
    f.prompts.answers = {PromptAnswer::Cancel};
    f.view->DeleteSelectedFrames();
    EXPECT_EQ(f.doc.GetFrameCount(), 5);
    f.view->DeleteSelectedFrames();
    EXPECT_EQ(f.prompts.asked, (std::vector<std::string>(
                                   2, "Delete frame: Are you sure you want to delete these 3 frames")));
    EXPECT_EQ(Order(f), (std::vector<int>{1, 5}));
    // All of them: one white frame stays, and Undo gives all back.
    Select(f, {0, 1});
    f.view->DeleteSelectedFrames();
    ASSERT_EQ(f.doc.GetFrameCount(), 1);
    // Time 0 shows that the frame left is a new one, since the marked frames have times from 1 up.
    EXPECT_EQ(f.doc.GetFrameTime(0), 0);
    f.view->OnEditUndo();
    EXPECT_EQ(Order(f), (std::vector<int>{1, 5}));
}

// An animation holds at most 65535 frames. From 65534, two copies would make 65536, so the edit is
// refused as a whole instead of adding the one that fits, and the message is built from the count
// asked for. A single copy then reaches the limit exactly.
TEST(TimelineEdit, DuplicateRespectsTheFrameCap) {
    ViewFixture f(2, CSize(8, 8));
    Select(f, {0, 1});
    for (int i = f.doc.GetFrameCount(); i < 65534; ++i)
        f.doc.AppendFrame(std::make_unique<CFrame>(8, 8));
    // The frames were appended to the document directly, so the selection must be told the new
    // count before it is used again.
    f.view->m_selFrames.Reset(f.doc.GetFrameCount(), 0);
    f.view->m_selFrames.Select({0, 1});
    f.view->OnFrameDuplicate();
    EXPECT_EQ(f.doc.GetFrameCount(), 65534);
    ASSERT_EQ(f.prompts.messages.size(), 1u);
    EXPECT_EQ(f.prompts.messages[0], "Error: " + FrameLimitMessage(65536));
    f.view->m_selFrames.Reset(f.doc.GetFrameCount(), 0);
    f.view->OnFrameDuplicate();
    EXPECT_EQ(f.doc.GetFrameCount(), 65535);
}

TEST(TimelineEdit, RandomEditsAndStrokesUndoAndRedoExactly) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed);
        // The draws depend only on the seed, so the seed and step in a failure message are enough
        // to repeat the run.
        const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        ViewFixture f(7, CSize(33, 9));
        MarkFrames(f);
        // The history has to begin at the first saved copy, or the undo loop below would not run
        // out exactly there.
        f.view->ClearHistory();
        // copies[k] is the animation after k recorded steps, and copies[0] is the start. Both
        // loops at the end rely on one copy for each history step.
        std::vector<AnimationCopy> copies{Save(f)};
        for (int step = 0; step < 30; ++step) {
            const int n = f.doc.GetFrameCount();
            std::vector<int> sel;
            // Three shapes of selection: one frame, a run of up to four cut off at the last frame,
            // or a scatter in which each frame has one chance in three.
            const int shape = pick(3);
            if (shape == 0) {
                sel = {pick(n)};
            } else if (shape == 1) {
                const int a = pick(n);
                const int b = std::min(n - 1, a + pick(4));
                for (int i = a; i <= b; ++i)
                    sel.push_back(i);
            } else {
                for (int i = 0; i < n; ++i)
                    if (pick(3) == 0)
                        sel.push_back(i);
                // Select needs at least one index, so an empty scatter falls back to the last
                // frame.
                if (sel.empty())
                    sel = {n - 1};
            }
            Select(f, sel);
            const AnimationCopy before = Save(f);
            const int nPos = f.view->m_nHistoryPos;
            switch (pick(7)) {
                case 0:
                    // There is one more gap than there are frames: gap n lies after the last one.
                    f.view->MoveSelectedFrames(pick(n + 1));
                    break;
                case 1:
                    f.view->OnFrameDuplicate();
                    break;
                case 2:
                    if (n == 1)
                        continue;
                    f.view->DeleteSelectedFrames();
                    break;
                case 3:
                    if (n == 1)
                        continue;
                    f.view->ReverseSelectedFrames();
                    break;
                case 4:
                    // With only 0, 7 and 14 to choose from, frames often have the time already,
                    // which exercises the edit that changes nothing.
                    f.view->SetSelectedFramesTime(pick(3) * 7);
                    break;
                case 5:
                    f.view->OnFrameInsert();  // the history's own frame kinds in between
                    break;
                default:
                    f.Draw(pick(33), pick(9));
                    break;
            }
            // An edit that changes nothing records no step.
            if (f.view->m_nHistoryPos == nPos) {
                // No copy is saved for such an edit, as it would put the copies out of line with
                // the history's steps.
                ASSERT_EQ(Save(f).frames, before.frames) << "seed " << seed << " step " << step;
                continue;
            }
            copies.push_back(Save(f));
        }
        // Undoing step k has to give copies[k - 1]. Only the frames are compared, because Select
        // moved the current frame between the steps without recording it.
        for (std::size_t k = copies.size() - 1; k > 0; --k) {
            ASSERT_TRUE(f.view->m_bCanUndo) << "seed " << seed << " undo " << k;
            f.view->OnEditUndo();
            ASSERT_EQ(Save(f).frames, copies[k - 1].frames) << "seed " << seed << " undo " << k;
        }
        // Every recorded step is undone by now, so a step left over would mean that some edit
        // recorded more than one.
        EXPECT_FALSE(f.view->m_bCanUndo);
        for (std::size_t k = 1; k < copies.size(); ++k) {
            ASSERT_TRUE(f.view->m_bCanRedo) << "seed " << seed << " redo " << k;
            f.view->OnEditRedo();
            ASSERT_EQ(Save(f).frames, copies[k].frames) << "seed " << seed << " redo " << k;
        }
    }
}

TEST(TimelineEdit, FrameListStepsStayWithinTheHistoryBytes) {
    // Frames of 64 × 64 (512 bytes): deleted frames held for Undo count, and the oldest steps
    // give way.
    ViewFixture f(40, CSize(64, 64));
    // A round deletes 3 frames of 512 bytes, 1536 in all. Twelve rounds make 18432 bytes, more
    // than the limit of 16384, so the first rounds cannot all still be held at the end.
    f.view->SetHistoryByteLimit(16 * 1024);
    for (int round = 0; round < 12; ++round) {
        Select(f, {0, 1, 2});
        f.view->DeleteSelectedFrames();
        EXPECT_LE(f.view->HistoryBytes(), 16u * 1024) << round;
    }
    EXPECT_EQ(f.doc.GetFrameCount(), 4);
    int nUndone = 0;
    // Counts the steps that survived: some, but fewer than the twelve made.
    while (f.view->m_bCanUndo) {
        f.view->OnEditUndo();
        ++nUndone;
    }
    EXPECT_GT(nUndone, 0);
    EXPECT_LT(nUndone, 12);
    // A step larger than the whole limit is not kept: the edit stands, without Undo.
    f.view->SetHistoryByteLimit(4 * 1024);
    // Each undone round gave three frames back to the four. Two rounds already make 10 frames, or
    // 5120 bytes, which is over the new limit of 4096.
    std::vector<int> all;
    for (int i = 0; i < f.doc.GetFrameCount(); ++i)
        all.push_back(i);
    Select(f, all);
    f.view->DeleteSelectedFrames();
    EXPECT_EQ(f.doc.GetFrameCount(), 1);
    EXPECT_FALSE(f.view->m_bCanUndo);
}

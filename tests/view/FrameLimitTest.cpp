// No command grows the animation past kMaxFrameCount: at the limit it says so and changes
// nothing (frames, current frame, history, modified flag); one frame below it still works.

#include <gtest/gtest.h>

#include <filesystem>

#include "PlayerViewFakes.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"
#include "support/ScratchFolder.h"

namespace fs = std::filesystem;

namespace {

// Tiny frames, because the tests below build documents of up to 65535 of them.
constexpr CSize kSmall(8, 8);

// One command run near the limit: the state before it, and what must be true after it.
struct LimitCase {
    const char* name;
    int nFrames;    // before the command
    int nCurFrame;
    UINT nID;
    int nImported;  // frames of the file an import reads (0: no import)
    // Picks the format and the name of the file; it has no meaning when nothing is imported.
    bool bGif;
    int nExpectFrames;
    bool bRefused;
};

class FrameLimit : public testing::TestWithParam<LimitCase> {};

// A file of nFrames small frames, native or GIF.
std::string WriteSmallAnimation(const fs::path& dir, int nFrames, bool bGif) {
    CKalvettoDoc doc;
    doc.SetFrameSize(kSmall);
    for (int i = 0; i < nFrames; ++i)
        doc.AddFrame();
    // Both formats share the base name, and the test looks for this file name in the message of a
    // refused import.
    const std::string strPath = (dir / (bGif ? "two.gif" : "two.klv")).string();
    if (bGif)
        doc.ExportGif(strPath);
    else
        SaveDocumentFile(doc, strPath);
    return strPath;
}

}  // namespace

TEST_P(FrameLimit, StopsBeforeAnythingChanges) {
    const LimitCase& c = GetParam();
    // Declared first and kept until the test ends, so the file is still there when the command
    // reads it.
    const testsupport::ScratchFolder dir;
    PlayerFixture f(c.nFrames, kSmall);
    f.view->m_nCurFrame = c.nCurFrame;
    if (c.nImported > 0)
        f.dialogs.paths = {WriteSmallAnimation(dir, c.nImported, c.bGif)};
    // Read before the command rather than assumed, since a refusal has to leave it as it was.
    const BOOL bCanUndo = f.view->m_bCanUndo;

    f.view->OnCommand(c.nID);

    EXPECT_EQ(f.doc.GetFrameCount(), c.nExpectFrames);
    if (c.bRefused) {
        // This one must stop the test on failure, because the lines after it read the first
        // message.
        ASSERT_EQ(f.prompts.messages.size(), 1u);
        EXPECT_NE(f.prompts.messages[0].find("at most 65535 frames"), std::string::npos)
            << f.prompts.messages[0];
        // A refused import also has to name the file that did not fit.
        if (c.nImported > 0) {
            EXPECT_NE(f.prompts.messages[0].find(c.bGif ? "two.gif" : "two.klv"),
                      std::string::npos);
        }
        EXPECT_EQ(f.view->m_nCurFrame, c.nCurFrame);
        EXPECT_EQ(f.view->m_bCanUndo, bCanUndo);
        EXPECT_FALSE(f.doc.IsModified());
    } else {
        // The text after << is evaluated only when the check fails, and then there is a first
        // message to print.
        EXPECT_TRUE(f.prompts.messages.empty()) << f.prompts.messages[0];
        EXPECT_TRUE(f.doc.IsModified());
    }
}

// Each command comes as a pair around the limit. Two imported frames on 65534 would make 65536, so
// the import is refused whole and the count stays 65534, not filled up to 65535; on 65533 they
// reach 65535 and are accepted. Indices start at 0, so 65534 is the last frame of a full
// animation, the place where Next would have to append.
INSTANTIATE_TEST_SUITE_P(
    Commands, FrameLimit,
    testing::Values(
        LimitCase{"NextOnTheLastFrameAtTheLimit", 65535, 65534, ID_FRAME_NEXT, 0, false, 65535,
                  true},
        LimitCase{"NextOnTheLastFrameBelowIt", 65534, 65533, ID_FRAME_NEXT, 0, false, 65535,
                  false},
        LimitCase{"InsertAtTheLimit", 65535, 7, ID_FRAME_INSERT, 0, false, 65535, true},
        LimitCase{"InsertBelowIt", 65534, 7, ID_FRAME_INSERT, 0, false, 65535, false},
        LimitCase{"ImportAnimationPastIt", 65534, 3, ID_FILE_IMPORT_KLV, 2, false, 65534, true},
        LimitCase{"ImportAnimationUpToIt", 65533, 3, ID_FILE_IMPORT_KLV, 2, false, 65535, false},
        LimitCase{"ImportGifPastIt", 65534, 3, ID_FILE_IMPORT_GIF, 2, true, 65534, true},
        LimitCase{"ImportGifUpToIt", 65533, 3, ID_FILE_IMPORT_GIF, 2, true, 65535, false}),
    [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

TEST(FrameLimit, NextInsideAFullAnimationStillSteps) {
    PlayerFixture f(65535, kSmall);
    // Not the last frame, so Next has a frame to go to and the limit does not matter.
    f.view->m_nCurFrame = 100;
    f.view->OnCommand(ID_FRAME_NEXT);
    EXPECT_EQ(f.view->m_nCurFrame, 101);
    EXPECT_TRUE(f.prompts.messages.empty());
}

// Duplicate of a selection at the edges of the frame limit and of the memory budget: reaching
// either exactly duplicates, one frame or one byte past refuses with a message and no change.
TEST(FrameLimit, DuplicateOfASelectionStopsExactlyAtTheLimitAndTheBudget) {
    enum class Budget { Plenty, Exact, OneByteShort };
    struct Case {
        int nFrames;
        std::vector<int> sel;
        Budget budget;
        bool bAccepted;
    };
    // The selected frames are added to the count: 65533 + 2 and 65534 + 1 both give 65535 and
    // pass, while 65534 + 2 and 65535 + 1 give 65536 and do not. With 500 frames the limit is far
    // away, so the budget alone decides.
    const Case cases[] = {
        {65533, {4, 9}, Budget::Plenty, true},  // 65,535 reached exactly
        {65534, {4, 9}, Budget::Plenty, false},
        {65534, {65533}, Budget::Plenty, true},
        {65535, {0}, Budget::Plenty, false},
        {500, {1, 2, 3}, Budget::Exact, true},
        {500, {1, 2, 3}, Budget::OneByteShort, false},
    };
    // The budget is shared by the whole program, not owned by the fixture, so each round has to
    // put it back.
    const std::uint64_t nSaved = GetMemoryBudget();
    for (const Case& c : cases) {
        PlayerFixture f(c.nFrames, kSmall);
        f.view->m_nCurFrame = c.sel.front();
        f.view->m_selFrames.Reset(c.nFrames, c.sel.front());
        f.view->m_selFrames.Select(c.sel);
        // The need is that of the finished animation, 503 frames for 500 + 3, not that of the
        // three copies alone.
        const std::uint64_t nNeed = GetAnimationMemoryNeed(
            static_cast<std::uint64_t>(c.nFrames) + c.sel.size(), kSmall);
        // Set only after the fixture is built, so the tight budget meets nothing but the command.
        SetMemoryBudget(c.budget == Budget::Plenty ? kDefaultMemoryBudget
                        : c.budget == Budget::Exact ? nNeed
                                                    : nNeed - 1);
        f.view->OnCommand(ID_FRAME_DUPLICATE);
        // Restored before the checks, so the next round builds its document under the usual budget
        // even if a check fails.
        SetMemoryBudget(nSaved);
        const std::string what = std::to_string(c.nFrames) + " + " + std::to_string(c.sel.size());
        if (c.bAccepted) {
            EXPECT_TRUE(f.prompts.messages.empty()) << what << ": " << f.prompts.messages[0];
            EXPECT_EQ(f.doc.GetFrameCount(), c.nFrames + static_cast<int>(c.sel.size())) << what;
        } else {
            EXPECT_EQ(f.prompts.messages.size(), 1u) << what;
            EXPECT_EQ(f.doc.GetFrameCount(), c.nFrames) << what;
            // The flag must still be clear: a refusal comes before the first copy is made.
            EXPECT_FALSE(f.doc.IsModified()) << what;
        }
    }
}

// The autosave's snapshot shares the frames' bits copy-on-write: taking it copies no pixels, a
// frame changed while a copy is written takes bits of its own first (the old ones, left to the
// copy, count in the memory budget until it is written), and when memory for them runs out the
// change waits for the writer instead of tearing the copy.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "document/AllocTracker.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/recovery/RecoverySnapshot.h"

namespace {

// Three white frames of 1024 × 256 (32 KiB each), times 1, 2, 3.
void MakeDoc(CKalvettoDoc& doc) {
    doc.SetFrameSize(CSize(1024, 256));
    for (int i = 0; i < 3; ++i) {
        doc.AddFrame();
        doc.SetFrameTime(i, i + 1);
    }
}

bool AllWhite(const BitmapData& d) {
    for (const BYTE b : d.mono)
        if (b != 0xFF)
            return false;
    return true;
}

void Blacken(CKalvettoDoc& doc, int nFrame) {
    CDC* pDC = doc.GetFrameDC(nFrame);
    pDC->FillSolidRect(0, 0, 8, 1, RGB(0, 0, 0));
}

const BitmapData* BitsOf(const CKalvettoDoc& doc, int nFrame) {
    return doc.GetFrames()[static_cast<std::size_t>(nFrame)]->m_bitmap.Data().get();
}

}  // namespace

TEST(RecoverySnapshot, SharesTheFramesAndKeepsThemAsTheyWereWhenOneChanges) {
    CKalvettoDoc doc;
    MakeDoc(doc);
    RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
    ASSERT_EQ(snapshot.frames.size(), 3u);
    EXPECT_EQ(snapshot.frameTimes, (std::vector<int>{1, 2, 3}));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(snapshot.frames[static_cast<std::size_t>(i)].get(), BitsOf(doc, i)) << i;

    // Drawn on while the copy is written: the frame gets bits of its own, the copy keeps white.
    Blacken(doc, 1);
    EXPECT_NE(snapshot.frames[1].get(), BitsOf(doc, 1));
    EXPECT_TRUE(AllWhite(*snapshot.frames[1]));
    EXPECT_FALSE(AllWhite(*BitsOf(doc, 1)));
    EXPECT_EQ(snapshot.frames[0].get(), BitsOf(doc, 0));
    // A deleted frame lives on in the copy.
    doc.DeleteFrame(2);
    EXPECT_TRUE(AllWhite(*snapshot.frames[2]));

    // Written: the next change is made in place, without a copy.
    snapshot.lease.Release();
    const BitmapData* pBefore = BitsOf(doc, 0);
    Blacken(doc, 0);
    EXPECT_EQ(BitsOf(doc, 0), pBefore);
}

TEST(RecoverySnapshot, WithoutMemoryForItsOwnBitsAChangeWaitsForTheWriter) {
    CKalvettoDoc doc;
    MakeDoc(doc);
    RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
    std::atomic<bool> bWritten{false};
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // Still white when the writer finishes: the change came after.
        EXPECT_TRUE(AllWhite(*snapshot.frames[1]));
        bWritten = true;
        snapshot.lease.Release();
    });
    alloctrack::FailAllocationsFrom(16 * 1024, [&] { Blacken(doc, 1); });
    EXPECT_TRUE(bWritten.load());
    writer.join();
    EXPECT_FALSE(AllWhite(*BitsOf(doc, 1)));
}

// Each frame's bits left to the copy count once, whether the frame was changed or deleted, and
// leave the count when the copy is written; a check of the budget counts them meanwhile.
TEST(RecoverySnapshot, TheBitsLeftToTheCopyCountInTheMemoryBudget) {
    constexpr std::uint64_t kFrameBytes = 1024 / 8 * 256;
    const std::uint64_t nBudgetBefore = GetMemoryBudget();
    CKalvettoDoc doc;
    MakeDoc(doc);
    const std::uint64_t nHeldBefore = GetMemoryHeldBeside();
    const CSize size = doc.GetFrameSize();
    // The two frames left and the two frames' bits the copy will hold, less one byte.
    SetMemoryBudget(GetAnimationMemoryNeed(2, size) + 2 * kFrameBytes - 1);
    {
        RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
        EXPECT_EQ(GetMemoryHeldBeside(), nHeldBefore);
        Blacken(doc, 1);
        Blacken(doc, 1);  // its own bits now: no second copy
        EXPECT_EQ(GetMemoryHeldBeside(), nHeldBefore + kFrameBytes);
        EXPECT_NO_THROW(CheckMemoryBudget(2, size));
        doc.DeleteFrame(2);
        EXPECT_EQ(GetMemoryHeldBeside(), nHeldBefore + 2 * kFrameBytes);
        try {
            CheckMemoryBudget(2, size);
            ADD_FAILURE() << "the bits the copy holds were not counted";
        } catch (const CMemoryBudgetException& e) {
            EXPECT_NE(std::string(e.what()).find(
                          "the recovery copy being written still holds 64.0 KiB"),
                      std::string::npos)
                << e.what();
        }
        snapshot.lease.Release();
        EXPECT_EQ(GetMemoryHeldBeside(), nHeldBefore);
        EXPECT_NO_THROW(CheckMemoryBudget(2, size));
        Blacken(doc, 0);  // released: in place, nothing counted
        EXPECT_EQ(GetMemoryHeldBeside(), nHeldBefore);
    }
    // A snapshot that ends without an explicit release (the writer failed) counts nothing more.
    {
        RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
        Blacken(doc, 0);
    }
    EXPECT_EQ(GetMemoryHeldBeside(), nHeldBefore);
    SetMemoryBudget(nBudgetBefore);
}

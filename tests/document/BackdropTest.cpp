// The backdrop: what every output makes of a frame over it, how the native file keeps it (and
// keeps the older versions' bytes without it), and how bad files that claim one are refused.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "AllocTracker.h"
#include "NativeFileFixtures.h"
#include "document/Backdrop.h"
#include "document/KalvettoDoc.h"
#include "document/MemoryBudget.h"
#include "document/OpenDocument.h"
#include "document/io/Archive.h"
#include "document/recovery/RecoverySnapshot.h"

using klvtest::FileBuilder;

namespace {

std::vector<BYTE> Noise(CSize size, unsigned nSeed) {
    std::vector<BYTE> bits(static_cast<std::size_t>(GetFrameByteSize(size)));
    // A fixed seed gives the same picture in every run, so a failure can be repeated. The padding
    // bits at the end of each row are filled with noise too.
    std::mt19937 rng(nSeed);
    for (auto& b : bits)
        b = static_cast<BYTE>(rng() | rng());  // mostly white, as drawings are
    return bits;
}

bool White(const BYTE* pBits, CSize size, int x, int y) {
    const std::size_t nStride = static_cast<std::size_t>(MonoStride(size.cx));
    // For x = 9 this takes byte 1 of the row and shifts it by 6, as the leftmost pixel is the
    // highest bit. A set bit is white.
    return (pBits[static_cast<std::size_t>(y) * nStride + static_cast<std::size_t>(x) / 8] >>
            (7 - x % 8)) &
           1;
}

void SetFrame(CKalvettoDoc& doc, int nIndex, const std::vector<BYTE>& bits) {
    // The index must exist, since GetFrameBitmap returns null for a missing one.
    doc.GetFrameBitmap(nIndex)->SetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
}

std::vector<BYTE> Save(CKalvettoDoc& doc) {
    std::vector<BYTE> out;
    CArchive ar(out);
    doc.Serialize(ar);
    return out;
}

void Load(CKalvettoDoc& doc, const std::vector<BYTE>& bytes) {
    CArchive ar(bytes);
    // Loading goes through LoadDocument instead of calling Serialize directly; the tests of bad
    // files rely on it to leave doc as it was when the bytes are refused.
    LoadDocument(doc, ar);
}

// Two frames of noise over a backdrop of noise.
void MakeAnimation(CKalvettoDoc& doc, CSize size) {
    // The size comes first: AddFrame makes frames of the current size, and SetBackdrop throws if
    // the backdrop's size differs from it.
    doc.m_sizeFrame = size;
    for (int i = 0; i < 2; ++i) {
        doc.AddFrame();
        // The seeds 10, 11 and 99 all differ, so a mix-up of the two frames or of a frame and the
        // backdrop changes the pixels.
        SetFrame(doc, i, Noise(size, 10 + static_cast<unsigned>(i)));
    }
    const std::vector<BYTE> backdrop = Noise(size, 99);
    doc.SetBackdrop(std::make_unique<CFrame>(size.cx, size.cy, backdrop.data()));
}

}  // namespace

// Widths that straddle byte and word boundaries; each pixel black where the frame or the
// backdrop is black, and the frame's own pixels when the backdrop is left out.
TEST(Backdrop, OutputIsBlackWhereEitherIsBlack) {
    // The strides range from 2 bytes for 1 to 16 pixels, through 4 for 17, to 10 for 70.
    for (const int cx : {1, 7, 8, 9, 15, 16, 17, 33, 70}) {
        CKalvettoDoc doc;
        const CSize size(cx, 5);
        MakeAnimation(doc, size);
        const BYTE* pBackdrop = doc.GetBackdrop()->m_bitmap.GetBits();
        for (int f = 0; f < 2; ++f) {
            const BYTE* pFrame = doc.GetFrames()[static_cast<std::size_t>(f)]->m_bitmap.GetBits();
            std::vector<BYTE> scratch;
            const BYTE* pWith = GetOutputFrameBits(doc, f, BackdropUse::Include, scratch);
            // The result may point into the scratch buffer, so the second call gets its own;
            // sharing one could overwrite the pixels pWith still refers to.
            std::vector<BYTE> scratch2;
            const BYTE* pWithout = GetOutputFrameBits(doc, f, BackdropUse::LeaveOut, scratch2);
            for (int y = 0; y < size.cy; ++y) {
                for (int x = 0; x < cx; ++x) {
                    const bool bFrame = White(pFrame, size, x, y);
                    // White is a set bit, so "black where either is black" is the AND of the two
                    // white bits.
                    ASSERT_EQ(White(pWith, size, x, y), bFrame && White(pBackdrop, size, x, y))
                        << cx << " " << x << "," << y;
                    ASSERT_EQ(White(pWithout, size, x, y), bFrame) << cx << " " << x << "," << y;
                }
            }
        }
        std::vector<BYTE> scratch;
        // Index 2 is one past the last of the two frames and gives null.
        EXPECT_EQ(GetOutputFrameBits(doc, 2, BackdropUse::Include, scratch), nullptr);
    }
}

TEST(Backdrop, WithoutOneTheFramesAreReadInPlace) {
    CKalvettoDoc doc;
    doc.OnNewDocument();
    std::vector<BYTE> scratch;
    // The very same pointer comes back, which proves that no copy is made when there is nothing to
    // combine.
    EXPECT_EQ(GetOutputFrameBits(doc, 0, BackdropUse::Include, scratch),
              doc.GetFrames()[0]->m_bitmap.GetBits());
}

TEST(Backdrop, MustHaveTheFrameSize) {
    CKalvettoDoc doc;
    doc.OnNewDocument();
    // Only the width is wrong here; the height matches the 160 × 120 frame. The refusal must leave
    // the document without a backdrop, not with the one it was handed.
    EXPECT_THROW(doc.SetBackdrop(std::make_unique<CFrame>(16, 120)), std::invalid_argument);
    EXPECT_FALSE(doc.HasBackdrop());
    // The picture count is the frames plus the backdrop if there is one: first 1 + 0, then 1 + 1.
    EXPECT_EQ(doc.GetPictureCount(), 1u);
    doc.SetBackdrop(std::make_unique<CFrame>(160, 120));
    EXPECT_EQ(doc.GetPictureCount(), 2u);
    doc.DeleteContents();
    EXPECT_FALSE(doc.HasBackdrop());
}

// Version 003: the header of 001, the backdrop's block, then 001's records.
TEST(Backdrop, NativeFileVersion003ByteForByte) {
    CKalvettoDoc doc;
    doc.m_sizeFrame = CSize(17, 2);  // stride 4
    doc.m_nDefaultFrameTime = 7;
    doc.AddFrame();
    doc.SetFrameTime(0, 3);
    // In a row of 17 pixels only the top bit of the third byte is picture; the rest of that byte
    // and the fourth are padding. The values placed there must survive saving and loading as well,
    // since the whole file is compared.
    const std::vector<BYTE> frame = {1, 2, 3, 4, 5, 6, 7, 8};
    const std::vector<BYTE> backdrop = {0xF0, 0x0F, 0xAA, 0x55, 0xFF, 0x00, 0x81, 0x18};
    SetFrame(doc, 0, frame);
    doc.SetBackdrop(std::make_unique<CFrame>(17, 2, backdrop.data()));
    // One frame of 17 × 2 with a default time of 7, then the backdrop's length of 2 rows × 4 bytes
    // = 8, its bytes, and the frame's record with its own time of 3.
    const std::vector<BYTE> want = FileBuilder()
                                       .Header("KALVETTO003", 1, 17, 2, 7)
                                       .DWord(8)
                                       .Bytes(backdrop)
                                       .Record(3, frame)
                                       .Build();
    const std::vector<BYTE> bytes = Save(doc);
    EXPECT_EQ(bytes, want);

    CKalvettoDoc loaded;
    Load(loaded, bytes);
    ASSERT_TRUE(loaded.HasBackdrop());
    EXPECT_EQ(loaded.GetDocumentFormat(), DocumentFormat::Klv003);
    EXPECT_EQ(std::vector<BYTE>(loaded.GetBackdrop()->m_bitmap.GetBits(),
                                loaded.GetBackdrop()->m_bitmap.GetBits() + 8),
              backdrop);
    // Saving what was loaded gives the same file again, so nothing was lost or altered on the way
    // in.
    EXPECT_EQ(Save(loaded), want);
}

// An animation without a backdrop, or whose backdrop was taken away, keeps version 001's bytes;
// loading one drops any backdrop the document had.
TEST(Backdrop, WithoutABackdropTheFileIsVersion001) {
    CKalvettoDoc plain;
    MakeAnimation(plain, CSize(33, 4));
    plain.SetBackdrop(nullptr);
    const std::vector<BYTE> v001 = Save(plain);
    // One byte goes before the signature, whose eleven characters are bytes 1 to 11.
    ASSERT_EQ(std::string(v001.begin() + 1, v001.begin() + 12), "KALVETTO001");

    CKalvettoDoc doc;
    // This document has the same frames and a backdrop besides. After loading v001 only a leftover
    // backdrop could make the saved bytes differ.
    MakeAnimation(doc, CSize(33, 4));
    const std::vector<BYTE> v003 = Save(doc);
    ASSERT_EQ(std::string(v003.begin() + 1, v003.begin() + 12), "KALVETTO003");
    Load(doc, v001);
    EXPECT_FALSE(doc.HasBackdrop());
    EXPECT_EQ(Save(doc), v001);
}

TEST(Backdrop, LongerBackdropBlockLoadsTheSamePixels) {
    const std::vector<BYTE> backdrop = {0x12, 0x34, 0x56, 0x78};
    CKalvettoDoc doc;
    // Two rows of 9 pixels need 2 × 2 = 4 bytes, but the block declares 6. The reader must step
    // over the 2 surplus bytes, or the frame record after them would be read from the wrong place.
    Load(doc, FileBuilder()
                  .Header("KALVETTO003", 1, 9, 2, 10)
                  .DWord(6)
                  .Bytes(backdrop)
                  .Fill(2, 0)  // one surplus byte a row, after the rows
                  .Record(0, {0xFF, 0xFF, 0xFF, 0xFF})
                  .Build());
    ASSERT_TRUE(doc.HasBackdrop());
    EXPECT_EQ(std::vector<BYTE>(doc.GetBackdrop()->m_bitmap.GetBits(),
                                doc.GetBackdrop()->m_bitmap.GetBits() + 4),
              backdrop);
}

TEST(Backdrop, BadVersion003FilesAreRefusedAndTheAnimationStays) {
    struct Case {
        const char* name;
        std::vector<BYTE> bytes;
    };
    // A 16 × 1 frame needs a backdrop of 2 bytes and a 16 × 2 frame needs 4. The first five files
    // declare no frames, so only the backdrop block can be what gets them refused. At 65535 ×
    // 65535 a single picture takes 8192 × 65535 bytes, over 500 million, which must be turned down
    // before it is allocated.
    const std::vector<Case> cases = {
        {"no backdrop block", FileBuilder().Header("KALVETTO003", 0, 16, 1, 10).Build()},
        {"cut in the backdrop's length",
         FileBuilder().Header("KALVETTO003", 0, 16, 1, 10).Word(2).Build()},
        {"backdrop shorter than the frame",
         FileBuilder().Header("KALVETTO003", 0, 16, 2, 10).DWord(2).Fill(2, 0).Build()},
        {"backdrop past the end",
         FileBuilder().Header("KALVETTO003", 0, 16, 1, 10).DWord(3).Fill(2, 0).Build()},
        {"N = 0xFFFFFFFF", FileBuilder().Header("KALVETTO003", 0, 16, 1, 10).DWord(0xFFFFFFFF)
                               .Fill(2, 0).Build()},
        {"65535 x 65535 declared by 30 bytes",
         FileBuilder().Header("KALVETTO003", 65535, 65535, 65535, 10).DWord(8).Fill(8, 0).Build()},
        {"huge frame, small backdrop block",
         FileBuilder().Header("KALVETTO003", 1, 65535, 65535, 10).DWord(2).Fill(2, 0).Build()},
        {"cut in the first record", FileBuilder()
                                        .Header("KALVETTO003", 1, 16, 1, 10)
                                        .DWord(2)
                                        .Fill(2, 0)
                                        .Word(0)
                                        .Build()},
        {"more frames than the bytes hold", FileBuilder()
                                                .Header("KALVETTO003", 2, 16, 1, 10)
                                                .DWord(2)
                                                .Fill(2, 0)
                                                .Record(0, {0, 0})
                                                .Build()},
    };
    for (const Case& c : cases) {
        CKalvettoDoc doc;
        MakeAnimation(doc, CSize(24, 5));
        // Taken outside the measured part, so that the bytes of this copy do not count towards the
        // peak.
        const std::vector<BYTE> before = Save(doc);
        bool bThrew = false;
        const std::size_t nPeak = alloctrack::PeakBytesDuring([&] {
            // The exception is caught inside the callback because PeakBytesDuring passes it on
            // instead of returning the peak.
            try {
                Load(doc, c.bytes);
            } catch (const std::exception&) {
                bThrew = true;
            }
        });
        EXPECT_TRUE(bThrew) << c.name;
        // 4 MiB leaves room for ordinary small allocations but is far below what the huge sizes
        // declare.
        EXPECT_LT(nPeak, std::size_t{4} << 20) << c.name;
        EXPECT_EQ(Save(doc), before) << c.name;
    }
}

// The backdrop is one more picture of the frame size to hold.
TEST(Backdrop, CountsInTheMemoryBudget) {
    CKalvettoDoc doc;
    MakeAnimation(doc, CSize(64, 64));
    const std::vector<BYTE> bytes = Save(doc);
    const std::uint64_t nBudget = GetMemoryBudget();
    // The file holds two frames and a backdrop, three pictures in all. A budget for two must
    // refuse it, and one for exactly three must accept it.
    SetMemoryBudget(GetAnimationMemoryNeed(2, CSize(64, 64)));
    CKalvettoDoc loaded;
    EXPECT_THROW(Load(loaded, bytes), CMemoryBudgetException);
    SetMemoryBudget(GetAnimationMemoryNeed(3, CSize(64, 64)));
    EXPECT_NO_THROW(Load(loaded, bytes));
    // The budget is shared by the whole process, so later tests would run under the small one if
    // it were not put back. The checks above use EXPECT, which carries on after a failure, so this
    // line is still reached.
    SetMemoryBudget(nBudget);
}

// The recovery copy holds the backdrop as Save would, even if the backdrop is drawn on while
// the copy is being written.
TEST(Backdrop, TheRecoveryCopyHoldsIt) {
    CKalvettoDoc doc;
    MakeAnimation(doc, CSize(33, 4));
    const std::vector<BYTE> saved = Save(doc);
    RecoverySnapshot snapshot = TakeRecoverySnapshot(doc);
    // Inverting all eight bits guarantees a difference from the saved bytes whatever the noise
    // was. A snapshot that merely pointed at the live pixels would store the changed ones.
    doc.GetBackdrop()->m_bitmap.GetBits()[0] ^= 0xFF;  // a change after the snapshot
    std::vector<BYTE> copy;
    {
        CArchive ar(copy);
        StoreRecoverySnapshot(ar, snapshot);
    }
    EXPECT_EQ(copy, saved);
}

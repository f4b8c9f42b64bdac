// The animation model: frame-list operations, their index rules and the modified flag.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "document/KalvettoDoc.h"
#include "document/KalvettoDocPort.h"

namespace {

// Plays the part of the application when a new document is made: it keeps the "first document"
// flag, answers the size dialog without showing one, and records each time it was asked.
class FakeNewDocumentPort : public INewDocumentPort {
  public:
    bool IsFirstNewDocument() const override { return m_bFirst; }
    void SetFirstNewDocument(bool bFirst) override { m_bFirst = bFirst; }
    CSize RunNewOptionDlg(CSize sizePreset) override {
        m_presets.push_back(sizePreset);
        // Cancelling hands back the preset, so to the document it looks the same as accepting the
        // proposed size.
        return m_bCancel ? sizePreset : m_sizeAnswer;
    }

    bool m_bFirst = true;
    bool m_bCancel = false;
    // Differs from the 160 × 120 preset, so that a test can see whether the answer was used.
    CSize m_sizeAnswer{320, 200};
    // One entry for each time the dialog would have been shown; empty means nothing was asked.
    std::vector<CSize> m_presets;
};

std::vector<BYTE> FrameBits(CKalvettoDoc& doc, int nIndex) {
    // The buffer covers whole rows with their padding, so checks on these bytes include the
    // padding bits. The frame must exist, as a missing index gives a null bitmap.
    std::vector<BYTE> bits(static_cast<std::size_t>(doc.GetFrameByteSize()));
    doc.GetFrameBitmap(nIndex)->GetBitmapBits(static_cast<DWORD>(bits.size()), bits.data());
    return bits;
}

// Marks frame nIndex so that frames can be told apart after list operations.
void Mark(CKalvettoDoc& doc, int nIndex, int nTime) {
    // Writes the field directly instead of calling SetFrameTime, which would set the modified flag
    // when the time changes. The index is not checked.
    doc.GetFrames()[nIndex]->m_nFrameTime = nTime;
}

std::vector<int> Times(const CKalvettoDoc& doc) {
    // Gives the order of the frames as their marks; a frame just added or inserted shows as 0.
    std::vector<int> times;
    for (int i = 0; i < doc.GetFrameCount(); ++i)
        times.push_back(doc.GetFrameTime(i));
    return times;
}

}  // namespace

TEST(KalvettoDoc, StartsAt160By120WithOneOverlayEachWay) {
    CKalvettoDoc doc;
    EXPECT_EQ(doc.GetFrameSize(), CSize(160, 120));
    EXPECT_EQ(doc.GetFrameCount(), 0);
    EXPECT_EQ(doc.GetPrevOverlayCount(), 1);
    EXPECT_EQ(doc.GetNextOverlayCount(), 1);
}

TEST(KalvettoDoc, NewFramesAreWhiteAtEveryWidth) {
    for (int cx : {1, 7, 8, 9, 15, 16, 17, 33, 100, 105, 1024}) {
        CKalvettoDoc doc;
        doc.m_sizeFrame = CSize(cx, 3);
        doc.AddFrame();
        const auto bits = FrameBits(doc, 0);
        // The size is rows of whole 16-bit words times 3 rows: 105 pixels take 14 bytes a row, 42
        // in all. Every byte must be 0xFF, so the padding is white as well.
        EXPECT_EQ(bits.size(), static_cast<std::size_t>(2 * ((cx + 15) / 16) * 3));
        EXPECT_EQ(std::count(bits.begin(), bits.end(), 0xFF), static_cast<long>(bits.size()))
            << "width " << cx;
    }
}

TEST(KalvettoDoc, FrameByteSizeIsComputedAt64Bits) {
    EXPECT_EQ(GetFrameByteSize({1024, 1024}), 131072u);
    EXPECT_EQ(GetFrameByteSize({105, 10}), 140u);
    // A row of 65535 pixels takes 4096 words or 8192 bytes. Multiplying width by height in pixels
    // first would already overflow a 32-bit int.
    EXPECT_EQ(GetFrameByteSize({65535, 65535}), 4096ull * 2 * 65535);
}

TEST(KalvettoDoc, MissingIndicesGiveZeroAndNull) {
    CKalvettoDoc doc;
    doc.AddFrame();
    doc.SetFrameTime(0, 7);
    // One below the range, the count itself, and one far beyond.
    for (int nIndex : {-1, 1, 1000}) {
        EXPECT_EQ(doc.GetFrameTime(nIndex), 0);
        EXPECT_EQ(doc.GetFrameDC(nIndex), nullptr);
        EXPECT_EQ(doc.GetFrameBitmap(nIndex), nullptr);
        // AddFrame and SetFrameTime above have set the flag, so it is cleared before checking that
        // a time for a missing frame is ignored without marking the document.
        doc.SetModifiedFlag(false);
        doc.SetFrameTime(nIndex, 9);
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_EQ(doc.GetFrameTime(0), 7);
    EXPECT_NE(doc.GetFrameDC(0), nullptr);
}

TEST(KalvettoDoc, InsertAtAMissingIndexGoesToTheFront) {
    // In want, 0 is the inserted frame and 1 and 2 are the marked ones. Index 1 therefore gives 1,
    // 0, 2: the new frame goes before the one that had that index.
    struct Case {
        int nIndex;
        std::vector<int> want;
    };
    // Index 2 equals the count: the front, not the end.
    for (const Case& c : {Case{0, {0, 1, 2}}, Case{1, {1, 0, 2}}, Case{2, {0, 1, 2}},
                          Case{3, {0, 1, 2}}, Case{-1, {0, 1, 2}}}) {
        CKalvettoDoc doc;
        doc.AddFrame();
        doc.AddFrame();
        Mark(doc, 0, 1);
        Mark(doc, 1, 2);
        doc.SetModifiedFlag(false);
        doc.InsertFrame(c.nIndex);
        EXPECT_EQ(Times(doc), c.want) << "index " << c.nIndex;
        EXPECT_TRUE(doc.IsModified());
    }
}

TEST(KalvettoDoc, DeleteOfAMissingIndexThrowsBeforeAnythingChanges) {
    CKalvettoDoc doc;
    doc.AddFrame();
    doc.AddFrame();
    Mark(doc, 1, 5);
    doc.SetModifiedFlag(false);
    // 2 is the count, so it is the first index past the end. The list and the flag are checked
    // after each attempt.
    for (int nIndex : {-1, 2}) {
        EXPECT_THROW(doc.DeleteFrame(nIndex), std::out_of_range);
        EXPECT_EQ(Times(doc), (std::vector<int>{0, 5}));
        EXPECT_FALSE(doc.IsModified());
    }
    // The second frame moves to index 0 when the first is deleted, but it stays the same bitmap
    // object, so pointers to it held elsewhere remain good.
    CBitmap* pKept = doc.GetFrameBitmap(1);
    doc.DeleteFrame(0);
    EXPECT_EQ(doc.GetFrameBitmap(0), pKept);  // the other frame's pointer stays valid
    EXPECT_TRUE(doc.IsModified());
    // Even the last frame can be deleted, which leaves an animation of no frames.
    doc.DeleteFrame(0);
    EXPECT_EQ(doc.GetFrameCount(), 0);
}

TEST(KalvettoDoc, ModifiedFlagRules) {
    CKalvettoDoc doc;
    doc.AddFrame();
    Mark(doc, 0, 4);
    struct Case {
        const char* name;
        void (*op)(CKalvettoDoc&);
        bool bModified;
    };
    const Case cases[] = {
        {"same frame time", [](CKalvettoDoc& d) { d.SetFrameTime(0, 4); }, false},
        {"new frame time", [](CKalvettoDoc& d) { d.SetFrameTime(0, 5); }, true},
        {"default time", [](CKalvettoDoc& d) { d.SetDefaultFrameTime(10); }, true},
        {"previous overlays", [](CKalvettoDoc& d) { d.SetPrevOverlayCount(3); }, false},
        {"next overlays", [](CKalvettoDoc& d) { d.SetNextOverlayCount(0); }, false},
        {"add", [](CKalvettoDoc& d) { d.AddFrame(); }, true},
    };
    for (const Case& c : cases) {
        // Each operation runs with the flag clear and with it set, since none of them may clear a
        // flag that was already set.
        for (bool bBefore : {false, true}) {
            doc.SetModifiedFlag(bBefore);
            // An earlier case may have left the time at 5, which would turn "same frame time" into
            // a change. Setting it back to 4 can itself raise the flag, so the flag is put to
            // bBefore once more afterwards.
            doc.SetFrameTime(0, 4);
            doc.SetModifiedFlag(bBefore);
            c.op(doc);
            EXPECT_EQ(doc.IsModified(), bBefore || c.bModified) << c.name;
        }
    }
}

TEST(KalvettoDoc, FirstNewDocumentAsksNothingLaterOnesShowTheDialog) {
    FakeNewDocumentPort port;
    CKalvettoDoc doc;
    doc.SetNewDocumentPort(&port);
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_TRUE(port.m_presets.empty());
    // The first call clears the port's flag, and that is what makes the second call show the
    // dialog.
    EXPECT_FALSE(port.m_bFirst);
    EXPECT_EQ(doc.GetFrameSize(), CSize(160, 120));

    ASSERT_TRUE(doc.OnNewDocument());
    ASSERT_EQ(port.m_presets.size(), 1u);
    EXPECT_EQ(port.m_presets[0], CSize(160, 120));
    EXPECT_EQ(doc.GetFrameSize(), CSize(320, 200));
    EXPECT_EQ(doc.GetFrameCount(), 1);
    EXPECT_EQ(doc.GetDefaultFrameTime(), 10);
    // The new document holds a frame, yet it counts as unmodified because the user has not drawn
    // anything.
    EXPECT_FALSE(doc.IsModified());
}

TEST(KalvettoDoc, CancelledNewDialogStillMakesA160By120Animation) {
    FakeNewDocumentPort port;
    // With the flag already cleared the dialog is asked, and the cancelled answer is its preset.
    port.m_bFirst = false;
    port.m_bCancel = true;
    CKalvettoDoc doc;
    doc.SetNewDocumentPort(&port);
    // Size, frames, default time and path are all set to something other than a new document's
    // values, so that anything carried over from the old one is noticed. The preset must be 160 ×
    // 120 and not this 50 × 60.
    doc.m_sizeFrame = CSize(50, 60);
    doc.AddFrame();
    doc.AddFrame();
    doc.m_nDefaultFrameTime = 33;
    doc.SetPathName("old.klv");
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.GetFrameSize(), CSize(160, 120));
    EXPECT_EQ(doc.GetFrameCount(), 1);
    EXPECT_EQ(doc.GetDefaultFrameTime(), 10);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(doc.GetPathName().empty());
    const auto bits = FrameBits(doc, 0);
    // 160 pixels take 20 bytes a row, and 120 rows make 2400 bytes, all of them white.
    EXPECT_EQ(std::count(bits.begin(), bits.end(), 0xFF), 2400);
}

TEST(KalvettoDoc, FirstNewDocumentKeepsTheSizeOfAnOpenedFile) {
    FakeNewDocumentPort port;
    CKalvettoDoc doc;
    doc.SetNewDocumentPort(&port);
    // The size is kept only for the first new document; later ones start from the 160 × 120
    // preset, as the cancelled dialog above shows.
    doc.m_sizeFrame = CSize(64, 48);  // as a file opened at start-up leaves it
    doc.OnNewDocument();
    EXPECT_TRUE(port.m_presets.empty());
    EXPECT_EQ(doc.GetFrameSize(), CSize(64, 48));
}

TEST(KalvettoDoc, DeleteContentsKeepsSizeTimeAndOverlays) {
    CKalvettoDoc doc;
    // These values differ from what a fresh document has, so a reset to the defaults would be
    // seen.
    doc.m_sizeFrame = CSize(20, 30);
    doc.m_nDefaultFrameTime = 12;
    doc.SetPrevOverlayCount(4);
    doc.AddFrame();
    doc.DeleteContents();
    EXPECT_EQ(doc.GetFrameCount(), 0);
    EXPECT_EQ(doc.GetFrameSize(), CSize(20, 30));
    EXPECT_EQ(doc.GetDefaultFrameTime(), 12);
    EXPECT_EQ(doc.GetPrevOverlayCount(), 4);
}

TEST(KalvettoDoc, EachFrameSurfaceDrawsOnItsOwnBitmap) {
    CKalvettoDoc doc;
    doc.AddFrame();
    doc.AddFrame();
    // Each frame's drawing surface must have that frame's own bitmap selected, or drawing on one
    // frame would show up in another.
    EXPECT_EQ(doc.GetFrameDC(0)->GetCurrentBitmap(), doc.GetFrameBitmap(0));
    EXPECT_EQ(doc.GetFrameDC(1)->GetCurrentBitmap(), doc.GetFrameBitmap(1));
    EXPECT_NE(doc.GetFrameBitmap(0), doc.GetFrameBitmap(1));
}

TEST(KalvettoDoc, GifOriginHasNoNativePath) {
    CKalvettoDoc doc;
    EXPECT_FALSE(doc.HasNativePath());
    // The folder has a dot in its name and the extension is in capitals, two things that could
    // mislead a search for the extension.
    doc.SetPathName("dir.v2/anim.GIF");
    doc.SetDocumentFormat(DocumentFormat::Gif);
    EXPECT_FALSE(doc.HasNativePath());
    EXPECT_EQ(doc.GetProposedSaveName(), "dir.v2/anim.klv");
    // Now the only dot is in the folder's name. Cutting at the last dot of the whole path would
    // give "dir.klv", so the extension has to be looked for in the file name alone and added when
    // there is none.
    doc.SetPathName("dir.v2/anim");
    EXPECT_EQ(doc.GetProposedSaveName(), "dir.v2/anim.klv");
    // The path stays as it was and only the format changes, so it is the format that decides
    // whether a document with a path has a native one.
    doc.SetDocumentFormat(DocumentFormat::Klv002);
    EXPECT_TRUE(doc.HasNativePath());
}

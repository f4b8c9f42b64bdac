// "Onion skin options..." and the strip's "Always show as onion skin" on the view.

#include <gtest/gtest.h>

#include "PlayerViewFakes.h"

namespace {

constexpr COLORREF kFixedTint = RGB(154, 205, 154);

COLORREF OverlayAt(const CKalvettoView& v, int x, int y) {
    return PixelToColorRef(v.m_pbmOverlay->Data()->ColourRow(y)[x]);
}

void Dot(CKalvettoDoc& doc, int nFrame, int x) {
    doc.GetFrameBitmap(nFrame)->Data()->MonoRow(0)[x >> 3] &=
        static_cast<BYTE>(~(0x80u >> (x & 7)));
}

}  // namespace

TEST(OnionSkinCommands, OptionsTakeEffectOnOkAndStayOnCancel) {
    PlayerFixture f(3);
    Dot(f.doc, 2, 0);
    COnionOptions chosen;
    chosen.crNext = RGB(10, 20, 30);
    chosen.bLoop = true;
    f.dialogs.onionAnswer = chosen;
    f.view->OnCommand(ID_VIEW_ONION_OPTIONS);
    ASSERT_EQ(f.dialogs.onionShown.size(), 1u);
    EXPECT_EQ(f.dialogs.onionShown[0], COnionOptions{});
    EXPECT_EQ(f.view->m_onion, chosen);
    // Frame 0 with the loop: frame 2 is its previous neighbour now, in the previous tint.
    EXPECT_EQ(OverlayAt(*f.view, 0, 0), RGB(154, 154, 205));
    EXPECT_FALSE(f.wnd.invalidates.empty());

    f.dialogs.onionAnswer.reset();
    f.view->OnCommand(ID_VIEW_ONION_OPTIONS);
    EXPECT_EQ(f.dialogs.onionShown.back(), chosen);
    EXPECT_EQ(f.view->m_onion, chosen);
}

TEST(OnionSkinCommands, FixedMarksToggleTheSelectionAndFollowTheirFrames) {
    PlayerFixture f(6);
    for (int i = 0; i < 6; ++i)
        Dot(f.doc, i, i);
    const auto checked = [&] {
        CCmdUI ui(ID_FRAME_ONION_FIXED);
        f.view->OnUpdateCommand(ID_FRAME_ONION_FIXED, ui);
        return ui.m_nCheck != 0;
    };
    f.view->m_nCurFrame = 4;
    f.view->KeepFrameSelection();
    f.view->m_selFrames.Click(5, ClickKind::Toggle);
    EXPECT_FALSE(checked());
    f.view->OnCommand(ID_FRAME_ONION_FIXED);  // frames 4 and 5
    EXPECT_TRUE(checked());
    f.view->m_nCurFrame = 0;
    f.view->m_selFrames.Reset(6, 0);
    f.view->RenderOverlays();
    EXPECT_EQ(OverlayAt(*f.view, 4, 0), kFixedTint);
    EXPECT_EQ(OverlayAt(*f.view, 5, 0), kFixedTint);
    EXPECT_EQ(OverlayAt(*f.view, 3, 0), RGB(255, 255, 255));
    EXPECT_FALSE(checked());

    // The mark stays with its frame when the frames move.
    std::vector<std::unique_ptr<CFrame>> frames = f.doc.TakeFrames();
    std::swap(frames[5], frames[3]);
    f.doc.PutFrames(std::move(frames));
    f.view->RenderOverlays();
    EXPECT_EQ(OverlayAt(*f.view, 5, 0), kFixedTint);  // frame 5's picture, at index 3 now
    EXPECT_EQ(OverlayAt(*f.view, 3, 0), RGB(255, 255, 255));

    // A mixed selection is marked whole; marked whole, it is unmarked.
    f.view->m_nCurFrame = 2;
    f.view->m_selFrames.Reset(6, 2);
    f.view->m_selFrames.Click(3, ClickKind::Range);
    f.view->OnCommand(ID_FRAME_ONION_FIXED);
    EXPECT_TRUE(f.view->IsOnionFixed(2) && f.view->IsOnionFixed(3));
    f.view->OnCommand(ID_FRAME_ONION_FIXED);
    EXPECT_FALSE(f.view->IsOnionFixed(2) || f.view->IsOnionFixed(3));
    EXPECT_TRUE(f.view->IsOnionFixed(4));

    // Another animation starts without marks.
    f.view->OnInitialUpdate();
    EXPECT_TRUE(f.view->m_onionFixed.empty());
}

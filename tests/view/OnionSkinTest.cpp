// The onion skin's colours for every option, against colours worked out by hand, and the
// defaults against the classic overlay that the canvas has always shown.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <string>

#include "ViewFakes.h"
#include "view/CanvasBlit.h"
#include "view/OnionSkin.h"

namespace {

constexpr COLORREF kFixedTint = RGB(154, 205, 154);

// Frame i is black at (i, 0) alone and at (kCommonX, 0) with every frame; the width is no
// multiple of 8 so that the last pixels take the single-pixel path.
constexpr int kWidth = 75;
constexpr int kCommonX = 71;

struct OnionCase {
    const char* name;
    int nFrames;
    int nCur;
    int nPrev;
    int nNext;
    COnionOptions options;
    std::set<int> fixed;
    std::map<int, COLORREF> shown;  // frame -> colour; every other frame white
    bool bPrevOn = true;
    bool bNextOn = true;
};

void PrintTo(const OnionCase& c, std::ostream* os) {
    *os << c.name;
}

COnionOptions Fade() {
    COnionOptions o;
    o.bFade = true;
    return o;
}
COnionOptions Loop(bool bFade = false) {
    COnionOptions o;
    o.bLoop = true;
    o.bFade = bFade;
    return o;
}

class OnionColourTest : public ::testing::TestWithParam<OnionCase> {};

TEST_P(OnionColourTest, EachFrameShowsInItsColourAndOverlapsAnd) {
    const OnionCase& c = GetParam();
    std::vector<BitmapData> bits(static_cast<std::size_t>(c.nFrames));
    std::vector<const BitmapData*> frames;
    for (BitmapData& b : bits) {
        b.width = kWidth;
        b.height = 2;
        b.stride = static_cast<int>(MonoStride(kWidth));
        b.mono.assign(b.ByteSize(), 0xFF);
        frames.push_back(&b);
    }
    const auto black = [](BitmapData& b, int x) {
        b.MonoRow(0)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
    };
    for (int i = 0; i < c.nFrames; ++i) {
        black(bits[static_cast<std::size_t>(i)], i);
        black(bits[static_cast<std::size_t>(i)], kCommonX);
    }
    std::vector<char> fixed(static_cast<std::size_t>(c.nFrames), 0);
    for (int i : c.fixed)
        fixed[static_cast<std::size_t>(i)] = 1;
    COnionScope scope;
    scope.nFrames = c.nFrames;
    scope.nCurrent = c.nCur;
    scope.nPrevCount = c.nPrev;
    scope.nNextCount = c.nNext;
    scope.bPrevOn = c.bPrevOn;
    scope.bNextOn = c.bNextOn;
    scope.fixed = fixed;

    BitmapData overlay;
    overlay.width = kWidth;
    overlay.height = 2;
    overlay.bitsPixel = 32;
    overlay.colour.assign(static_cast<std::size_t>(kWidth) * 2, 0x010203u);  // stale content
    RenderOnion(overlay, nullptr, frames, scope, c.options, 0.2);

    const auto at = [&](int x, int y) { return PixelToColorRef(overlay.ColourRow(y)[x]); };
    std::uint32_t all = 0x00FFFFFFu;
    for (int i = 0; i < c.nFrames; ++i) {
        const auto it = c.shown.find(i);
        const COLORREF expected = it != c.shown.end() ? it->second : kWhite;
        EXPECT_EQ(at(i, 0), expected) << c.name << ", frame " << i;
        all &= ColorRefToPixel(expected);
    }
    EXPECT_EQ(at(kCommonX, 0), PixelToColorRef(all)) << c.name << ": where all are black";
    for (int x = 0; x < kWidth; ++x) {
        EXPECT_EQ(at(x, 1), kWhite) << c.name << ", row 1 x " << x;
        if (x >= c.nFrames && x != kCommonX) {
            EXPECT_EQ(at(x, 0), kWhite) << c.name << ", x " << x;
        }
    }
}

// Prev RGB(154, 154, 205) and next RGB(205, 154, 154). Faded, the d-th of k frames is lifted by
// (255 − c) × (d − 1) / k, rounded down: 101 × 1/3 = 33, 101 × 2/3 = 67, 50 × 1/3 = 16, …
INSTANTIATE_TEST_SUITE_P(
    Cases, OnionColourTest,
    ::testing::Values(
        OnionCase{"defaults, both sides", 7, 3, 2, 2, {}, {},
                  {{1, kPrevTint}, {2, kPrevTint}, {4, kNextTint}, {5, kNextTint}}},
        OnionCase{"defaults at frame 0: no wrap", 4, 0, 2, 1, {}, {}, {{1, kNextTint}}},
        OnionCase{"defaults, switches off", 4, 1, 1, 1, {}, {}, {}, false, false},
        OnionCase{"fade, three before and two after", 7, 3, 3, 2, Fade(), {},
                  {{2, kPrevTint},
                   {1, RGB(187, 187, 221)},
                   {0, RGB(221, 221, 238)},
                   {4, kNextTint},
                   {5, RGB(230, 204, 204)}}},
        OnionCase{"fade with one frame a side: full tint", 3, 1, 4, 4, Fade(), {},
                  {{0, kPrevTint}, {2, kNextTint}}},
        OnionCase{"fade, six after, the farthest still visible", 7, 0, 0, 6, Fade(), {},
                  {{1, kNextTint},
                   {2, RGB(213, 170, 170)},
                   {3, RGB(221, 187, 187)},
                   {4, RGB(230, 204, 204)},
                   {5, RGB(238, 221, 221)},
                   {6, RGB(246, 238, 238)}}},
        OnionCase{"loop at the first frame: the last ones before it", 6, 0, 2, 1, Loop(), {},
                  {{5, kPrevTint}, {4, kPrevTint}, {1, kNextTint}}},
        OnionCase{"loop at the last frame: the first ones after it", 6, 5, 1, 2, Loop(), {},
                  {{4, kPrevTint}, {0, kNextTint}, {1, kNextTint}}},
        OnionCase{"loop, sides meet: the nearer side, previous on a tie", 4, 0, 3, 3,
                  Loop(true), {},
                  {{3, kPrevTint}, {2, RGB(204, 204, 230)}, {1, kNextTint}}},
        OnionCase{"loop within the middle does not wrap past the count", 9, 4, 2, 2, Loop(), {},
                  {{2, kPrevTint}, {3, kPrevTint}, {5, kNextTint}, {6, kNextTint}}},
        OnionCase{"fixed frames: in and out of range, never the current one", 6, 2, 1, 1, {},
                  {0, 2, 3},
                  {{1, kPrevTint}, {3, kFixedTint}, {0, kFixedTint}}},
        OnionCase{"fixed frames show with both switches off", 6, 1, 2, 2, {}, {4},
                  {{4, kFixedTint}}, false, false},
        OnionCase{"fade counts a fixed frame's place but not its colour", 5, 0, 0, 3, Fade(),
                  {2},
                  {{1, kNextTint}, {2, kFixedTint}, {3, RGB(238, 221, 221)}}},
        OnionCase{"chosen colours, faded", 3, 2, 2, 0,
                  [] {
                      COnionOptions o = Fade();
                      o.crPrev = RGB(0, 200, 0);
                      o.crFixed = RGB(10, 20, 30);
                      return o;
                  }(),
                  {}, {{1, RGB(0, 200, 0)}, {0, RGB(127, 227, 127)}}}),
    [](const ::testing::TestParamInfo<OnionCase>& info) {
        return "case" + std::to_string(info.index);
    });

TEST(OnionSkin, DefaultColoursAreTheTintsOfTheOverlayStrength) {
    const COnionOptions o;
    EXPECT_EQ(OnionColour(o, 0.2, OnionRole::Previous), kPrevTint);
    EXPECT_EQ(OnionColour(o, 0.2, OnionRole::Next), kNextTint);
    EXPECT_EQ(OnionColour(o, 0.2, OnionRole::Fixed), kFixedTint);
    EXPECT_EQ(OnionColour(o, 0.5, OnionRole::Previous), RGB(0, 0, 128));
    EXPECT_FALSE(o.bFade || o.bLoop || o.bOnBlack);
}

// The one-pass image against a copy at a time, on noise wide enough for the eight-byte blocks,
// with widths that end mid-byte and mid-block and rows mostly white.
TEST(OnionSkin, OnePassImageEqualsTheCopiesOneByOne) {
    std::mt19937 rng(7);
    for (const int w : {1, 63, 64, 130, 200}) {
        std::vector<BitmapData> bits(5);
        std::vector<COnionSource> sources;
        for (std::size_t s = 0; s < bits.size(); ++s) {
            BitmapData& b = bits[s];
            b.width = w;
            b.height = 9;
            b.stride = static_cast<int>(MonoStride(w));
            b.mono.assign(b.ByteSize(), 0xFF);
            for (int y = 0; y < b.height; ++y) {
                if (y % 3 == 2)
                    continue;  // white rows
                for (int k = 0; k < w / 4 + 1; ++k) {
                    const int x = static_cast<int>(rng() % static_cast<unsigned>(w));
                    b.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
                }
            }
            sources.push_back({&b, RGB(40 * s, 250 - 30 * s, 100 + 20 * s)});
        }
        BitmapData fast;
        fast.width = w;
        fast.height = 9;
        fast.bitsPixel = 32;
        fast.colour.assign(static_cast<std::size_t>(w) * 9, 0);
        BitmapData slow = fast;
        RenderOnionImage(fast, sources);
        FillColour(slow, CRect(0, 0, w, 9), kWhite);
        for (const COnionSource& s : sources)
            BlitMonoToColour(slow, *s.pFrame, CRect(0, 0, w, 9), s.cr, kWhite, BlitOp::And);
        EXPECT_EQ(fast.colour, slow.colour) << "width " << w;
    }
}

TEST(OnionSkin, OverBlackIsAMidGreyOfTheNeighboursColour) {
    EXPECT_EQ(OnionOverBlack(ColorRefToPixel(kPrevTint)), ColorRefToPixel(RGB(109, 109, 134)));
    EXPECT_EQ(OnionOverBlack(ColorRefToPixel(RGB(0, 0, 0))), ColorRefToPixel(RGB(32, 32, 32)));
    EXPECT_EQ(OnionOverBlack(ColorRefToPixel(RGB(254, 255, 1))),
              ColorRefToPixel(RGB(159, 159, 32)));
}

BitmapData Mono(int w, int h, const std::vector<std::string>& rows) {
    BitmapData b;
    b.width = w;
    b.height = h;
    b.stride = static_cast<int>(MonoStride(w));
    b.mono.assign(b.ByteSize(), 0xFF);
    for (int y = 0; y < static_cast<int>(rows.size()); ++y) {
        for (int x = 0; x < static_cast<int>(rows[static_cast<std::size_t>(y)].size()); ++x) {
            if (rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] == '#')
                b.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
        }
    }
    return b;
}

// Over the current frame's black, a neighbour's outline shows where it meets what the current
// frame fills; black that both share stays black.
TEST(OnionSkin, LinesOverBlackAreTheNeighboursOutlinesInsideTheFill) {
    // The current frame: a filled block; a neighbour: the same block with a white ring inside,
    // and a stroke that leaves the block.
    const BitmapData current =
        Mono(12, 8,
             {"............", ".########...", ".########...", ".########...", ".########...",
              ".########...", "............", "............"});
    const BitmapData neighbour =
        Mono(12, 8,
             {"............", ".########...", ".##..#####..", ".##..######.", ".########...",
              ".########...", "............", "............"});
    std::set<std::pair<int, int>> expected;  // worked out by hand
    for (const auto& p : {std::pair{3, 1}, {4, 1}, {2, 2}, {5, 2}, {2, 3}, {5, 3}, {3, 4}, {4, 4}})
        expected.insert(p);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            EXPECT_EQ(IsOnionLineOverBlack(current, neighbour, x, y), expected.count({x, y}) != 0)
                << x << ", " << y;
        }
    }
    // The same block alone: nothing.
    EXPECT_FALSE(IsOnionLineOverBlack(current, current, 1, 1));
}

// The row-at-a-time picture against the per-pixel rule, on noise, with widths that end
// mid-byte, and two neighbours whose lines meet.
TEST(OnionSkin, OverBlackPictureFollowsThePerPixelRule) {
    std::mt19937 rng(3);
    for (const int w : {5, 16, 37}) {
        const int h = 11;
        const auto noise = [&](int nPercent) {
            BitmapData b = Mono(w, h, {});
            for (int y = 0; y < h; ++y) {
                for (int x = 0; x < w; ++x) {
                    if (static_cast<int>(rng() % 100) < nPercent)
                        b.MonoRow(y)[x >> 3] &= static_cast<BYTE>(~(0x80u >> (x & 7)));
                }
            }
            return b;
        };
        const BitmapData current = noise(70);
        const BitmapData a = noise(50);
        const BitmapData b = noise(50);
        const COnionSource sources[] = {{&a, kPrevTint}, {&b, kNextTint}};
        BitmapData out;
        out.width = w;
        out.height = h;
        out.bitsPixel = 32;
        out.colour.assign(static_cast<std::size_t>(w) * h, 0x123456u);
        RenderOnionOverBlack(out, current, sources);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                std::uint32_t px = 0x00FFFFFFu;
                if (IsOnionLineOverBlack(current, a, x, y))
                    px &= OnionOverBlack(ColorRefToPixel(kPrevTint));
                if (IsOnionLineOverBlack(current, b, x, y))
                    px &= OnionOverBlack(ColorRefToPixel(kNextTint));
                EXPECT_EQ(out.ColourRow(y)[x], px) << "width " << w << " at " << x << ", " << y;
            }
        }
    }
}

// The canvas: a neighbour's line over the frame's black shows only with "on black", and only
// where it is a line of its own.
TEST(OnionSkin, CanvasShowsNeighboursOverBlackOnlyWhenAsked) {
    ViewFixture f(3);
    for (int x = 0; x < 6; ++x) {
        f.Dot(1, x, 0);  // the current frame's black, shared by the previous frame at x 0 … 3
        if (x < 4)
            f.Dot(0, x, 0);
    }
    f.Dot(2, 8, 0);  // the next frame's line on white
    f.view->m_nCurFrame = 1;
    f.view->RenderOverlays();
    f.view->ComposeImage();
    EXPECT_EQ(f.WorkPixel(3, 0), kBlack);
    EXPECT_EQ(f.view->m_pbmOverBlack, nullptr);
    f.view->m_onion.bOnBlack = true;
    f.view->RenderOverlays();
    f.view->ComposeImage(CRect(0, 0, 16, 2));
    // The previous frame's stroke ends at x 3, where the current frame goes on: its end shows.
    EXPECT_EQ(f.WorkPixel(3, 0), RGB(109, 109, 134));
    EXPECT_EQ(f.WorkPixel(2, 0), kBlack);
    EXPECT_EQ(f.WorkPixel(4, 0), kBlack);
    EXPECT_EQ(f.WorkPixel(8, 0), kNextTint);
    EXPECT_EQ(f.WorkPixel(6, 0), kWhite);
}

// Today's canvas, by the classic steps: each shown neighbour copied through the surface's text
// colour, the first with SRCCOPY and the rest with SRCAND, then the frame ANDed over it.
TEST(OnionSkin, DefaultsGiveTheClassicOverlayPixelForPixel) {
    struct Case {
        int nCur, nPrev, nNext;
        bool bPrevOn, bNextOn;
    };
    const Case cases[] = {{5, 5, 5, true, true},  {0, 3, 2, true, true},  {10, 4, 9, true, true},
                          {4, 2, 3, false, true}, {4, 2, 3, true, false}, {3, 0, 0, true, true},
                          {6, -1, 2, true, true}};
    ViewFixture f(11, CSize(203, 37));
    std::mt19937 rng(5);
    for (int i = 0; i < 11; ++i) {
        for (int k = 0; k < 1500; ++k)
            f.Dot(i, static_cast<int>(rng() % 203), static_cast<int>(rng() % 37));
    }
    CDC dc;
    CBitmap bm;
    bm.CreateCompatibleBitmap(nullptr, 203, 37);
    dc.SelectObject(&bm);
    for (const Case& c : cases) {
        f.doc.SetPrevOverlayCount(c.nPrev);
        f.doc.SetNextOverlayCount(c.nNext);
        f.view->m_nCurFrame = c.nCur;
        f.view->m_bOverlayPrev = c.bPrevOn;
        f.view->m_bOverlayNext = c.bNextOn;
        f.view->RenderOverlays();
        f.view->ComposeImage();

        DWORD dwRop = SRCCOPY;
        const auto copy = [&](int i, COLORREF cr) {
            dc.SetTextColor(cr);
            dc.BitBlt(0, 0, 203, 37, f.doc.GetFrameDC(i), 0, 0, dwRop);
            dwRop = SRCAND;
        };
        if (c.nPrev != 0 && c.nCur != 0 && c.bPrevOn) {
            for (int i = c.nCur - 1; i >= c.nCur - std::min(c.nPrev, c.nCur); --i)
                copy(i, kPrevTint);
        }
        if (c.bNextOn && c.nNext != 0 && c.nCur < 10) {
            for (int i = c.nCur + 1; i <= c.nCur + std::min(c.nNext, 10 - c.nCur); ++i)
                copy(i, kNextTint);
        }
        if (dwRop == SRCCOPY)
            FillColour(*bm.Data(), CRect(0, 0, 203, 37), kWhite);
        EXPECT_EQ(f.view->m_pbmOverlay->Data()->colour, bm.Data()->colour) << "frame " << c.nCur;
        dc.SetTextColor(kBlack);
        dc.BitBlt(0, 0, 203, 37, f.doc.GetFrameDC(c.nCur), 0, 0, SRCAND);
        EXPECT_EQ(f.view->m_pbmWork->Data()->colour, bm.Data()->colour) << "frame " << c.nCur;
    }
}

}  // namespace

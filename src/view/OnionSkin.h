#pragma once
// The onion skin: which neighbouring frames show through the current one, in which colour, and
// the overlay image they make. Plain functions of the frames and the options, so that the
// canvas, the Timeline's bands and the tests read the same rule.
//
// With the options at their defaults and no fixed frames the result is the classic overlay:
// up to p previous frames in the previous tint and up to q next frames in the next tint, the
// first copied and every further one ANDed, white where no shown neighbour is black.

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "raster/CBitmap.h"
#include "raster/Types.h"

enum class OnionRole { Previous, Next, Fixed };

struct COnionOptions {
    // Unset: the tint that the overlay strength gives (OnionTint).
    std::optional<COLORREF> crPrev;
    std::optional<COLORREF> crNext;
    std::optional<COLORREF> crFixed;
    // The nearest frame of a side at full colour, each further one lighter in even steps; the
    // farthest keeps 1/k of the colour's depth, k being the frames shown on that side.
    bool bFade = false;
    // The sides wrap round the ends: frame 0's previous side shows the last frames.
    bool bLoop = false;
    // Where the current frame is black, a neighbour's lines show as a mid-grey of its colour
    // (IsOnionLineOverBlack).
    bool bOnBlack = false;

    bool operator==(const COnionOptions&) const = default;
};

// The tint of a role for an overlay strength: at 0.2 the level is 205 and its double, kept to
// 8 bits, 154: previous RGB(154, 154, 205), next RGB(205, 154, 154), fixed RGB(154, 205, 154).
COLORREF OnionTint(double dStrength, OnionRole role);
// The colour the options give a role (its own, or the tint).
COLORREF OnionColour(const COnionOptions& options, double dStrength, OnionRole role);

// What decides which frames show: the animation's length, the current frame, the two counts
// and switches, and the frames marked to show always (one entry a frame; empty: none).
struct COnionScope {
    int nFrames = 0;
    int nCurrent = 0;
    int nPrevCount = 0;
    int nNextCount = 0;
    bool bPrevOn = true;
    bool bNextOn = true;
    std::span<const char> fixed;
};

struct COnionLayer {
    int nFrame = 0;
    OnionRole role = OnionRole::Previous;
    int nDistance = 0;  // steps from the current frame on its side; 0 for a fixed frame
    COLORREF cr = 0;
};

// The frames that show, each once, nearest first on each side (previous side first), then the
// fixed frames that neither side holds. A fixed frame inside a side keeps the fixed colour.
// With the loop a frame both sides reach belongs to the nearer one (previous when equal).
std::vector<COnionLayer> PlanOnionLayers(const COnionScope& scope, const COnionOptions& options,
                                         double dStrength);

// A colour lightened for the d-th of k frames (1-based): channel + (255 − channel) × (d − 1) / k.
COLORREF FadeOnionColour(COLORREF cr, int nDistance, int nOfSide);

struct COnionSource {
    const BitmapData* pFrame = nullptr;  // monochrome
    COLORREF cr = 0;
};

// overlay := white where no source is black, else the AND of the colours of the sources black
// there. Sources that are missing or not monochrome are left out. One pass over the image,
// whatever the number of sources.
void RenderOnionImage(BitmapData& overlay, std::span<const COnionSource> sources);

// The frames and the options to the onion picture: PlanOnionLayers, then RenderOnionImage,
// and with options.bOnBlack and pOverBlack, RenderOnionOverBlack into *pOverBlack over the
// current frame. frames[i] is frame i (null: left out). Returns the plan.
std::vector<COnionLayer> RenderOnion(BitmapData& overlay, BitmapData* pOverBlack,
                                     std::span<const BitmapData* const> frames,
                                     const COnionScope& scope, const COnionOptions& options,
                                     double dStrength);

// A neighbour's colour as it shows over black: half of it, lifted by a dark grey.
constexpr std::uint32_t OnionOverBlack(std::uint32_t px) {
    return ((px >> 1) & 0x7F7F7Fu) + 0x202020u;
}

// Whether pixel (x, y) carries a neighbour's line over the current frame's black: the current
// frame is black there, so is the neighbour, and one of the four pixels beside it is white in
// the neighbour but black in the current frame. A neighbour's outline thus shows where it
// crosses what the current frame fills, while black that both share, a still ground or a fill
// in the same place, stays plain black. Pixels outside either picture count as white.
bool IsOnionLineOverBlack(const BitmapData& current, const BitmapData& neighbour, int x, int y);

// overBlack (colour, of the current frame's size) := white where no source has a line over the
// current frame's black (IsOnionLineOverBlack), else the AND of OnionOverBlack of the colours
// of the sources that have one. Sources of another size than the current frame are left out.
void RenderOnionOverBlack(BitmapData& overBlack, const BitmapData& current,
                          std::span<const COnionSource> sources);

// The working image in rc: dst := compose AND overlay; with overBlack (null: none), where the
// composed pixel is black and overBlack is not white, overBlack's colour instead.
void ComposeOverOnion(BitmapData& dst, const BitmapData& compose, const BitmapData& overlay,
                      const BitmapData* pOverBlack, const CRect& rc);

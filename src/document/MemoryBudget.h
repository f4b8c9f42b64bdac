#pragma once
// One memory budget for building an animation: every reader checks what the animation it is
// about to build needs against it before it allocates the frames. A small file cannot then
// claim gigabytes by declaring a large count or size.

#include <cstdint>
#include <stdexcept>

#include "raster/Types.h"

constexpr std::uint64_t kDefaultMemoryBudget = std::uint64_t{2} << 30;  // 2 GiB

class CMemoryBudgetException : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The budget in bytes (a process-wide setting).
std::uint64_t GetMemoryBudget();
void SetMemoryBudget(std::uint64_t nBytes);

// Bytes held beside the animation: the old bits of frames changed while a recovery copy was
// being written, which the copy holds until it is written. Every check below counts them.
std::uint64_t GetMemoryHeldBeside();
void AddMemoryHeldBeside(std::int64_t nDelta);

// Bytes an animation of nFrameCount frames of sizeFrame needs: the frames, plus what the canvas
// holds for one frame of that size (its colour images and picture history). 64-bit throughout.
std::uint64_t GetAnimationMemoryNeed(std::uint64_t nFrameCount, CSize sizeFrame);

// Throws CMemoryBudgetException with a clear message when the animation would not fit.
void CheckMemoryBudget(std::uint64_t nFrameCount, CSize sizeFrame);

// The most pixels a picture being decoded for an import may have: what the budget leaves beside
// an animation of nFrameCount frames of sizeFrame, shared by nDecoders pictures decoded at once,
// each pixel costing what decoding and converting it holds at most. 0 when nothing is left.
std::uint64_t GetDecodePixelLimit(std::uint64_t nFrameCount, CSize sizeFrame, int nDecoders);

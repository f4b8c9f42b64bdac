#pragma once
// The byte codes of compressed C arrays, small enough for a microcontroller to decode in place.
// A frame's code is a run of operations, each one control byte and what it needs:
//   0x00-0x7F  copy: the next c + 1 bytes (1 … 128) are the frame's next bytes
//   0x80-0xBF  repeat: the next byte, (c & 0x3F) + 2 times (2 … 65)
//   0xC0-0xFF  skip: the next (c & 0x3F) + 1 bytes (1 … 64) keep what the buffer holds
// Runs code each frame whole (no skips); delta codes each frame against the one before it, the
// first against a buffer of zeros, and leaves out the unchanged bytes at its end.

#include <cstddef>
#include <span>
#include <vector>

#include "raster/Types.h"

enum class CArrayCompression { None, Runs, Delta };

// Appends the code of frame (against prev; empty for none: every byte is coded) to out.
void AppendFrameCode(std::span<const BYTE> frame, std::span<const BYTE> prev,
                     std::vector<BYTE>& out);


// Every frame's code, one after the other: frame i's is data[offsets[i]] … data[offsets[i + 1]].
struct CCodedFrames {
    std::vector<BYTE> data;
    std::vector<std::size_t> offsets;  // one more than the frames
};

#pragma once
// The limits of the times an animation holds, in hundredths of a second.

// A frame's own time, as the duration field takes it; 0 means the default time.
constexpr int kMaxFrameTime = 32767;
// The animation's default time, as the animation properties take it.
constexpr int kMaxDefaultTime = 65535;

// The unit written after a field that holds a time as it is stored (UTF-8).
inline constexpr char kStoredTimeUnit[] = "\u00d7 10 ms";

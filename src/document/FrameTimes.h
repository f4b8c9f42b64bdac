#pragma once
// The limits of the times an animation holds, in hundredths of a second.

// A frame's own time, as the duration field takes it; 0 means the default time.
constexpr int kMaxFrameTime = 32767;
// The animation's default time, as the animation properties take it.
constexpr int kMaxDefaultTime = 65535;

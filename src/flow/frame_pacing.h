#pragma once
// The frame time handed to the engine: the real time since the last frame, capped so that a
// stall (a dragged window, a breakpoint) is one long frame, not a leap of the game clock.
#include <cstdint>

namespace flow {

inline constexpr double kLongestFrameSeconds = 0.1;

// Between two readings of a counter that ticks `ticks_per_second`.
double FrameSeconds(std::uint64_t from, std::uint64_t to, std::uint64_t ticks_per_second);

}  // namespace flow

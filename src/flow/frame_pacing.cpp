/*
 * Turns two counter readings into a frame time from 0 to kLongestFrameSeconds.
 */
#include "flow/frame_pacing.h"

#include <algorithm>

namespace flow {

double FrameSeconds(std::uint64_t from, std::uint64_t to, std::uint64_t ticks_per_second) {
  // Unsigned subtraction would wrap to a huge number if `to` were the earlier reading.
  if (to <= from || ticks_per_second == 0) return 0.0;
  return std::min(static_cast<double>(to - from) / static_cast<double>(ticks_per_second), kLongestFrameSeconds);
}

}  // namespace flow

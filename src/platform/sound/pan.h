#pragma once
// Where a sound sits between the speakers, as a gain per side.
#include <algorithm>
#include <cmath>

namespace sound {

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// Constant power across the field, scaled so the centre is full on both sides: a sound
// straight ahead keeps its level, one hard right is silent on the left and full on the right.
inline StereoGain PanGain(float pan) {
  if (!(pan == pan) || pan == 0.0f) return {};  // NaN, or centred
  const float p = std::clamp(pan, -1.0f, 1.0f);
  constexpr float kQuarterTurn = 0.785398163f;  // pi / 4
  constexpr float kRootTwo = 1.41421356f;
  const float angle = (p + 1.0f) * kQuarterTurn;
  return {std::min(1.0f, kRootTwo * std::cos(angle)), std::min(1.0f, kRootTwo * std::sin(angle))};
}

}  // namespace sound

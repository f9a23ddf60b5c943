#pragma once
// The master bus's last step: a peak limiter that keeps the sum of everything under a ceiling
// below full scale. Quiet passages go through untouched; a peak over the ceiling turns the gain
// down at once (both sides together, so the stereo picture holds) and the gain comes back over
// the release time. Shots, clicks and music that coincide never reach full scale.
#include <span>

namespace sound {

class Limiter {
 public:
  static constexpr float kCeiling = 0.944f;          // -0.5 dBFS
  static constexpr double kReleaseSeconds = 0.12;    // from full reduction back most of the way

  // Interleaved stereo, in place.
  void Process(std::span<float> interleaved);
  float Gain() const { return gain_; }

 private:
  float gain_ = 1.0f;
};

}  // namespace sound

/*
 * Turns a duration into a change of level per frame, which Step adds until the level reaches 0 or
 * 1 and is held there.
 */
#include "platform/sound/fade.h"

#include <cmath>

#include "platform/sound/format.h"

namespace sound {
namespace {

// NaN and negative durations mean "no fade".
double FramesOf(double seconds) { return std::isfinite(seconds) && seconds > 0.0 ? seconds * kSampleRate : 0.0; }

}  // namespace

Fade Fade::In(double seconds) {
  Fade fade;
  const double frames = FramesOf(seconds);
  if (frames >= 1.0) {
    fade.level_ = 0.0;
    fade.step_ = 1.0 / frames;
  }
  return fade;
}

void Fade::Out(double seconds) {
  const double frames = FramesOf(seconds);
  // A level of 0.5 falling by 0.001 a frame has 500 frames left, so a request for 0.02 s (960
  // frames) changes nothing.
  if (out_ && step_ < 0.0 && level_ / -step_ <= frames) return;
  out_ = true;
  if (frames < 1.0 || level_ <= 0.0) {
    level_ = 0.0;
    step_ = 0.0;
    return;
  }
  step_ = -level_ / frames;
}

void Fade::Step() {
  level_ += step_;
  if (step_ > 0.0 && level_ >= 1.0) {
    level_ = 1.0;
    step_ = 0.0;
  } else if (step_ < 0.0 && level_ <= 0.0) {
    level_ = 0.0;
    step_ = 0.0;
  }
}

}  // namespace sound

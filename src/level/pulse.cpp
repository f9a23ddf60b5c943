/*
 * Swells and fades a widget along a cosine of the game clock. Enabling records the start time and
 * the picture's own size and alpha; each frame works both out afresh from those records, so
 * rounding never builds up, and disabling writes them back.
 */
#include "level/pulse.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/widgets.h"

namespace level {
namespace {
const auto kPulse = engine::Register<Pulse>("Pulse");
constexpr double kTurn = 6.283185307179586;
}  // namespace

float Pulse::Beat(double seconds, float period) {
  // Written as a negated test so that a NaN period also rests at the top.
  if (!(period > 0)) return 1;
  return static_cast<float>(0.5 + 0.5 * std::cos(kTurn * seconds / period));
}

void Pulse::OnEnable() {
  started_ = engine().time();
  if (const auto* rect = object().Get<engine::UiRect>()) size_ = rect->size;
  if (const auto* image = object().Get<engine::Image>()) alpha_ = image->color.a;
}

void Pulse::OnFrame() { Show(Beat(engine().time() - started_, period)); }

void Pulse::OnDisable() {
  if (auto* rect = object().Get<engine::UiRect>()) rect->size = size_;
  if (auto* image = object().Get<engine::Image>()) image->color.a = alpha_;
}

void Pulse::Show(float beat) {
  beat = std::clamp(beat, 0.0f, 1.0f);
  if (auto* rect = object().Get<engine::UiRect>()) {
    const float scale = 1 + std::max(grow, 0.0f) * beat;
    rect->size = {size_.x * scale, size_.y * scale};
  }
  if (auto* image = object().Get<engine::Image>()) {
    const float share = std::clamp(lowAlpha, 0.0f, 1.0f) + (1 - std::clamp(lowAlpha, 0.0f, 1.0f)) * beat;
    // With alpha_ 200 and lowAlpha 0.4, beat 0 gives 80, beat 0.5 gives 140.
    image->color.a = static_cast<std::uint8_t>(std::lround(alpha_ * share));
  }
}

}  // namespace level

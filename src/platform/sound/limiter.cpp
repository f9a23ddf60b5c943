#include "platform/sound/limiter.h"

#include <algorithm>
#include <cmath>

#include "platform/sound/format.h"

namespace sound {
namespace {

// Per frame, the gain closes this share of its gap to full.
const float kRecovery = static_cast<float>(1.0 - std::exp(-1.0 / (Limiter::kReleaseSeconds * kSampleRate)));

}  // namespace

void Limiter::Process(std::span<float> interleaved) {
  for (std::size_t i = 0; i + 1 < interleaved.size(); i += kChannels) {
    float& left = interleaved[i];
    float& right = interleaved[i + 1];
    // A NaN from a broken clip must not poison the rest of the run.
    if (!std::isfinite(left)) left = 0.0f;
    if (!std::isfinite(right)) right = 0.0f;
    if (gain_ < 1.0f) gain_ = std::min(1.0f, gain_ + (1.0f - gain_) * kRecovery);
    const float peak = std::max(std::abs(left), std::abs(right));
    if (peak * gain_ > kCeiling) gain_ = kCeiling / peak;
    if (gain_ < 1.0f) {
      left *= gain_;
      right *= gain_;
    }
  }
}

}  // namespace sound

#include "platform/shooter/fire_timer.h"

namespace shooter {
namespace {
// Game-clock sums of frame durations carry rounding; a shot is due this close to its time.
constexpr double kClockSlack = 1e-7;
}  // namespace

bool FireTimer::Ready(double now) const { return now + kClockSlack >= next_; }

void FireTimer::Fired(double now, float roundsPerSecond) {
  next_ = roundsPerSecond > 0 ? now + 1.0 / roundsPerSecond : now;
}

}  // namespace shooter

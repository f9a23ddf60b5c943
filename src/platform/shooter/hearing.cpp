#include "platform/shooter/hearing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace shooter {

Hearing HearFrom(const engine::Vec3& listener, float yaw, const engine::Vec3& sound, float nearDistance,
                 float farDistance) {
  const float dx = sound.x - listener.x, dz = sound.z - listener.z;
  const float distance = std::sqrt(dx * dx + dz * dz);
  if (!std::isfinite(distance) || distance > farDistance) return {0.0f, 0.0f};
  Hearing h;
  const float near = std::max(nearDistance, 1e-3f);
  h.gain = distance > near ? near / distance : 1.0f;
  if (distance > 1e-4f) {
    // The player's right on the floor plan, the way a strafe to the right goes.
    constexpr float kRadians = 0.0174532925f;
    const float right_x = std::cos(yaw * kRadians), right_z = -std::sin(yaw * kRadians);
    h.pan = std::clamp((dx * right_x + dz * right_z) / distance, -1.0f, 1.0f);
  }
  return h;
}

}  // namespace shooter

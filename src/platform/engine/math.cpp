/*
 * Vector distance and quaternion rotation, with conversion from and to Euler degrees. FromEuler
 * and ToEuler share one axis order, so a change to either must be matched in the other.
 */
#include "platform/engine/math.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace engine {

float Distance(const Vec3& a, const Vec3& b) {
  const Vec3 d = a - b;
  return std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

static Quat AxisAngle(float ax, float ay, float az, float degrees) {
  // Half the angle in radians: 90 degrees gives pi/4.
  const float half = degrees * std::numbers::pi_v<float> / 360.0f;
  const float s = std::sin(half);
  return {std::cos(half), ax * s, ay * s, az * s};
}

Quat Quat::FromEuler(const Vec3& d) {
  // Most objects are not turned at all: the sines of +0 give exactly the identity, so it is
  // returned without them (a -0 takes the long way, whose signs differ).
  if (std::bit_cast<std::uint32_t>(d.x) == 0 && std::bit_cast<std::uint32_t>(d.y) == 0 && std::bit_cast<std::uint32_t>(d.z) == 0)
    return {};
  // The rightmost factor acts first: Z, then X, then Y.
  return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

Quat Quat::operator*(const Quat& o) const {
  return {w * o.w - x * o.x - y * o.y - z * o.z, w * o.x + x * o.w + y * o.z - z * o.y,
          w * o.y - x * o.z + y * o.w + z * o.x, w * o.z + x * o.y - y * o.x + z * o.w};
}

Vec3 Quat::Rotate(const Vec3& v) const {
  const Quat p{0, v.x, v.y, v.z};
  const Quat conj{w, -x, -y, -z};
  // The conjugate is the inverse only at unit length; any other length would also scale the
  // result.
  const Quat r = (*this) * p * conj;
  return {r.x, r.y, r.z};
}

static float Wrap360(float degrees) {
  float r = std::fmod(degrees, 360.0f);
  if (r < 0) r += 360.0f;
  // Rounding just below a full turn reads as 0: -0.0001 becomes 359.9999, then 0.
  if (r >= 359.9995f) r = 0;
  return r;
}

Vec3 Quat::ToEuler() const {
  constexpr float kDeg = 180.0f / std::numbers::pi_v<float>;
  const float sinx = 2 * (w * x - y * z);
  Vec3 e;
  // Near 90 degrees of pitch, Y and Z turn about the same axis, so y takes the whole turn: (90,
  // 30, 10) comes back as (90, 20, 0). This also keeps a sine rounded past 1 away from asin.
  if (std::fabs(sinx) >= 0.9999f) {
    e.x = std::copysign(90.0f, sinx);
    e.y = std::atan2(-2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) * kDeg;
    e.z = 0;
  } else {
    e.x = std::asin(sinx) * kDeg;
    e.y = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) * kDeg;
    e.z = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) * kDeg;
  }
  return {Wrap360(e.x), Wrap360(e.y), Wrap360(e.z)};
}

}  // namespace engine

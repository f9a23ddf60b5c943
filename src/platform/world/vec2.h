#pragma once
// Positions and directions on the floor plan: x is the world x, y the world z.
#include <cmath>

namespace world {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
};

inline float Dot(const Vec2& a, const Vec2& b) { return a.x * b.x + a.y * b.y; }
inline float Length(const Vec2& v) { return std::sqrt(Dot(v, v)); }
inline float Distance(const Vec2& a, const Vec2& b) { return Length(a - b); }

inline constexpr float kDegrees = 3.14159265358979f / 180.0f;

// The floor direction a yaw (degrees about the up axis) looks along: 0 is +z, 90 is +x, as
// the engine's rotations turn.
inline Vec2 YawDirection(float yawDegrees) {
  return {std::sin(yawDegrees * kDegrees), std::cos(yawDegrees * kDegrees)};
}
// The yaw that looks along `direction`.
inline float YawOf(const Vec2& direction) { return std::atan2(direction.x, direction.y) / kDegrees; }

}  // namespace world

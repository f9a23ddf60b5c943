#pragma once
// Small value types shared by objects, widgets and scene data.
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vec3&) const = default;
  Vec3 operator+(const Vec3& o) const { return {x + o.x, y + o.y, z + o.z}; }
  Vec3 operator-(const Vec3& o) const { return {x - o.x, y - o.y, z - o.z}; }
  Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
};

float Distance(const Vec3& a, const Vec3& b);

// 8-bit RGBA, as authored.
struct Color {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  bool operator==(const Color&) const = default;
};

// Rotation as a unit quaternion; Euler angles are degrees applied Z, then X, then Y.
struct Quat {
  float w = 1, x = 0, y = 0, z = 0;
  static Quat FromEuler(const Vec3& degrees);
  Vec3 ToEuler() const;
  Quat operator*(const Quat& o) const;
  Vec3 Rotate(const Vec3& v) const;
};

}  // namespace engine

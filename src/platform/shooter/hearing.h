#pragma once
// How loud and from which side the player hears a sound made somewhere in the level: full within
// `nearDistance`, then falling with distance (half as loud at twice the distance), silent beyond
// `farDistance`; panned by where it lies against the way the player faces.
namespace engine {
struct Vec3;
}

namespace shooter {

struct Hearing {
  float gain = 1.0f;  // 0 when too far to be heard
  float pan = 0.0f;   // -1 left .. 1 right
};

// Positions are world positions (y up: the floor plan is x and z); `yaw` as PlayerRig::Yaw.
Hearing HearFrom(const engine::Vec3& listener, float yaw, const engine::Vec3& sound, float nearDistance,
                 float farDistance);

}  // namespace shooter

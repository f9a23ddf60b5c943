#include "level/world_pose.h"

namespace level {
namespace {

engine::Quat Inverse(const engine::Quat& q) { return {q.w, -q.x, -q.y, -q.z}; }

// A zero scale on a parent leaves that axis where it is rather than dividing by zero.
float Unscale(float value, float scale) { return scale == 0 ? 0 : value / scale; }

}  // namespace

void SetWorldPosition(engine::GameObject& object, const engine::Vec3& world) {
  const engine::GameObject* parent = object.parent();
  if (!parent) {
    object.transform().position = world;
    return;
  }
  const engine::Vec3 local = Inverse(parent->WorldRotationQuat()).Rotate(world - parent->WorldPosition());
  const engine::Vec3 scale = parent->WorldScale();
  object.transform().position = {Unscale(local.x, scale.x), Unscale(local.y, scale.y), Unscale(local.z, scale.z)};
}

void SetWorldRotation(engine::GameObject& object, const engine::Quat& world) {
  const engine::GameObject* parent = object.parent();
  object.transform().rotation = parent ? (Inverse(parent->WorldRotationQuat()) * world).ToEuler() : world.ToEuler();
}

}  // namespace level

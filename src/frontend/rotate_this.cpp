#include "frontend/rotate_this.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"

namespace {
const auto kRotateThisRegistration = engine::Register<RotateThis>("RotateThis");
}  // namespace

void RotateThis::OnFrame() {
  const float step = engine().deltaTime() * SpeedOfRotation;
  const engine::Vec3 turn = Angles * step;
  if (turn == engine::Vec3{}) return;  // a frozen clock or no rate: not even a rounding change
  // About the object's own axes: the turn is applied after (inside) its current rotation.
  engine::Transform& transform = object().transform();
  transform.rotation = (engine::Quat::FromEuler(transform.rotation) * engine::Quat::FromEuler(turn)).ToEuler();
}

/*
 * Turns its object by look input, writing straight into the local rotation; yaw adds up without
 * wrapping, while pitch is clamped.
 */
#include "platform/shooter/look_control.h"

#include <algorithm>

#include "platform/engine/game_object.h"

namespace shooter {
namespace {
const auto kLookControl = engine::Register<LookControl>("LookControl");
}  // namespace

void LookControl::Look(float dx, float dy) {
  engine::Vec3& rotation = object().transform().rotation;
  rotation.y += dx * lookSensitivity;
  // With the defaults, a `dy` of 20 from level asks for 100 degrees and stops at 85.
  rotation.x = std::clamp(rotation.x + dy * lookSensitivity, -pitchLimit, pitchLimit);
}

}  // namespace shooter

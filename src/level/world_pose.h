#pragma once
// Placing an object by world values whatever its parent: the engine stores local transforms.
#include "platform/engine/game_object.h"
#include "platform/engine/math.h"

namespace level {

void SetWorldPosition(engine::GameObject& object, const engine::Vec3& world);
void SetWorldRotation(engine::GameObject& object, const engine::Quat& world);

}  // namespace level

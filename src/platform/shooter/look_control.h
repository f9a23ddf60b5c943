#pragma once
// The rig's view ("FPS Camera"): turns by look input, at a speed that scales with
// `lookSensitivity` (the level writes the player's aim setting there).
#include "platform/engine/behaviour.h"

namespace shooter {

class LookControl : public engine::Behaviour {
  REFLECTED_TYPE(LookControl)
 public:
  REFLECTED_FIELD(float, lookSensitivity) = 5;
  REFLECTED_FIELD(float, pitchLimit) = 85;  // degrees up or down

  // Turns by look input: `dx` adds to the yaw (rotation about y), `dy` to the pitch (about x),
  // each times the sensitivity in degrees; the pitch stops at the limit.
  void Look(float dx, float dy);
};

}  // namespace shooter

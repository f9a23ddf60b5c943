#pragma once
// Turns its object about its own axes at Angles x SpeedOfRotation degrees per second of game
// clock, so it stands still while the clock is frozen.
#include "platform/engine/behaviour.h"
#include "platform/engine/math.h"

class RotateThis : public engine::Behaviour {
  REFLECTED_TYPE(RotateThis)
 public:
  REFLECTED_FIELD(float, SpeedOfRotation) = 10.0f;
  REFLECTED_FIELD(engine::Vec3, Angles);  // degrees per second about x, y, z before the multiplier

 protected:
  void OnFrame() override;
};

#pragma once
// Marks its object as one that trigger volumes notice while this behaviour runs.
#include "platform/engine/behaviour.h"

namespace shooter {

class TriggerActor : public engine::Behaviour {
 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace shooter

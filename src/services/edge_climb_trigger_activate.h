#pragma once
// Level content's trigger switch: the first time anything enters this object's trigger volume,
// the other trigger volume is switched on, for the rest of the level.
#include "platform/engine/behaviour.h"

namespace shooter {
class TriggerVolume;
}

class EdgeClimbTriggerActivate : public engine::Behaviour {
  REFLECTED_TYPE(EdgeClimbTriggerActivate)
 public:
  REFLECTED_FIELD(engine::Ref<shooter::TriggerVolume>, triggerToActivate);

 protected:
  void OnCreate() override;

 private:
  void Activate();
};

/*
 * Subscribes at creation to the trigger volume on its own object, and on an entry enables the
 * volume named by triggerToActivate. Nothing here disables that volume again, so later entries
 * only repeat the same call.
 */
#include "services/edge_climb_trigger_activate.h"

#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/shooter/trigger_volume.h"

namespace {
const auto kEdgeClimbTriggerActivateRegistration = engine::Register<EdgeClimbTriggerActivate>("EdgeClimbTriggerActivate");
}  // namespace

void EdgeClimbTriggerActivate::OnCreate() {
  auto* own = object().Get<shooter::TriggerVolume>();
  if (!own) {
    engine().Log("EdgeClimbTriggerActivate on " + engine::ObjectPathOf(&object()) + ": no TriggerVolume to watch");
    return;
  }
  // Tied to this object: a listener outliving it would reach a destroyed behaviour.
  own->AddEnterListener([self = SelfRef<EdgeClimbTriggerActivate>()](engine::GameObject&) {
    if (EdgeClimbTriggerActivate* switcher = self.get()) switcher->Activate();
  }, handle());
}

void EdgeClimbTriggerActivate::Activate() {
  // The reference is resolved at each entry, not at creation, so a missing target is logged each
  // time something enters.
  if (shooter::TriggerVolume* target = triggerToActivate.get()) target->SetEnabled(true);
  else engine().Log("EdgeClimbTriggerActivate on " + engine::ObjectPathOf(&object()) + ": no triggerToActivate");
}

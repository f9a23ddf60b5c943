/*
 * Takes a hold on its object in the tracked list when enabled and gives it up when disabled.
 */
#include "platform/shooter/trigger_actor.h"

#include "platform/shooter/tracked_objects.h"

namespace shooter {
namespace {
const auto kTriggerActor = engine::Register<TriggerActor>("TriggerActor");
}  // namespace

void TriggerActor::OnEnable() { TrackedObjects::Add(handle()); }
void TriggerActor::OnDisable() { TrackedObjects::Remove(handle()); }

}  // namespace shooter

/*
 * Climbs from the struck object through its parents and stops at the first running receiver, so
 * one call delivers the hit at most once.
 */
#include "platform/shooter/hit.h"

#include "platform/engine/game_object.h"

namespace shooter {

bool DeliverHit(engine::GameObject& struck, const Hit& hit) {
  for (engine::GameObject* o = &struck; o; o = o->parent())
    for (const auto& b : o->behaviours())
      if (auto* receiver = dynamic_cast<HitReceiver*>(b.get()); receiver && b->IsRunning()) {
        receiver->ReceiveHit(hit, struck);
        return true;
      }
  return false;
}

}  // namespace shooter

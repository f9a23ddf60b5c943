/*
 * Forwards a hit to the nearest EnemyVitals at or above this part, scaled by damageFactor: 10
 * damage with factor 2 arrives as 20.
 */
#include "platform/enemyai/enemy_hit_zone.h"

#include "platform/enemyai/enemy_vitals.h"
#include "platform/engine/game_object.h"

namespace enemyai {
namespace {
const auto kEnemyHitZone = engine::Register<EnemyHitZone>("EnemyHitZone");
}  // namespace

void EnemyHitZone::ReceiveHit(const shooter::Hit& hit, engine::GameObject& /*struck*/) {
  if (EnemyVitals* vitals = EnemyVitals::Of(object()))
    vitals->TakeWeaponHit(hit.damage * damageFactor, object().name(), hit.origin, hit.killBy);
}

}  // namespace enemyai

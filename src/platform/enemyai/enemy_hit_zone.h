#pragma once
// A named body part of an enemy ("NeckHead" is the head). Hits on it are scaled by its own factor
// and reported under its object's name.
#include "platform/engine/behaviour.h"
#include "platform/shooter/hit.h"

namespace enemyai {

inline constexpr const char* kHeadZoneName = "NeckHead";

class EnemyHitZone : public engine::Behaviour, public shooter::HitReceiver {
  REFLECTED_TYPE(EnemyHitZone)
 public:
  REFLECTED_FIELD(float, damageFactor) = 1;

  // Passes the scaled hit to the enemy's vitals; nothing when the part belongs to no enemy.
  void ReceiveHit(const shooter::Hit& hit, engine::GameObject& struck) override;
};

}  // namespace enemyai

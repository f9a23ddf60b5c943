#pragma once
// An enemy's health and shields. Damage takes the shields first, then the health; when the health
// reaches 0 or less the enemy dies and its death is reported to the level exactly once. A dead
// enemy takes no more damage.
#include <optional>
#include <string>

#include "platform/engine/behaviour.h"
#include "platform/shooter/hit.h"

namespace enemyai {

// What the level is told when this damage kills.
struct DeathReport {
  std::optional<std::string> hitBody;
  float distance = 0;
  std::optional<std::string> killBy;
};

class EnemyVitals : public engine::Behaviour, public shooter::HitReceiver, public shooter::BlastReceiver {
  REFLECTED_TYPE(EnemyVitals)
 public:
  REFLECTED_FIELD(float, health) = 100;
  REFLECTED_FIELD(float, shields) = 0;

  void TakeDamage(float damage, const DeathReport& ifKilled);
  // A weapon hit on the body part `hitBody`, fired from `weapon` (world position).
  void TakeWeaponHit(float damage, const std::string& hitBody, const engine::Vec3& weapon,
                     const std::optional<std::string>& killBy);
  // Reported as "Explosion", 0 and no killer.
  REFLECTED_METHOD(void, TakeExplosion, (float damage));
  // The health runs out at once; false when already dead.
  bool Kill(const DeathReport& report);
  bool IsDead() const { return dead_; }

  // A hit on the body where no hit zone sits counts in full, named after the object struck.
  void ReceiveHit(const shooter::Hit& hit, engine::GameObject& struck) override;
  void ReceiveBlast(float damage, const engine::Vec3& centre) override;

  // The vitals of the enemy `part` belongs to: on it or its nearest ancestor that has them.
  static EnemyVitals* Of(engine::GameObject& part);

 private:
  bool dead_ = false;
};

}  // namespace enemyai

/*
 * Funnels weapon hits and blasts into TakeDamage, which calls Kill once the health runs out. The
 * dead_ flag, set in Kill, guards both and keeps the death report single.
 */
#include "platform/enemyai/enemy_vitals.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/shooter/level_hooks.h"

namespace enemyai {
namespace {
const auto kEnemyVitals = engine::Register<EnemyVitals>("EnemyVitals");
}  // namespace

void EnemyVitals::TakeDamage(float damage, const DeathReport& ifKilled) {
  // Written as a negation so that NaN is refused along with zero and negative damage.
  if (dead_ || !(damage > 0)) return;
  // With shields 30 and damage 50, 30 is absorbed and 20 reaches the health. Negative shields
  // absorb nothing.
  const float absorbed = std::clamp(shields, 0.0f, damage);
  shields -= absorbed;
  health -= damage - absorbed;
  if (health <= 0) Kill(ifKilled);
}

void EnemyVitals::TakeWeaponHit(float damage, const std::string& hitBody, const engine::Vec3& weapon,
                                const std::optional<std::string>& killBy) {
  TakeDamage(damage, {hitBody, engine::Distance(weapon, object().WorldPosition()), killBy});
}

void EnemyVitals::TakeExplosion(float damage) {
  TakeDamage(damage, {std::string(shooter::kExplosionHitBody), 0, std::nullopt});
}

bool EnemyVitals::Kill(const DeathReport& report) {
  if (dead_) return false;
  // Set before the report, so a Kill reached from within it returns false.
  dead_ = true;
  // A direct Kill brings health 40 down to 0; an overkill of -5 stays.
  health = std::min(health, 0.0f);
  shooter::ReportNpcDeath(engine(), report.hitBody, report.distance, report.killBy);
  return true;
}

void EnemyVitals::ReceiveHit(const shooter::Hit& hit, engine::GameObject& struck) {
  TakeWeaponHit(hit.damage, struck.name(), hit.origin, hit.killBy);
}

void EnemyVitals::ReceiveBlast(float damage, const engine::Vec3& /*centre*/) { TakeExplosion(damage); }

EnemyVitals* EnemyVitals::Of(engine::GameObject& part) {
  for (engine::GameObject* o = &part; o; o = o->parent())
    if (auto* vitals = o->Get<EnemyVitals>()) return vitals;
  return nullptr;
}

}  // namespace enemyai

/*
 * Fires at the player's rig once a chain of refusals has passed, then draws for a hit. Enemies
 * without EnemyVitals may shoot too.
 */
#include "platform/enemyai/enemy_weapon.h"

#include "platform/enemyai/enemy_vitals.h"
#include "platform/engine/engine.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/rig_vitals.h"

namespace enemyai {
namespace {
const auto kEnemyWeapon = engine::Register<EnemyWeapon>("EnemyWeapon");
constexpr int kChanceSteps = 1000;
}  // namespace

bool EnemyWeapon::ShootAt(shooter::RigVitals& target) {
  if (!IsRunning() || target.IsDead()) return false;
  if (const EnemyVitals* self = EnemyVitals::Of(object()); self && self->IsDead()) return false;
  const double now = engine().time();
  if (!pace_.Ready(now)) return false;
  if (engine::Distance(object().WorldPosition(), target.object().WorldPosition()) > range) return false;
  // Recorded only after the range check, so an attempt out of range does not delay the next shot.
  pace_.Fired(now, roundsPerSecond);
  if (auto* sound = object().Get<shooter::AudioSource>()) sound->Play();
  // Limits accuracy to 0 to 1, with NaN giving 0. Accuracy 0.5 makes the threshold below 500, and
  // a draw under it hits.
  const float chance = accuracy > 0 ? (accuracy < 1 ? accuracy : 1) : 0;
  if (engine().RandomRange(0, kChanceSteps) < static_cast<int>(chance * kChanceSteps))
    target.TakeDamageFrom(damagePerShot, object().WorldPosition());
  return true;
}

}  // namespace enemyai

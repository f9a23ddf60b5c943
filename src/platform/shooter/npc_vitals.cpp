/*
 * Brings weapon hits and blasts into one damage step that lowers health and, when it runs out,
 * reports the death. Distances run from the attacker or blast centre to this object's position.
 */
#include "platform/shooter/npc_vitals.h"

#include "platform/engine/engine.h"
#include "platform/shooter/level_hooks.h"

namespace shooter {
namespace {
const auto kNpcVitals = engine::Register<NpcVitals>("NpcVitals");
}  // namespace

void NpcVitals::TakeHit(float damage, const std::string& bodyPart, const engine::Vec3& attacker) {
  Damage(damage, bodyPart, engine::Distance(attacker, object().WorldPosition()));
}

void NpcVitals::ReceiveHit(const Hit& hit, engine::GameObject& struck) { TakeHit(hit.damage, struck.name(), hit.origin); }

void NpcVitals::ReceiveBlast(float damage, const engine::Vec3& centre) {
  Damage(damage, std::string(kExplosionHitBody), engine::Distance(centre, object().WorldPosition()));
}

bool NpcVitals::Kill(const std::optional<std::string>& bodyPart, float distance) {
  if (dead_) return false;
  health = 0;
  // Set before the report, so a call that comes back here during it returns false and cannot
  // report twice.
  dead_ = true;
  ReportNpcDeath(engine(), bodyPart, distance, std::string(kPlayerKiller));
  return true;
}

void NpcVitals::Damage(float damage, const std::optional<std::string>& bodyPart, float distance) {
  // The negated test also drops NaN damage, which would leave health NaN and never at or below 0.
  if (dead_ || !(damage > 0)) return;
  health -= damage;
  if (health <= 0) Kill(bodyPart, distance);
}

}  // namespace shooter

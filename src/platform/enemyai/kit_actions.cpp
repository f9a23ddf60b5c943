/*
 * Lets a level kit kill, explode and list its enemies by index, whether they carry EnemyVitals or
 * NpcVitals. EnemyRoster takes the handles once, and the other functions work on that list, so an
 * index keeps its meaning as enemies die or vanish. KillEnemy and ExplodeEnemy share LivingEnemy's
 * checks and turn its message into a failed answer.
 */
#include "platform/enemyai/kit_actions.h"

#include "platform/enemyai/enemy_vitals.h"
#include "platform/engine/game_object.h"
#include "platform/engine/reflection.h"
#include "platform/shooter/npc_vitals.h"

namespace enemyai {
namespace {

// The health of an enemy: on its object or the first object below it that has one.
struct Body {
  // BodyOf sets exactly one of the two pointers; dead() relies on that, as it uses `npc` unchecked
  // when `enemy` is null.
  EnemyVitals* enemy = nullptr;
  shooter::NpcVitals* npc = nullptr;
  bool dead() const { return enemy ? enemy->IsDead() : npc->IsDead(); }
};

// Searches depth first and prefers EnemyVitals when one object has both kinds. A match deep under
// the first child comes before one directly on the second.
std::optional<Body> BodyOf(engine::GameObject& object) {
  if (auto* e = object.Get<EnemyVitals>()) return Body{e, nullptr};
  if (auto* n = object.Get<shooter::NpcVitals>()) return Body{nullptr, n};
  for (const auto& child : object.children())
    if (!child->IsDestroyed())
      if (auto body = BodyOf(*child)) return body;
  return std::nullopt;
}

// The living enemy at `index`, or the error that says why there is none.
std::optional<Body> LivingEnemy(std::span<const engine::ObjectHandle> roster, std::int32_t index, std::string* error) {
  const std::string which = "enemy " + std::to_string(index);
  // The negative test comes first, because the cast would turn -1 into a huge number.
  if (index < 0 || static_cast<std::size_t>(index) >= roster.size()) {
    *error = which + " is out of range: the level has " + std::to_string(roster.size()) + " enemies";
    return std::nullopt;
  }
  engine::GameObject* object = roster[static_cast<std::size_t>(index)].get();
  if (!object) {
    *error = which + " is gone from the scene";
    return std::nullopt;
  }
  auto body = BodyOf(*object);
  if (!body) {
    *error = which + " (\"" + object->name() + "\") has no EnemyVitals or NpcVitals";
    return std::nullopt;
  }
  if (body->dead()) {
    *error = which + " (\"" + object->name() + "\") is already dead";
    return std::nullopt;
  }
  return body;
}

}  // namespace

std::vector<engine::ObjectHandle> EnemyRoster(const engine::GameObject& parent) {
  std::vector<engine::ObjectHandle> out;
  for (const auto& child : parent.children())
    if (!child->IsDestroyed()) out.push_back(child->handle());
  return out;
}

shooter::KitAnswer KillEnemy(std::span<const engine::ObjectHandle> roster, std::int32_t index,
                             const std::optional<std::string>& hitBody, float distance,
                             const std::optional<std::string>& killBy) {
  std::string error;
  auto body = LivingEnemy(roster, index, &error);
  if (!body) return shooter::KitAnswer::Fail(error);
  // Kill skips shields and remaining health. Its result needs no check, since LivingEnemy has just
  // refused the dead. The NpcVitals branch takes no `killBy`, so that value is dropped there.
  if (body->enemy) body->enemy->Kill({hitBody, distance, killBy});
  else body->npc->Kill(hitBody, distance);
  return shooter::KitAnswer::Ok();
}

shooter::KitAnswer ExplodeEnemy(std::span<const engine::ObjectHandle> roster, std::int32_t index) {
  std::string error;
  auto body = LivingEnemy(roster, index, &error);
  if (!body) return shooter::KitAnswer::Fail(error);
  if (body->enemy) body->enemy->Kill({std::string(shooter::kExplosionHitBody), 0, std::nullopt});
  else body->npc->Kill(std::string(shooter::kExplosionHitBody), 0);
  return shooter::KitAnswer::Ok();
}

shooter::KitAnswer ReadEnemies(std::span<const engine::ObjectHandle> roster) {
  nlohmann::json enemies = nlohmann::json::array();
  for (const auto& handle : roster) {
    engine::GameObject* object = handle.get();
    // A lost object and one without vitals both give no body and count as not alive.
    const auto body = object ? BodyOf(*object) : std::nullopt;
    // Even a vanished enemy gets an entry, with a null path, so position 2 in the answer is still
    // index 2 for KillEnemy.
    enemies.push_back({{"path", object ? nlohmann::json(engine::ObjectPathOf(object)) : nlohmann::json()},
                       {"alive", body && !body->dead()}});
  }
  return shooter::KitAnswer::Ok({{"enemies", std::move(enemies)}});
}

}  // namespace enemyai

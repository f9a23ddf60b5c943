#pragma once
// The enemy actions the automation driver calls. Enemies are addressed by their index in a
// roster taken when the level started (dead or alive since); an error changes nothing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/handle.h"
#include "platform/shooter/kit_answer.h"

namespace engine {
class GameObject;
}

namespace enemyai {

// The direct children of `parent`, in order: the roster of a level's enemies.
std::vector<engine::ObjectHandle> EnemyRoster(const engine::GameObject& parent);

// The enemy's health runs out and its death is reported once with these values. The kit's own
// characters (NpcVitals) always report the player as the killer.
shooter::KitAnswer KillEnemy(std::span<const engine::ObjectHandle> roster, std::int32_t index,
                             const std::optional<std::string>& hitBody, float distance,
                             const std::optional<std::string>& killBy);
// The enemy dies in an explosion: reported as "Explosion", 0 and no killer.
shooter::KitAnswer ExplodeEnemy(std::span<const engine::ObjectHandle> roster, std::int32_t index);

// The roster as it stands: enemies ([{path, alive}] in roster order; a destroyed one has a null
// path and is not alive).
shooter::KitAnswer ReadEnemies(std::span<const engine::ObjectHandle> roster);

}  // namespace enemyai

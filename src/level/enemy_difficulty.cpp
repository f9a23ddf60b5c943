#include "level/enemy_difficulty.h"

#include <algorithm>
#include <cmath>

#include "catalog/difficulty_records.h"
#include "platform/enemyai/enemy_weapon.h"
#include "platform/world/enemy_brain.h"

namespace level {
namespace {
bool Usable(float factor) { return std::isfinite(factor) && factor > 0; }
}  // namespace

void ScaleEnemy(const Difficulty::DifficultyInformation& difficulty, enemyai::EnemyWeapon& weapon,
                world::EnemyTuning& tuning) {
  if (Usable(difficulty.enemyDamage)) weapon.damagePerShot *= difficulty.enemyDamage;
  if (Usable(difficulty.enemyAccuracy)) weapon.accuracy = std::min(weapon.accuracy * difficulty.enemyAccuracy, 1.0f);
  // A slower reaction is a longer pause between shots; a weapon without a limit keeps none.
  if (Usable(difficulty.enemyReaction) && weapon.roundsPerSecond > 0)
    weapon.roundsPerSecond /= difficulty.enemyReaction;
  if (std::isfinite(difficulty.enemyFirstShotDelay) && difficulty.enemyFirstShotDelay > 0)
    tuning.firstShotDelay = difficulty.enemyFirstShotDelay;
}

}  // namespace level

#pragma once
// The difficulties a player can choose on the settings screen. Each changes the enemies only:
// how hard they hit, how well they aim and how quickly they answer. The levels, their time
// limits, the stars and the pay stay as they are. The entry at kNormalDifficulty plays the
// campaign exactly as it is tuned (every factor 1, no delay); it is also what a profile without
// a choice gets.
#include <cstdint>
#include <string>

#include "platform/engine/reflected.h"

namespace Difficulty {

inline constexpr std::int32_t kNormalDifficulty = 1;

struct DifficultyInformation {
  REFLECTED_TYPE(DifficultyInformation)
  REFLECTED_FIELD(std::string, difficultyName);         // its button
  REFLECTED_FIELD(std::string, difficultyDescription);  // shown under the buttons: what it changes
  REFLECTED_FIELD(float, enemyDamage) = 1;              // times each enemy's damage per shot
  REFLECTED_FIELD(float, enemyAccuracy) = 1;            // times each enemy's chance to hit (a sure hit at most)
  REFLECTED_FIELD(float, enemyReaction) = 1;            // times the pause between an enemy's shots
  REFLECTED_FIELD(float, enemyFirstShotDelay) = 0;      // seconds from an enemy seeing the player to its first shot
};

}  // namespace Difficulty

namespace catalog {
// Makes the record above readable from scene data; safe to call any number of times (see
// RegisterStoryRecords).
void RegisterDifficultyRecords();
}  // namespace catalog

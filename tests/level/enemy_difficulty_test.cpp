// An enemy as a difficulty makes it: its weapon's damage, accuracy and rate of fire and its first
// shot's delay, from the values its scene gives it.
#include "level/enemy_difficulty.h"

#include <gtest/gtest.h>

#include <limits>

#include "catalog/difficulty_records.h"
#include "platform/enemyai/enemy_weapon.h"
#include "platform/world/enemy_brain.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(EnemyDifficulty, ScalesTheWeaponAndLeavesBadFactorsAlone) {
  struct Case {
    const char* name;
    Difficulty::DifficultyInformation difficulty;
    float rate;  // the weapon's rounds per second before
    float damage, accuracy, rateAfter, delay;
  };
  // The weapon before: 10 damage, accuracy 0.5.
  const Case cases[] = {
      {"as tuned", {"Normal", "", 1, 1, 1, 0}, 2, 10, 0.5f, 2, 0},
      {"gentler", {"Easy", "", 0.5f, 0.8f, 2, 0.7f}, 2, 5, 0.4f, 1, 0.7f},
      {"harsher", {"Hard", "", 1.5f, 1.5f, 0.5f, 0}, 2, 15, 0.75f, 4, 0},
      {"accuracy past a sure hit", {"", "", 1, 3, 1, 0}, 2, 10, 1, 2, 0},
      {"no limit on the rate stays none", {"", "", 1, 1, 2, 0}, 0, 10, 0.5f, 0, 0},
      {"zero and negative factors", {"", "", 0, -1, -2, -1}, 2, 10, 0.5f, 2, 0},
      {"not numbers", {"", "", kNaN, kInf, kNaN, kNaN}, 2, 10, 0.5f, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    enemyai::EnemyWeapon weapon;
    weapon.damagePerShot = 10;
    weapon.accuracy = 0.5f;
    weapon.roundsPerSecond = c.rate;
    world::EnemyTuning tuning;
    level::ScaleEnemy(c.difficulty, weapon, tuning);
    EXPECT_FLOAT_EQ(weapon.damagePerShot, c.damage);
    EXPECT_FLOAT_EQ(weapon.accuracy, c.accuracy);
    EXPECT_FLOAT_EQ(weapon.roundsPerSecond, c.rateAfter);
    EXPECT_FLOAT_EQ(tuning.firstShotDelay, c.delay);
  }
}

}  // namespace

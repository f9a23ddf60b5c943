/*
 * Has an armed enemy shoot at the player rig and checks the rig's health after each attempt.
 * ShootAt's result tells whether a shot was fired, not whether it hit, and accuracy 1 or 0 takes
 * chance out of the outcome.
 */
#include "platform/enemyai/enemy_weapon.h"

#include <gtest/gtest.h>

#include "../shooter/kit_test_support.h"
#include "enemy_scene.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/shooter/rig_vitals.h"

namespace {

using engine::Json;

class EnemyWeaponTest : public kit_test::KitScene {
 protected:
  void LoadShooter(float accuracy, float z = 10) {
    Json enemy = enemy_test::Enemy("Gunner", {0, 0, z});
    enemy["behaviours"].push_back({{"type", "EnemyWeapon"},
                                   {"damagePerShot", 15},
                                   {"roundsPerSecond", 2},
                                   {"range", 30},
                                   {"accuracy", accuracy}});
    Load(kit_test::RigScene(kit_test::RigSetup(), Json::array({enemy})));
  }
  enemyai::EnemyWeapon& Gun() { return *Object("Gunner").Get<enemyai::EnemyWeapon>(); }
  shooter::RigVitals& Player() { return *Rig().vitals; }
};

TEST_F(EnemyWeaponTest, ASureShotHitsAtTheRateOfFire) {
  LoadShooter(1);
  EXPECT_TRUE(Gun().ShootAt(Player()));
  // Two rounds a second means half a second between shots, so an immediate second try is refused
  // and the rig loses only 15 of its 200.
  EXPECT_FALSE(Gun().ShootAt(Player()));
  EXPECT_FLOAT_EQ(Player().currentHealth, 185);
  Step(30);  // half a second
  EXPECT_TRUE(Gun().ShootAt(Player()));
  EXPECT_FLOAT_EQ(Player().currentHealth, 170);
}

TEST_F(EnemyWeaponTest, AHopelessShotAlwaysMisses) {
  LoadShooter(0);
  for (int i = 0; i < 20; ++i) {
    // True even for a miss; the steps between shots keep the rate of fire from refusing one.
    EXPECT_TRUE(Gun().ShootAt(Player()));
    Step(30);
  }
  EXPECT_FLOAT_EQ(Player().currentHealth, 200);
}

TEST_F(EnemyWeaponTest, NoShotBeyondRangeOrFromTheDead) {
  LoadShooter(1, 31);
  EXPECT_FALSE(Gun().ShootAt(Player()));
  // Back well within the range of 30, so only the shooter's death can explain the next refusal.
  Object("Gunner").transform().position = {0, 0, 5};
  Object("Gunner").Get<enemyai::EnemyVitals>()->TakeExplosion(500);
  EXPECT_FALSE(Gun().ShootAt(Player()));
  EXPECT_FLOAT_EQ(Player().currentHealth, 200);
}

}  // namespace

/*
 * Fires the rig's rifle at parts of an enemy, or calls the enemy's vitals directly, then reads
 * back health, shields and the deaths the controller recorded. A shot runs from the weapon rack to
 * the struck part, is scaled by that part's zone, drains shields before health, and produces one
 * report when health runs out. The last tests deliver hits by hand to a zone with no enemy around
 * it and to a kit character, whose reports follow different rules.
 */
#include "platform/enemyai/enemy_vitals.h"

#include <gtest/gtest.h>

#include "../shooter/kit_test_support.h"
#include "enemy_scene.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/weapon_rack.h"

namespace {

using engine::Json;
using kit_test::KitScene;
using kit_test::RigScene;
using kit_test::RigSetup;

// The rig stands at the origin with a 20-damage rifle; the enemy stands 30 units ahead.
class EnemyVitalsTest : public KitScene {
 protected:
  void LoadEnemy(float health = 100, float shields = 0, float range = 100) {
    RigSetup setup;
    // Slot 2 is the weapon the rig fires here, so its range decides whether a shot reaches the
    // grunt.
    setup.slots[2].range = range;
    Load(RigScene(setup, Json::array({enemy_test::Enemy("Grunt", {0, 0, 30}, health, shields)})));
  }
  enemyai::EnemyVitals& Grunt() { return *Object("Grunt").Get<enemyai::EnemyVitals>(); }
  // A shot at a part of the grunt, with the rate of fire waited out.
  void ShootAt(const std::string& part) {
    Step(10);
    // A failed ASSERT leaves only this helper; the calling test would carry on, so its own
    // expectations still run.
    ASSERT_TRUE(Rig().rack->FireAt(Object("Grunt").FindChild(part)));
  }
};

struct ZoneCase {
  const char* part;
  float healthAfter;
};

class HitZoneTest : public EnemyVitalsTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(HitZoneTest, EachPartScalesTheWeaponsDamageByItsOwnFactor) {
  LoadEnemy();
  ShootAt(GetParam().part);
  EXPECT_FLOAT_EQ(Grunt().health, GetParam().healthAfter);
  EXPECT_TRUE(Controller().deaths.empty());
}

// The grunt starts at 100 and the rifle does 20: the head takes 20 x 4 = 80 and leaves 20, the
// torso takes 20, the leg takes 10. Pack has no zone, so the hit counts unscaled and leaves 80.
INSTANTIATE_TEST_SUITE_P(Parts, HitZoneTest,
                         ::testing::Values(ZoneCase{"NeckHead", 20}, ZoneCase{"Torso", 80}, ZoneCase{"Leg", 90},
                                           ZoneCase{"Pack", 80}));

TEST_F(EnemyVitalsTest, AKillingHeadShotIsReportedAsNeckHeadFromTheWeaponsDistanceByThePlayer) {
  // The head shot does 80, more than the 60 health, so a single shot kills.
  LoadEnemy(60);
  ShootAt("NeckHead");
  EXPECT_TRUE(Grunt().IsDead());
  ASSERT_EQ(Controller().deaths.size(), 1u);
  const auto& death = Controller().deaths[0];
  EXPECT_EQ(death.hitBody, "NeckHead");
  EXPECT_FLOAT_EQ(death.distance, 30);
  EXPECT_EQ(death.killBy, "Player");
}

TEST_F(EnemyVitalsTest, TheKillingPartIsTheOneReported) {
  // The torso shot leaves 10 and the leg shot does exactly 10, so this also pins that zero health
  // means dead.
  LoadEnemy(30);
  ShootAt("Torso");
  ShootAt("Leg");
  ASSERT_EQ(Controller().deaths.size(), 1u);
  EXPECT_EQ(Controller().deaths[0].hitBody, "Leg");
}

TEST_F(EnemyVitalsTest, ShieldsTakeTheDamageFirst) {
  // The first 20 comes off the shields alone, leaving 10. The second uses up those 10 and the
  // other 10 spills over to health, giving 90.
  LoadEnemy(100, 30);
  ShootAt("Torso");
  EXPECT_FLOAT_EQ(Grunt().shields, 10);
  EXPECT_FLOAT_EQ(Grunt().health, 100);
  ShootAt("Torso");
  EXPECT_FLOAT_EQ(Grunt().shields, 0);
  EXPECT_FLOAT_EQ(Grunt().health, 90);
}

TEST_F(EnemyVitalsTest, ABulletFallsShortBeyondTheWeaponsRange) {
  // The grunt is 30 away and the range is 25. ShootAt still demands that the shot was fired, so a
  // round is spent although nothing is hit.
  LoadEnemy(100, 0, 25);
  ShootAt("Torso");
  EXPECT_FLOAT_EQ(Grunt().health, 100);
  EXPECT_EQ(Rig().rack->weaponInHand->magazineRounds, 29);
}

TEST_F(EnemyVitalsTest, AnExplosionKillIsReportedAsExplosionAtZeroWithNoKiller) {
  LoadEnemy(50);
  Grunt().TakeExplosion(120);
  ASSERT_EQ(Controller().deaths.size(), 1u);
  const auto& death = Controller().deaths[0];
  EXPECT_EQ(death.hitBody, "Explosion");
  EXPECT_FLOAT_EQ(death.distance, 0);
  EXPECT_EQ(death.killBy, std::nullopt);
}

TEST_F(EnemyVitalsTest, ADeadEnemyTakesNoMoreDamageAndReportsNothingMore) {
  LoadEnemy(20);
  ShootAt("Torso");
  ASSERT_EQ(Controller().deaths.size(), 1u);
  // Taken after the kill, so the later comparison shows that neither a weapon, a blast nor a
  // direct call moves the health of a dead body.
  const float health = Grunt().health;
  ShootAt("NeckHead");
  Grunt().TakeExplosion(500);
  Grunt().TakeDamage(10, {"Torso", 1, "Player"});
  // Kill answers false when the enemy was dead already.
  EXPECT_FALSE(Grunt().Kill({"Torso", 1, "Player"}));
  EXPECT_FLOAT_EQ(Grunt().health, health);
  EXPECT_EQ(Controller().deaths.size(), 1u);
}

TEST_F(EnemyVitalsTest, AnotherKillerIsPassedOnAsItCame) {
  LoadEnemy();
  // The position is where the shot came from: the grunt stands at z = 30, so from z = 18 the
  // reported distance is 12.
  Grunt().TakeWeaponHit(150, "Torso", {0, 0, 18}, std::string("Ally"));
  ASSERT_EQ(Controller().deaths.size(), 1u);
  EXPECT_EQ(Controller().deaths[0].killBy, "Ally");
  EXPECT_FLOAT_EQ(Controller().deaths[0].distance, 12);
}

TEST_F(EnemyVitalsTest, WithoutAControllerADeathWritesOneLogLine) {
  // The false argument gives a scene without a controller, so the death has nobody to go to.
  Load(kit_test::PlainScene(Json::array({enemy_test::Enemy("Grunt", {0, 0, 0})}), false));
  const std::size_t before = e.LogLines().size();
  Grunt().TakeExplosion(500);
  ASSERT_EQ(e.LogLines().size(), before + 1);
  EXPECT_EQ(e.LogLines().back(), "No GameController to report NPCDie to");
  EXPECT_TRUE(Grunt().IsDead());
}

TEST_F(EnemyVitalsTest, AHitZoneOutsideAnyEnemyTakesNothing) {
  Load(kit_test::PlainScene(Json::array(
      {{{"name", "Loose"}, {"behaviours", Json::array({{{"type", "EnemyHitZone"}, {"damageFactor", 2}}})}}})));
  // The zone accepts the hit even though no vitals stand above it, and the damage simply goes
  // nowhere.
  EXPECT_TRUE(shooter::DeliverHit(Object("Loose"), {50, {}, std::string("Player")}));
  EXPECT_TRUE(Controller().deaths.empty());
}

TEST_F(EnemyVitalsTest, TheKitsOwnCharactersAlwaysCountForThePlayer) {
  Load(kit_test::PlainScene(Json::array(
      {{{"name", "Guard"},
        {"transform", {{"position", {3, 0, 4}}}},
        {"behaviours", Json::array({{{"type", "NpcVitals"}, {"health", 30}}})},
        {"children", Json::array({{{"name", "Arm"}}})}}})));
  engine::GameObject& arm = *Object("Guard").FindChild("Arm");
  shooter::DeliverHit(arm, {20, {0, 0, 0}, std::nullopt});
  EXPECT_TRUE(Controller().deaths.empty());
  // The first hit left 10 of 30, so this one kills; the one after it strikes a dead body and must
  // not add a report. The killer comes out as "Player" although "Turret" was passed, and the
  // distance from the origin to (3, 0, 4) is 5.
  shooter::DeliverHit(arm, {20, {0, 0, 0}, std::string("Turret")});
  shooter::DeliverHit(arm, {20, {0, 0, 0}, std::nullopt});
  ASSERT_EQ(Controller().deaths.size(), 1u);
  EXPECT_EQ(Controller().deaths[0].hitBody, "Arm");
  EXPECT_FLOAT_EQ(Controller().deaths[0].distance, 5);
  EXPECT_EQ(Controller().deaths[0].killBy, "Player");
  EXPECT_TRUE(Object("Guard").Get<shooter::NpcVitals>()->IsDead());
}

}  // namespace

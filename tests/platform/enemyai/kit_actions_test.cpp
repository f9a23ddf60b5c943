/*
 * Kills enemies through a roster, by index, and checks what the controller is told and which error
 * comes back when that cannot work. EnemyRoster turns the children of one object into handles, and
 * KillEnemy and ExplodeEnemy pick an entry and act on its vitals. Each test starts from a freshly
 * loaded scene and roster, since kills and destroyed objects change both.
 */
#include "platform/enemyai/kit_actions.h"

#include <gtest/gtest.h>

#include "../shooter/kit_test_support.h"
#include "enemy_scene.h"
#include "platform/enemyai/enemy_vitals.h"

namespace {

using engine::Json;

// "LevelEnemy" holds two grunts and a kit character, as a level's enemies sit in the scene.
class EnemyKitActionsTest : public kit_test::KitScene {
 protected:
  void SetUp() override {
    Load(kit_test::PlainScene(Json::array(
        {{{"name", "LevelEnemy"},
          {"children", Json::array({enemy_test::Enemy("Grunt", {0, 0, 10}), enemy_test::Enemy("Grunt", {0, 0, 20}),
                                    {{"name", "Guard"}, {"behaviours", Json::array({{{"type", "NpcVitals"}}})}},
                                    {{"name", "Scenery"}}})}}})));
    // Entries follow the order of the children: 0 and 1 are the grunts, 2 is Guard and 3 is
    // Scenery, which is listed although it has no vitals.
    roster = enemyai::EnemyRoster(Object("LevelEnemy"));
  }
  // Handles rather than pointers, so an entry whose object has been destroyed reads empty instead
  // of dangling.
  std::vector<engine::ObjectHandle> roster;
};

TEST_F(EnemyKitActionsTest, KillReportsExactlyTheGivenValuesOnce) {
  ASSERT_EQ(roster.size(), 4u);
  // The distance is passed on as given; nothing measures it from the grunt's place at z = 20.
  ASSERT_TRUE(enemyai::KillEnemy(roster, 1, std::string("NeckHead"), 42.5f, std::string("Player")).ok());
  ASSERT_TRUE(enemyai::KillEnemy(roster, 0, std::nullopt, 3, std::nullopt).ok());
  const auto& deaths = Controller().deaths;
  ASSERT_EQ(deaths.size(), 2u);
  EXPECT_EQ(deaths[0].hitBody, "NeckHead");
  EXPECT_FLOAT_EQ(deaths[0].distance, 42.5f);
  EXPECT_EQ(deaths[0].killBy, "Player");
  EXPECT_EQ(deaths[1].hitBody, std::nullopt);
  EXPECT_EQ(deaths[1].killBy, std::nullopt);
  EXPECT_TRUE(roster[1].get()->Get<enemyai::EnemyVitals>()->IsDead());
  // The kill also brings health to zero or below, so code that looks only at health agrees that
  // the enemy is dead.
  EXPECT_LE(roster[1].get()->Get<enemyai::EnemyVitals>()->health, 0);
}

TEST_F(EnemyKitActionsTest, ExplodeReportsAnExplosionKill) {
  ASSERT_TRUE(enemyai::ExplodeEnemy(roster, 0).ok());
  ASSERT_TRUE(enemyai::ExplodeEnemy(roster, 2).ok());
  const auto& deaths = Controller().deaths;
  ASSERT_EQ(deaths.size(), 2u);
  EXPECT_EQ(deaths[0].hitBody, "Explosion");
  EXPECT_FLOAT_EQ(deaths[0].distance, 0);
  EXPECT_EQ(deaths[0].killBy, std::nullopt);
  EXPECT_EQ(deaths[1].hitBody, "Explosion");
  EXPECT_EQ(deaths[1].killBy, "Player");  // the kit's own characters count for the player
}

TEST_F(EnemyKitActionsTest, ErrorsNameTheProblemAndReportNothing) {
  struct Case {
    int index;
    const char* error;
  };
  // Sets up two of the cases below: entry 0 is dead, and entry 1 is destroyed and then flushed by
  // the step. The reports are cleared afterwards so that this kill is not mistaken for one made by
  // a failing call.
  ASSERT_TRUE(enemyai::KillEnemy(roster, 0, std::nullopt, 0, std::nullopt).ok());
  e.Destroy(*roster[1].get());
  Step();
  Controller().deaths.clear();
  // With four entries, -1 and 4 lie just outside both ends. Both actions must give the same
  // message for each case.
  for (const Case& c : {Case{-1, "enemy -1 is out of range: the level has 4 enemies"},
                        Case{4, "enemy 4 is out of range: the level has 4 enemies"},
                        Case{0, "enemy 0 (\"Grunt\") is already dead"}, Case{1, "enemy 1 is gone from the scene"},
                        Case{3, "enemy 3 (\"Scenery\") has no EnemyVitals or NpcVitals"}}) {
    EXPECT_EQ(enemyai::KillEnemy(roster, c.index, std::string("Torso"), 1, std::string("Player")).error, c.error);
    EXPECT_EQ(enemyai::ExplodeEnemy(roster, c.index).error, c.error);
  }
  // In an empty roster even index 0 is out of range.
  EXPECT_EQ(enemyai::KillEnemy({}, 0, std::nullopt, 0, std::nullopt).error,
            "enemy 0 is out of range: the level has 0 enemies");
  EXPECT_TRUE(Controller().deaths.empty());
}

}  // namespace

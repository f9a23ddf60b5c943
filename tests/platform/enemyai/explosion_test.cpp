/*
 * Checks blast damage first as a plain formula and then in a scene with enemies, a kit character
 * and the player rig. Explode on a placed object and the static Detonate both hurt the bodies
 * around a point by their distance, and Explode also returns how many it hurt. Deaths reach the
 * controller through each body's own vitals, so an enemy and a kit character report the same blast
 * differently.
 */
#include "platform/shooter/explosion.h"

#include <gtest/gtest.h>

#include "../shooter/kit_test_support.h"
#include "enemy_scene.h"
#include "platform/enemyai/enemy_vitals.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/npc_vitals.h"
#include "platform/shooter/rig_vitals.h"

namespace {

using engine::Json;
using kit_test::KitScene;

struct FalloffCase {
  float damage, radius, distance, expected;
};

class ExplosionFalloff : public ::testing::TestWithParam<FalloffCase> {};

TEST_P(ExplosionFalloff, DamageFallsLinearlyToNothingAtTheRadius) {
  const auto& c = GetParam();
  EXPECT_FLOAT_EQ(shooter::Explosion::DamageAt(c.damage, c.radius, c.distance), c.expected);
}

// Damage is damage x (1 - distance / radius): at 2.5 of 10, 100 becomes 75. At or past the radius
// it is 0, a negative distance counts as the centre, and a zero or negative radius does nothing
// even at distance 0.
INSTANTIATE_TEST_SUITE_P(Distances, ExplosionFalloff,
                         ::testing::Values(FalloffCase{100, 10, 0, 100}, FalloffCase{100, 10, 2.5f, 75},
                                           FalloffCase{100, 10, 5, 50}, FalloffCase{100, 10, 9, 10},
                                           FalloffCase{100, 10, 10, 0}, FalloffCase{100, 10, 12, 0},
                                           FalloffCase{100, 10, -1, 100}, FalloffCase{100, 0, 0, 0},
                                           FalloffCase{100, -5, 0, 0}));

class ExplosionTest : public KitScene {
 protected:
  // A blast of 100 within 10 at the origin; grunts at 0, 5 and 20 units, a sleeping one at 2,
  // a kit character at 4, and the player rig at 1.
  void SetUp() override {
    Json sleeper = enemy_test::Enemy("Sleeper", {0, 0, 2});
    sleeper["active"] = false;
    kit_test::RigSetup setup;
    std::string text = kit_test::RigScene(
        setup, Json::array({{{"name", "Barrel"}, {"behaviours", Json::array({{{"type", "Explosion"}, {"damage", 100}, {"radius", 10}},
                                                                            {{"type", "AudioSource"}, {"clip", "boom"}}})}},
                           enemy_test::Enemy("Near", {0, 0, 0}), enemy_test::Enemy("Mid", {0, 0, 5}),
                           enemy_test::Enemy("Far", {0, 0, 20}), sleeper,
                           {{"name", "Guard"},
                            {"transform", {{"position", {4, 0, 0}}}},
                            {"behaviours", Json::array({{{"type", "NpcVitals"}, {"health", 100}}})}}}));
    Load(text);
    // Inside the radius on purpose: its health staying at 200 shows that the blast passes over the
    // player rig.
    e.Find("Player")->transform().position = {1, 0, 0};
  }
  float Health(const char* name) { return Object(name).Get<enemyai::EnemyVitals>()->health; }
};

TEST_F(ExplosionTest, ABlastHurtsEveryBodyInRangeByItsDistance) {
  // The three are Near, Mid and Guard. Far is out of reach, Sleeper is inactive and the rig is not
  // counted.
  EXPECT_EQ(Object("Barrel").Get<shooter::Explosion>()->Explode(), 3);
  EXPECT_TRUE(Object("Near").Get<enemyai::EnemyVitals>()->IsDead());
  EXPECT_FLOAT_EQ(Health("Mid"), 50);
  EXPECT_FLOAT_EQ(Health("Far"), 100);
  // Guard is 4 away and takes 100 x (1 - 4 / 10) = 60.
  EXPECT_FLOAT_EQ(Object("Guard").Get<shooter::NpcVitals>()->health, 40);
  EXPECT_FLOAT_EQ(Rig().vitals->currentHealth, 200);
  // Searched through the roots because a lookup by name passes over inactive objects.
  for (engine::GameObject* root : e.Roots())
    if (root->name() == "Sleeper") {
      EXPECT_FLOAT_EQ(root->Get<enemyai::EnemyVitals>()->health, 100);
    }
  EXPECT_EQ(Object("Barrel").Get<shooter::AudioSource>()->lastPlayed().name, "boom");

  // One report for the one death, however many hit zones the body has.
  ASSERT_EQ(Controller().deaths.size(), 1u);
  EXPECT_EQ(Controller().deaths[0].hitBody, "Explosion");
  EXPECT_FLOAT_EQ(Controller().deaths[0].distance, 0);
  EXPECT_EQ(Controller().deaths[0].killBy, std::nullopt);
}

TEST_F(ExplosionTest, ASecondBlastFinishesTheWoundedAndLeavesTheDeadAlone) {
  shooter::Explosion::Detonate(e, {0, 0, 0}, 100, 10);
  // Mid had 50 left and takes another 50; Guard had 40 and takes 60. Near died in the first blast
  // and must not be reported again, which keeps the total at three.
  shooter::Explosion::Detonate(e, {0, 0, 0}, 100, 10);
  EXPECT_TRUE(Object("Mid").Get<enemyai::EnemyVitals>()->IsDead());
  ASSERT_EQ(Controller().deaths.size(), 3u);  // Near, Mid, then the kit character
  EXPECT_EQ(Controller().deaths[2].hitBody, "Explosion");
  // Unlike an enemy, a kit character reports the real distance and the player as killer, even for
  // a blast.
  EXPECT_FLOAT_EQ(Controller().deaths[2].distance, 4);
  EXPECT_EQ(Controller().deaths[2].killBy, "Player");
}

TEST_F(ExplosionTest, AnExplosionSetToGoOffAtStartDoesSoOnce) {
  engine::GameObject& mine = e.CreateObject("Mine");
  mine.transform().position = {0, 0, 20};
  // The fields are filled in before the first step, so the blast at start sees them.
  auto& blast = mine.Add<shooter::Explosion>();
  blast.damage = 30;
  blast.radius = 3;
  blast.explodeOnStart = true;
  Step(3);
  // The mine lies exactly where Far stands, so one blast takes the full 30. A second one in the
  // three steps would leave 40.
  EXPECT_FLOAT_EQ(Health("Far"), 70);
}

}  // namespace

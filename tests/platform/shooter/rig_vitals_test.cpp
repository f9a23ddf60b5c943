/*
 * Checks the health of the player rig: healing up to a cap, the pain overlay and its timer, the
 * single report of a death, and the record of where hurts came from. Tests load a rig with a
 * chosen health, act on its RigVitals directly, and read the result from the vitals, the overlay
 * object or the recording controller. Time moves on only through Step, in frames of 1/60 s, so the
 * overlay checks count frames. Death is final for a loaded rig, so a test that needs another
 * living one loads the scene again.
 */
#include <gtest/gtest.h>

#include <limits>

#include "kit_test_support.h"
#include "platform/shooter/rig_vitals.h"

namespace {

using kit_test::KitScene;
using kit_test::RigScene;
using kit_test::RigSetup;

class RigVitalsTest : public KitScene {
 protected:
  void LoadWithHealth(float health) {
    RigSetup setup;
    setup.currentHealth = health;
    Load(RigScene(setup));
  }
  // Looks the rig up on each call, so it stays right after a test has loaded the scene again.
  shooter::RigVitals& Vitals() { return *Rig().vitals; }
  // Goes through the reference held by the vitals because the overlay is inactive most of the
  // time, and KitScene::Object looks for active objects.
  engine::GameObject& Pain() { return *Vitals().painOverlay.get(); }
};

struct HealCase {
  float start;
  float amount;
  float expected;
};

// Adds the parameter through WithParamInterface, since RigVitalsTest already derives from
// ::testing::Test and TestWithParam would bring in that base a second time.
class RigHealTest : public RigVitalsTest, public ::testing::WithParamInterface<HealCase> {};

TEST_P(RigHealTest, HealRaisesHealthUpToTheMaximum) {
  LoadWithHealth(GetParam().start);
  Vitals().Heal(GetParam().amount, false);
  EXPECT_FLOAT_EQ(Vitals().currentHealth, GetParam().expected);
}

// The cap is 200: 120 + 80 meets it exactly, while 150 + 100 and 199.5 + 80 would pass it. Zero
// and negative amounts leave health at 10, so Heal cannot be used to hurt.
INSTANTIATE_TEST_SUITE_P(Amounts, RigHealTest,
                         ::testing::Values(HealCase{50, 100, 150}, HealCase{120, 80, 200}, HealCase{150, 100, 200},
                                           HealCase{200, 100, 200}, HealCase{199.5f, 80, 200}, HealCase{10, 0, 10},
                                           HealCase{10, -30, 10}));

TEST_F(RigVitalsTest, TheHealMethodOfSceneBindingsHealsToo) {
  LoadWithHealth(40);
  const engine::TypeInfo* type = engine::TypeRegistry::Get().Find("RigVitals");
  ASSERT_NE(type, nullptr);
  ASSERT_NE(type->Method("Heal"), nullptr);
  // Invoke is given one argument, as a scene binding is, and an empty return means that the call
  // went through. 40 + 80 stays below the cap, so the whole amount shows.
  EXPECT_FALSE(e.Invoke(Vitals(), *type->Method("Heal"), 80.0f).has_value());
  EXPECT_FLOAT_EQ(Vitals().currentHealth, 120);
}

TEST_F(RigVitalsTest, AHurtShowsThePainOverlayForAShortWhileOnTheGameClock) {
  LoadWithHealth(200);
  ASSERT_FALSE(Pain().activeSelf());
  Vitals().painOverlaySeconds = 0.5f;

  Vitals().TakeDamage(10);
  EXPECT_TRUE(Pain().activeSelf());
  EXPECT_FLOAT_EQ(Vitals().currentHealth, 190);
  Step(20);  // 1/3 s
  EXPECT_TRUE(Pain().activeSelf());

  Vitals().TakeDamage(10);  // a fresh hurt keeps it up for the whole time again
  // Forty frames, about 0.67 s, have passed since the first hurt, so the overlay would be gone by
  // now if the second one had not restarted the 0.5 s.
  Step(20);
  EXPECT_TRUE(Pain().activeSelf());
  e.SetTimeScale(0);
  // A second of frames at time scale 0 must not use up the overlay's time.
  Step(60);
  EXPECT_TRUE(Pain().activeSelf());
  e.SetTimeScale(1);
  // With the 20 frames before the pause this makes 31, about 0.52 s. Thirty would land right on
  // 0.5 s, where rounding could decide the result.
  Step(11);
  EXPECT_FALSE(Pain().activeSelf());
}

TEST_F(RigVitalsTest, HealingShowsNoPain) {
  LoadWithHealth(100);
  Vitals().Heal(50, false);
  // Damage of 0 is no hurt and must not show the overlay either.
  Vitals().TakeDamage(0);
  EXPECT_FALSE(Pain().activeSelf());
}

TEST_F(RigVitalsTest, DeathIsReportedOnceAndTheRigStaysDead) {
  LoadWithHealth(100);
  Vitals().TakeDamage(60);
  EXPECT_EQ(Controller().failures, 0);
  Vitals().TakeDamage(40);  // exactly 0
  EXPECT_TRUE(Vitals().IsDead());
  EXPECT_EQ(Controller().failures, 1);

  Vitals().TakeDamage(25);
  // Healing does not bring a dead rig back: health stays at 0, so the blow that follows cannot
  // cause a second report.
  Vitals().Heal(100, false);
  Vitals().TakeDamage(500);
  EXPECT_EQ(Controller().failures, 1);
  EXPECT_FLOAT_EQ(Vitals().currentHealth, 0);
  // The player's death goes through LevelFaild; NPCDie must stay silent.
  EXPECT_TRUE(Controller().deaths.empty());
}

TEST_F(RigVitalsTest, ABlowPastDeathLeavesHealthAtZero) {
  // The largest blows would drive health to a huge negative number or to minus infinity without a
  // floor at 0. The scene is loaded again for each blow because the last one killed the rig.
  for (const float blow : {500.0f, 1e30f, std::numeric_limits<float>::infinity()}) {
    LoadWithHealth(200);
    Vitals().TakeDamage(blow);
    EXPECT_EQ(Vitals().currentHealth, 0.0f) << blow;
    EXPECT_TRUE(Vitals().IsDead());
  }
}

TEST_F(RigVitalsTest, WithoutAControllerADeathWritesOneLogLine) {
  RigSetup setup;
  setup.controller = false;
  Load(RigScene(setup));
  // Counted after loading, so lines logged during the load do not matter.
  const std::size_t before = e.LogLines().size();
  Vitals().TakeDamage(250);
  ASSERT_EQ(e.LogLines().size(), before + 1);
  EXPECT_EQ(e.LogLines().back(), "No GameController to report LevelFaild to");
}

TEST_F(RigVitalsTest, TheControllerIsTheActiveGameControllerWithTheHooksOnAnyOfItsBehaviours) {
  // The inactive controller comes first, and on the active one the hooks sit on the second
  // behaviour. A search that stops at the first matching name or the first behaviour would fail
  // here.
  engine::Json objects = engine::Json::array(
      {{{"name", "GameController"}, {"active", false}, {"behaviours", engine::Json::array({{{"type", "KitTestController"}}})}},
       {{"name", "GameController"},
        {"behaviours", engine::Json::array({{{"type", "Text"}}, {{"type", "KitTestController"}}})}}});
  RigSetup setup;
  setup.controller = false;
  Load(RigScene(setup, objects));
  Vitals().TakeDamage(250);
  EXPECT_EQ(Controller().failures, 1);
  auto roots = e.Roots();
  // Searches the roots because Find skips inactive objects. The first match is the inactive one,
  // as it stands first in the scene.
  auto inactive = std::find_if(roots.begin(), roots.end(), [](auto* o) { return o->name() == "GameController"; });
  ASSERT_NE(inactive, roots.end());
  ASSERT_FALSE((*inactive)->activeSelf());
  EXPECT_EQ((*inactive)->Get<kit_test::RecordingController>()->failures, 0);
}

}  // namespace

namespace {

TEST_F(RigVitalsTest, HurtsFromAPlaceKeepTheLastFewPlacesAndCountAsHurts) {
  LoadWithHealth(200);
  EXPECT_EQ(Vitals().HurtFrom(1), nullptr) << "none yet";
  Vitals().TakeDamage(10);
  EXPECT_EQ(Vitals().DirectedHurts(), 0u) << "a hurt from nowhere has no place";
  // Three more than are kept, so numbers 1 to 3 have been dropped and 4 to `many` remain.
  // Numbering starts at 1, which is why 0 gives null.
  const std::uint32_t many = shooter::RigVitals::kKeptHurts + 3;
  // The x coordinate carries the number of the hurt, so the loop below can tell that each place is
  // still found under its own number. Each hurt costs 1 health, so the sums hold while kKeptHurts
  // + 3 stays below 190.
  for (std::uint32_t i = 1; i <= many; ++i) Vitals().TakeDamageFrom(1, {static_cast<float>(i), 0, 0});
  EXPECT_FLOAT_EQ(Vitals().currentHealth, 200 - 10 - static_cast<float>(many));
  EXPECT_EQ(Vitals().DirectedHurts(), many);
  EXPECT_EQ(Vitals().HurtFrom(3), nullptr) << "too old to keep";
  for (std::uint32_t i = 4; i <= many; ++i) {
    ASSERT_NE(Vitals().HurtFrom(i), nullptr) << i;
    EXPECT_FLOAT_EQ(Vitals().HurtFrom(i)->x, static_cast<float>(i));
  }
  EXPECT_EQ(Vitals().HurtFrom(many + 1), nullptr) << "not taken yet";
  EXPECT_EQ(Vitals().HurtFrom(0), nullptr);

  const std::uint32_t before = Vitals().DirectedHurts();
  Vitals().TakeDamageFrom(0, {});
  Vitals().TakeDamageFrom(-5, {});
  EXPECT_EQ(Vitals().DirectedHurts(), before) << "no harm, no hurt";
}

}  // namespace

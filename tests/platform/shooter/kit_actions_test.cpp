/*
 * Calls DamagePlayer, FireShots, SelectSlot and ReadRig on small scenes and checks the answers,
 * which carry an error text on failure and a Json result on success. A test loads its scene
 * through the fixture first, because the actions work on the rig they find in the engine `e`.
 * Where an answer alone could mislead, the live state is read too, through Rig() or Controller().
 * The error texts are compared word for word in most places, so rewording one breaks these tests.
 * The last test needs no scene: it turns a LookControl on an engine of its own.
 */
#include "platform/shooter/kit_actions.h"

#include <gtest/gtest.h>

#include "kit_test_support.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"

namespace {

using engine::Json;
using kit_test::KitScene;
using kit_test::RigScene;
using kit_test::RigSetup;

class ShooterKitActionsTest : public KitScene {};

// The arguments are ones that a working rig could accept, so the missing rig is what gets
// reported. The scene still holds the recording controller, which shows that a scene with other
// objects in it is not enough.
TEST_F(ShooterKitActionsTest, EveryActionFailsWithoutARig) {
  Load(kit_test::PlainScene(Json::array()));
  const std::string no_rig = "no player rig: no active object \"Player\"";
  EXPECT_EQ(shooter::DamagePlayer(e, 10).error, no_rig);
  EXPECT_EQ(shooter::FireShots(e, 1).error, no_rig);
  EXPECT_EQ(shooter::SelectSlot(e, 2).error, no_rig);
  EXPECT_EQ(shooter::ReadRig(e).error, no_rig);
}

TEST_F(ShooterKitActionsTest, ARigWithoutItsPartsIsReportedNotDereferenced) {
  // This rig has its two names but no behaviours. "Player" alone is enough for the rig to be
  // found, so each action has to check for the part it uses.
  Load(kit_test::PlainScene(Json::array({{{"name", "Player"}, {"children", Json::array({{{"name", "FPS Player"}}})}}})));
  EXPECT_EQ(shooter::DamagePlayer(e, 10).error, "the player rig has no RigVitals on \"FPS Player\"");
  EXPECT_EQ(shooter::FireShots(e, 1).error, "the player rig has no WeaponRack on \"FPS Weapons\"");
  EXPECT_EQ(shooter::SelectSlot(e, 0).error, "the player rig has no WeaponRack on \"FPS Weapons\"");
  // Reading tolerates the missing parts where the other actions fail: their values come back as
  // null and the slot list as an empty array.
  const auto rig = shooter::ReadRig(e);
  ASSERT_TRUE(rig.ok());
  EXPECT_TRUE(rig.result["currentHealth"].is_null());
  EXPECT_TRUE(rig.result["currentSlot"].is_null());
  EXPECT_EQ(rig.result["slots"], Json::array());
}

TEST_F(ShooterKitActionsTest, SelectSlotRefusesBadIndicesAndUnownedSlotsAndChangesNothing) {
  Load(RigScene(RigSetup()));
  // The rig has eleven slots, so 0 to 10 are valid: -1 and 11 lie just outside either end.
  for (int slot : {-1, 11, 1000000}) {
    const auto answer = shooter::SelectSlot(e, slot);
    ASSERT_FALSE(answer.ok()) << slot;
    EXPECT_NE(answer.error->find("out of range"), std::string::npos) << *answer.error;
  }
  EXPECT_EQ(shooter::SelectSlot(e, 3).error, "slot 3 is not owned");
  // Slot 2 is the start slot. It must still be current after four refusals, before slot 10, the
  // other owned one, is taken.
  EXPECT_EQ(Rig().rack->currentSlot, 2);
  const auto taken = shooter::SelectSlot(e, 10);
  ASSERT_TRUE(taken.ok());
  EXPECT_EQ(taken.result["currentSlot"], 10);
}

TEST_F(ShooterKitActionsTest, SelectSlotReportsASlotWhoseWeaponIsGone) {
  Load(RigScene(RigSetup()));
  // Slot 4 is also unowned in the default setup, yet the answer names the missing weapon, so that
  // check has to come before the ownership check. ReadRig keeps a null in the list, so the later
  // slots keep their indices.
  e.Destroy(Rig().rack->Slot(4)->object());
  Step();
  EXPECT_EQ(shooter::SelectSlot(e, 4).error, "slot 4 has no weapon");
  EXPECT_TRUE(shooter::ReadRig(e).result["slots"][4].is_null());
}

TEST_F(ShooterKitActionsTest, FireShotsFiresAndReloadsAsTheRigDoes) {
  Load(RigScene(RigSetup()));  // 30 in the magazine, 90 in reserve
  auto answer = shooter::FireShots(e, 35);
  ASSERT_TRUE(answer.ok());
  // The first 30 shots empty the magazine and a reload moves 30 rounds out of the reserve, leaving
  // 60. Five more shots bring the magazine to 25.
  EXPECT_EQ(answer.result, (Json{{"fired", 35}, {"magazineRounds", 25}, {"reserveAmmo", 60}}));
  answer = shooter::FireShots(e, 500);
  // Asking for more than there is fires what is left, 25 + 60 = 85, and is not an error.
  EXPECT_EQ(answer.result["fired"], 85);
  EXPECT_EQ(shooter::FireShots(e, -1).error, "shots must not be negative");
  EXPECT_EQ(shooter::FireShots(e, 0).result["fired"], 0);
}

TEST_F(ShooterKitActionsTest, FireShotsWithNothingInHandIsAnError) {
  RigSetup setup;
  // No slot has this index, so the rack starts with an empty hand.
  setup.startSlot = 42;
  Load(RigScene(setup));
  EXPECT_EQ(shooter::FireShots(e, 1).error, "no weapon in hand");
}

TEST_F(ShooterKitActionsTest, DamagePlayerHurtsAndReportsTheDeathOnce) {
  Load(RigScene(RigSetup()));
  EXPECT_EQ(shooter::DamagePlayer(e, 0).error, "amount must be a positive number");
  EXPECT_EQ(shooter::DamagePlayer(e, -5).error, "amount must be a positive number");
  // Health starts at 200, so 150 leaves 50 and the next hit of 50 lands exactly on zero, which
  // counts as dead.
  auto answer = shooter::DamagePlayer(e, 150);
  EXPECT_EQ(answer.result, (Json{{"currentHealth", 50.0f}, {"dead", false}}));
  answer = shooter::DamagePlayer(e, 50);
  EXPECT_EQ(answer.result["dead"], true);
  // Hurting a dead player still succeeds, but the controller must not hear of a second failure.
  EXPECT_TRUE(shooter::DamagePlayer(e, 50).ok());
  EXPECT_EQ(Controller().failures, 1);
}

TEST_F(ShooterKitActionsTest, ReadRigGivesTheRigsStateAndEveryAudioSourceActiveOrNot) {
  RigSetup setup;
  setup.slots[5] = {.owned = true, .reserveAmmo = 20, .magazineRounds = 7};
  Load(RigScene(setup));
  Rig().look->lookSensitivity = 7.5f;
  e.Find("Player")->transform().position = {1, 2, 3};
  // One shot takes slot 2 from 30 to 29 rounds, which shows below that ReadRig gives the live
  // count and not the one written in the scene.
  ASSERT_TRUE(shooter::FireShots(e, 1).ok());

  const auto answer = shooter::ReadRig(e);
  ASSERT_TRUE(answer.ok());
  const Json& rig = answer.result;
  EXPECT_EQ(rig["currentHealth"], 200.0f);
  EXPECT_EQ(rig["currentSlot"], 2);
  EXPECT_EQ(rig["startSlot"], 2);
  EXPECT_EQ(rig["lookSensitivity"], 7.5f);
  ASSERT_EQ(rig["slots"].size(), 11u);
  EXPECT_EQ(rig["slots"][0], (Json{{"owned", false}, {"reserveAmmo", 0}, {"magazineRounds", 0}}));
  EXPECT_EQ(rig["slots"][2], (Json{{"owned", true}, {"reserveAmmo", 90}, {"magazineRounds", 29}}));
  EXPECT_EQ(rig["slots"][5], (Json{{"owned", true}, {"reserveAmmo", 20}, {"magazineRounds", 7}}));
  EXPECT_EQ(rig["slots"][10], (Json{{"owned", true}, {"reserveAmmo", 3}, {"magazineRounds", 0}}));
  EXPECT_EQ(rig["position"], Json::array({1.0f, 2.0f, 3.0f}));

  // The rig's own source, the camera's (disabled) and one per weapon, holstered ones included.
  const Json& audio = rig["audioSources"];
  // One source on the rig, eleven on the weapons and one on the camera make 13. The paths follow
  // the order of the children in the scene, weapons before camera, so the camera's source is at
  // index 12.
  ASSERT_EQ(audio.size(), 13u);
  EXPECT_EQ(audio[0], (Json{{"path", "/Player"}, {"enabled", true}}));
  EXPECT_EQ(audio[1], (Json{{"path", "/Player/FPS Weapons/Weapon0"}, {"enabled", true}}));
  EXPECT_EQ(audio[12], (Json{{"path", "/Player/FPS Camera"}, {"enabled", false}}));
}

TEST(LookControl, TurnsAtASpeedThatScalesWithTheSensitivityAndStopsAtThePitchLimit) {
  engine::Engine e;
  auto& camera = e.CreateObject("FPS Camera");
  auto& look = camera.Add<shooter::LookControl>();
  look.lookSensitivity = 5;
  // Both angles grow by input times sensitivity: 2 * 5 = 10 for yaw and 1 * 5 = 5 for pitch.
  look.Look(2, 1);
  EXPECT_FLOAT_EQ(camera.transform().rotation.y, 10);
  EXPECT_FLOAT_EQ(camera.transform().rotation.x, 5);
  look.lookSensitivity = 10;
  // Yaw adds 2 * 10 to the earlier 10 and gives 30. Pitch would reach 5 + 1000, so it stops at the
  // limit, while yaw has no such stop in this range.
  look.Look(2, 100);
  EXPECT_FLOAT_EQ(camera.transform().rotation.y, 30);
  EXPECT_FLOAT_EQ(camera.transform().rotation.x, look.pitchLimit);
}

}  // namespace

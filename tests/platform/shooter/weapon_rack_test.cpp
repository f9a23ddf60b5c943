/*
 * Checks how a WeaponRack takes weapons in hand and spends their ammunition. Loading a scene runs
 * the rack's start, which bounds the written ammunition and picks the start slot; tests then pull
 * the trigger, fire a number of rounds or select another slot. PullTrigger is held to the rate of
 * fire on the game clock, so it needs Step between rounds, while FireRounds fires several without
 * one. Reloads happen within these calls, so the counts can be read right after them. Sounds are
 * checked through the AudioSource on the weapon's own object.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "kit_test_support.h"
#include "platform/shooter/audio_source.h"
#include "platform/shooter/weapon_rack.h"

namespace {

using kit_test::KitScene;
using kit_test::RigScene;
using kit_test::RigSetup;
using shooter::WeaponSlot;

class WeaponRackTest : public KitScene {
 protected:
  shooter::WeaponRack& Rack() { return *Rig().rack; }
  // Follows weaponInHand without a check, so a test that expects an empty hand has to ask Rack()
  // instead.
  WeaponSlot& InHand() { return *Rack().weaponInHand.get(); }
};

TEST_F(WeaponRackTest, StartTakesStartSlotInHandBoundsAmmunitionAndRunsTheClock) {
  RigSetup setup;
  setup.startSlot = 4;
  // Both numbers are over their limits: 999 in reserve comes down to 120 and 45 in the magazine to
  // 30. Slot 5 below covers the other end, where negative counts become 0.
  setup.slots[4] = {.owned = true, .reserveAmmo = 999, .magazineRounds = 45, .magazineSize = 30, .reserveLimit = 120};
  setup.slots[5] = {.owned = true, .reserveAmmo = -7, .magazineRounds = -1};
  setup.slots[10].reserveAmmo = 15;  // over the grenade limit of 10
  // Has to be set before Load, since the rack's start is what puts the time scale back to 1.
  e.SetTimeScale(0);                // as a pause or an end screen leaves it
  Load(RigScene(setup));

  EXPECT_EQ(Rack().currentSlot, 4);
  ASSERT_NE(Rack().weaponInHand.get(), nullptr);
  EXPECT_EQ(Rack().weaponInHand.get(), Rack().Slot(4));
  EXPECT_EQ(Rack().Slot(4)->reserveAmmo, 120);
  EXPECT_EQ(Rack().Slot(4)->magazineRounds, 30);
  EXPECT_EQ(Rack().Slot(5)->reserveAmmo, 0);
  EXPECT_EQ(Rack().Slot(5)->magazineRounds, 0);
  EXPECT_EQ(Rack().Slot(10)->reserveAmmo, 10);
  EXPECT_FLOAT_EQ(e.timeScale(), 1.0f);
  // Only the weapon in hand is out.
  EXPECT_TRUE(Rack().Slot(4)->object().activeSelf());
  // Slot 2 is owned too, so being owned does not keep a weapon out.
  EXPECT_FALSE(Rack().Slot(2)->object().activeSelf());
}

TEST_F(WeaponRackTest, AmmunitionWrittenWithinLimitsIsKept) {
  RigSetup setup;
  setup.slots[2] = {.owned = true, .reserveAmmo = 57, .magazineRounds = 12};
  Load(RigScene(setup));
  EXPECT_EQ(InHand().reserveAmmo, 57);
  EXPECT_EQ(InHand().magazineRounds, 12);
}

TEST_F(WeaponRackTest, AStartSlotWithoutAWeaponLeavesTheHandEmptyAndSaysSo) {
  RigSetup setup;
  // One past the last slot. The rack then holds -1 and no weapon, and firing returns false or 0
  // instead of failing.
  setup.startSlot = 11;
  Load(RigScene(setup));
  EXPECT_EQ(Rack().currentSlot, -1);
  EXPECT_FALSE(Rack().weaponInHand);
  EXPECT_FALSE(Rack().PullTrigger());
  EXPECT_EQ(Rack().FireRounds(3), 0);
  EXPECT_NE(std::find(e.LogLines().begin(), e.LogLines().end(), "WeaponRack: no weapon at start slot 11"),
            e.LogLines().end());
}

TEST_F(WeaponRackTest, FiringUsesTheMagazineAtTheRateOfFireOnTheGameClock) {
  Load(RigScene(RigSetup()));  // slot 2: 30 + 90, 10 rounds per second
  EXPECT_TRUE(Rack().PullTrigger());
  EXPECT_FALSE(Rack().PullTrigger());  // same moment: the next round is not due
  EXPECT_EQ(InHand().magazineRounds, 29);

  Step(5);  // 5/60 s: still under 0.1 s
  EXPECT_FALSE(Rack().PullTrigger());
  // The sixth frame makes 6/60 = 0.1 s, exactly the gap between rounds at 10 per second, so a
  // round that comes due right on the boundary must be let through.
  Step(1);
  EXPECT_TRUE(Rack().PullTrigger());
  EXPECT_EQ(InHand().magazineRounds, 28);

  e.SetTimeScale(0);  // paused: the game clock stands still
  Step(60);
  // A second of frames has passed, but none of it on the game clock. The refused pull costs no
  // ammunition either.
  EXPECT_FALSE(Rack().PullTrigger());
  EXPECT_EQ(InHand().magazineRounds, 28);
  EXPECT_EQ(InHand().reserveAmmo, 90);
}

TEST_F(WeaponRackTest, AnEmptyMagazineReloadsFromTheReserveUntilBothRunOut) {
  RigSetup setup;
  setup.slots[2] = {.owned = true, .reserveAmmo = 35, .magazineRounds = 2, .magazineSize = 30};
  Load(RigScene(setup));
  auto& audio = *InHand().object().Get<shooter::AudioSource>();

  // The second round empties the magazine and 30 of the 35 in reserve move over, leaving 5. The
  // reload is thus the last sound, not the shot.
  EXPECT_EQ(Rack().FireRounds(2), 2);
  // The magazine ran empty and was refilled at once.
  EXPECT_EQ(InHand().magazineRounds, 30);
  EXPECT_EQ(InHand().reserveAmmo, 5);
  EXPECT_EQ(audio.lastPlayed().name, "reload");

  // Thirty from the magazine and then the last 5 from the reserve make 35. A reload takes what is
  // there, even if it does not fill the magazine.
  EXPECT_EQ(Rack().FireRounds(100), 35);
  EXPECT_EQ(InHand().magazineRounds, 0);
  EXPECT_EQ(InHand().reserveAmmo, 0);
  const int plays = audio.playCount();
  // With nothing left, the attempt fires no round and plays the empty clip once.
  EXPECT_EQ(Rack().FireRounds(1), 0);
  EXPECT_EQ(audio.lastPlayed().name, "empty");
  EXPECT_EQ(audio.playCount(), plays + 1);
}

TEST_F(WeaponRackTest, AWrittenEmptyMagazineLoadsAtTheFirstTriggerPull) {
  RigSetup setup;
  setup.slots[2] = {.owned = true, .reserveAmmo = 40, .magazineRounds = 0, .magazineSize = 30};
  Load(RigScene(setup));
  // One pull both loads and fires: 30 rounds move from the reserve of 40, and one of them is spent
  // at once.
  EXPECT_TRUE(Rack().PullTrigger());
  EXPECT_EQ(InHand().magazineRounds, 29);
  EXPECT_EQ(InHand().reserveAmmo, 10);
}

TEST_F(WeaponRackTest, GrenadesAreThrownStraightFromTheReserve) {
  Load(RigScene(RigSetup()));
  ASSERT_TRUE(Rack().SelectSlot(10));
  // Five are asked for and the reserve holds 3, so 3 are thrown. The magazine stays at 0, because
  // this slot does not load one.
  EXPECT_EQ(Rack().FireRounds(5), 3);
  EXPECT_EQ(Rack().Slot(10)->reserveAmmo, 0);
  EXPECT_EQ(Rack().Slot(10)->magazineRounds, 0);
}

TEST_F(WeaponRackTest, SelectingTakesOnlyOwnedSlotsInHand) {
  RigSetup setup;
  setup.slots[5] = {.owned = true, .reserveAmmo = 10, .magazineRounds = 5};
  Load(RigScene(setup));
  EXPECT_FALSE(Rack().SelectSlot(3));   // not owned
  EXPECT_FALSE(Rack().SelectSlot(-1));  // no such slot
  EXPECT_FALSE(Rack().SelectSlot(11));
  // Three refusals must leave the start slot in hand.
  EXPECT_EQ(Rack().currentSlot, 2);

  EXPECT_TRUE(Rack().SelectSlot(5));
  EXPECT_EQ(Rack().currentSlot, 5);
  EXPECT_EQ(Rack().weaponInHand.get(), Rack().Slot(5));
  EXPECT_TRUE(Rack().Slot(5)->object().activeSelf());
  EXPECT_FALSE(Rack().Slot(2)->object().activeSelf());
  EXPECT_EQ(Rack().FireRounds(1), 1);
  EXPECT_EQ(Rack().Slot(5)->magazineRounds, 4);
  // Firing slot 5 took a round from its own magazine; slot 2 keeps its 30 while put away.
  EXPECT_EQ(Rack().Slot(2)->magazineRounds, 30);
}

TEST_F(WeaponRackTest, AMutedWeaponFiresSilently) {
  Load(RigScene(RigSetup()));
  auto& audio = *InHand().object().Get<shooter::AudioSource>();
  // A disabled source stays silent but must not hold up the shots.
  audio.SetEnabled(false);
  EXPECT_EQ(Rack().FireRounds(3), 3);
  EXPECT_EQ(audio.playCount(), 0);
}

TEST_F(WeaponRackTest, SlotsAndRackAreAuthoredFromSceneData) {
  Load(RigScene(RigSetup()));
  const engine::TypeInfo* rack = engine::TypeRegistry::Get().Find("WeaponRack");
  const engine::TypeInfo* slot = engine::TypeRegistry::Get().Find("WeaponSlot");
  ASSERT_NE(rack, nullptr);
  ASSERT_NE(slot, nullptr);
  // Scene data refers to these fields by name, so renaming one would break existing scenes as well
  // as this test.
  for (const char* f : {"slotOrder", "startSlot", "currentSlot", "weaponInHand"}) EXPECT_NE(rack->Field(f), nullptr) << f;
  for (const char* f : {"owned", "reserveAmmo", "magazineRounds", "magazineSize", "reserveLimit", "damage",
                        "roundsPerSecond", "range", "spread", "fireClip", "reloadClip", "emptyClip"})
    EXPECT_NE(slot->Field(f), nullptr) << f;
  // The rack's state reads back as scene data does.
  EXPECT_EQ(rack->Field("weaponInHand")->write(&Rack()), "/Player/FPS Weapons/Weapon2");
  // Writing gives the reference as the object's path, the form RigScene uses in slotOrder, and the
  // list keeps all eleven entries, unowned slots included.
  EXPECT_EQ(rack->Field("slotOrder")->write(&Rack()).size(), 11u);
}

}  // namespace

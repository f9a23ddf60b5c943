/*
 * Checks what a level looks like once it has started: the chosen level and spawn point, weapons
 * and ammunition, enemy counts, sound, look speed and the first frame's resets. A test fills the
 * profile store and the layout, calls Play, and then reads the controller, the rig and the scene.
 * That order is needed because set-up takes its choices from the store. Tests with several cases
 * open a new session for each, so stored values do not carry over.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/shooter/audio_source.h"
#include "platform/shooter/look_control.h"
#include "platform/shooter/rig_vitals.h"
#include "platform/shooter/weapon_rack.h"
#include "profile/composite_key.h"
#include "profile/static_key.h"
#include "story_scene.h"

namespace {

using level_test::LevelRecord;
using level_test::LevelTest;
using level_test::StoryLayout;

using level_test::LevelSession;

class LevelSetupTest : public LevelTest {
 protected:
  // The story's second level (child 2), as the menu stores it.
  void ChooseSecondLevel() {
    // Call before Play. The index counts from 0 and the child from 1, so 1 and 2 name the same
    // level; a pair that disagrees sends the game back to the first level.
    store().SetInt(StaticKey::LastStoryIndex, 0);
    store().SetInt(CompositeKey::LastLevelIndex(0), 1);
    store().SetInt(StaticKey::LevelToPlay, 2);
  }
};

TEST_F(LevelSetupTest, AnEmptyProfilePlaysChildOneArmingSlotTwoAndTheMissingSecondaryKeysSlotFour) {
  StoryLayout layout;
  layout.records = {{.title = "First", .primaryAmo = 70, .secondaryAmo = 25}, {}, {}};
  Play(layout);
  GameController& c = Controller();
  EXPECT_EQ(c.LevelToPlay, 1);
  EXPECT_EQ(c.lastStoryIndex, 0);
  EXPECT_EQ(c.lastLevelIndex, 0);
  EXPECT_TRUE(SlotAt(2).owned);
  // The record's ammunition becomes the reserve; the 30 rounds in the magazine come on top.
  EXPECT_EQ(SlotAt(2).reserveAmmo, 70);
  EXPECT_TRUE(SlotAt(4).owned);  // an absent OryxSecondaryWeapon reads 4
  EXPECT_EQ(SlotAt(4).reserveAmmo, 25);
  EXPECT_FALSE(SlotAt(3).owned);
  EXPECT_EQ(Rig().rack->startSlot, 2);
  EXPECT_EQ(Rig().rack->currentSlot, 2);
  // Both guns at set-up, magazines of the template included: (70 + 30) + (25 + 30).
  EXPECT_FLOAT_EQ(c.totalBullets, 155.0f);
  EXPECT_FLOAT_EQ(c.levelTime, 120.0f - 0.1f);  // the first frame ran the clock once
  EXPECT_THAT(Events(), testing::Contains("Level_Start_1"));
}

// A secondary of -1 means none, unlike a missing key, which arms slot 4.
TEST_F(LevelSetupTest, NoSecondaryLeavesItsSlotAloneAndCountsThePrimaryOnly) {
  store().SetInt(StaticKey::OryxPrimaryWeapon, 3);
  store().SetInt(StaticKey::OryxSecondaryWeapon, -1);
  Play();
  EXPECT_TRUE(SlotAt(3).owned);
  EXPECT_EQ(SlotAt(3).reserveAmmo, 60);
  EXPECT_FALSE(SlotAt(4).owned);
  EXPECT_EQ(SlotAt(4).reserveAmmo, 0);
  EXPECT_EQ(Rig().rack->startSlot, 3);
  // 60 in reserve and 30 in the magazine; slot 4 adds nothing.
  EXPECT_FLOAT_EQ(Controller().totalBullets, 90.0f);
  // No shot has been fired, so the live count still equals the one taken at set-up.
  EXPECT_FLOAT_EQ(Controller().PlayerBulletsCounts(), 90.0f);
}

TEST_F(LevelSetupTest, GrenadesComeFromTheStockOnlyWhenTheLevelSwitchesThemOn) {
  struct Case {
    int grenadeAmo;
    bool owned;
    int reserve;
  };
  // The level's figure is only a switch: 1 and 7 both give the player's stock of 5, and 0 leaves
  // the slot unowned.
  for (const Case c : {Case{0, false, 0}, Case{1, true, 5}, Case{7, true, 5}}) {
    SCOPED_TRACE(c.grenadeAmo);
    LevelSession fresh;
    fresh.store().SetInt(StaticKey::Grenade, 5);
    StoryLayout layout;
    layout.records = {{.grenadeAmo = c.grenadeAmo}, {}, {}};
    fresh.Play(layout);
    EXPECT_EQ(fresh.SlotAt(10).owned, c.owned);
    EXPECT_EQ(fresh.SlotAt(10).reserveAmmo, c.reserve);
  }
}

TEST_F(LevelSetupTest, ChosenLevelIsTheOnlyActiveChildAndTheRigStandsOnItsSpawnPoint) {
  ChooseSecondLevel();
  Play();
  EXPECT_EQ(Controller().LevelToPlay, 2);
  // Child 0 is included: it is not a level and must be off as well.
  for (int k = 0; k <= 3; ++k) EXPECT_EQ(Find("/AllLevels/Level" + std::to_string(k)).activeSelf(), k == 2) << k;
  const engine::GameObject& rig = Find("/Player");
  EXPECT_FLOAT_EQ(rig.WorldPosition().x, 20.0f);
  EXPECT_FLOAT_EQ(rig.WorldPosition().y, 1.0f);
  EXPECT_FLOAT_EQ(rig.WorldPosition().z, 5.0f);
  // A tolerance is needed because the heading passes through a quaternion and back.
  EXPECT_NEAR(rig.WorldRotationQuat().ToEuler().y, 90.0f, 1e-3);
  EXPECT_FLOAT_EQ(rig.transform().scale.y, 2.0f);
  EXPECT_THAT(Events(), testing::Contains("Level_Start_2"));
}

TEST_F(LevelSetupTest, EnemiesOfThePlayedLevelAreCountedAndListedInOrder) {
  StoryLayout layout;
  layout.enemies = 4;
  Play(layout);
  GameController& c = Controller();
  EXPECT_EQ(c.TotalEnemy, 4);
  EXPECT_EQ(c.TotalEnemyCount, 4);
  ASSERT_EQ(c.LevelEnemies().size(), 4u);
  for (int m = 0; m < 4; ++m) {
    // Compares addresses, so the list must hold the scene's own objects in child order.
    EXPECT_EQ(c.LevelEnemies()[m].get(), &Find("/AllLevels/Level1/LevelEnemy/Enemy" + std::to_string(m)));
  }
}

// No enemies is a valid layout: the counters hold 0 and the list is empty.
TEST_F(LevelSetupTest, ALevelWithoutEnemiesStartsBothCountersAtZero) {
  StoryLayout layout;
  layout.enemies = 0;
  Play(layout);
  EXPECT_EQ(Controller().TotalEnemy, 0);
  EXPECT_EQ(Controller().TotalEnemyCount, 0);
  EXPECT_TRUE(Controller().LevelEnemies().empty());
}

TEST_F(LevelSetupTest, LookSensitivityIsTenTimesTheAimSetting) {
  // A missing setting behaves as 0.5, which times ten is 5.
  for (const auto& [stored, expected] : std::vector<std::pair<std::optional<float>, float>>{
           {std::nullopt, 5.0f}, {1.0f, 10.0f}, {0.3f, 3.0f}}) {
    LevelSession fresh;
    if (stored) fresh.store().SetFloat(StaticKey::AIMSensitivity, *stored);
    fresh.Play();
    EXPECT_FLOAT_EQ(fresh.Rig().look->lookSensitivity, expected);
  }
}

TEST_F(LevelSetupTest, SoundVolumeZeroMutesTheRigsActiveSourcesAndLeavesInactiveOnesAlone) {
  // Only 0 switches the sources off; 0.01, however quiet, leaves them on.
  for (const auto& [volume, enabled] : std::vector<std::pair<float, bool>>{{0.0f, false}, {0.01f, true}}) {
    SCOPED_TRACE(volume);
    LevelSession fresh;
    fresh.store().SetFloat(StaticKey::GlobalSoundsVolume, volume);
    fresh.Play();
    EXPECT_EQ(fresh.Find("/Player").Get<shooter::AudioSource>()->enabled(), enabled);
    EXPECT_EQ(fresh.Find("/Player/FPS Camera").Get<shooter::AudioSource>()->enabled(), enabled);
    // Slots 0 to 10, the grenade slot included.
    for (int i = 0; i < 11; ++i)
      EXPECT_EQ(fresh.Find("/Player/FPS Weapons/Weapon" + std::to_string(i)).Get<shooter::AudioSource>()->enabled(),
                enabled);
    // Inactive at set-up: as the template has it.
    EXPECT_TRUE(fresh.Find("/Player/FPS Camera/Flashlight").Get<shooter::AudioSource>()->enabled());
  }
}

TEST_F(LevelSetupTest, FirstFrameResetsTheLevelCountersHidesTheBannerAndPlaysTheStoryTrack) {
  // Left over from an earlier level; without the reset they would be counted again in this one.
  store().SetInt(StaticKey::LevelKillShot, 9);
  store().SetInt(StaticKey::LevelHeadShot, 4);
  Play();
  EXPECT_EQ(store().GetInt(StaticKey::LevelKillShot, -1), 0);
  EXPECT_EQ(store().GetInt(StaticKey::LevelHeadShot, -1), 0);
  EXPECT_EQ(store().GetInt(StaticKey::MiniMapSize, -1), 1);
  EXPECT_FALSE(platform_.network().BannerShown());
  EXPECT_FALSE(Controller().dontRunAd);
  const auto music = platform_.kit().PlayingMusic();
  // Must hold before back() is used, which is undefined on an empty list.
  ASSERT_FALSE(music.empty());
  EXPECT_FLOAT_EQ(music.back().volume, 0.3f);
  EXPECT_EQ(Controller().PlayerHealth.get(), &Find("/HUD/PlayerHealth/Health_inner"));
  EXPECT_EQ(Controller().HealthBtn.get(), &Find("/HUD/PlayerHealth/HealthBtn"));
  EXPECT_EQ(Controller().Arrow.get(), &Find("/HUD/PlayerHealth/Arrow"));
}

TEST_F(LevelSetupTest, AProfileFromALargerContentSetPlaysTheFirstLevelWithOneLogLine) {
  struct Case {
    int story;
    int level;
    int toPlay;
  };
  // In turn: a story that does not exist, a level beyond the last, a child that does not match its
  // index, and child 0, which is no level.
  for (const Case c : {Case{5, 0, 1}, Case{0, 9, 10}, Case{0, 1, 7}, Case{0, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.story << " " << c.level << " " << c.toPlay);
    LevelSession fresh;
    fresh.store().SetInt(StaticKey::LastStoryIndex, c.story);
    // The index is stored under the row's own story, even where that story is not in the content.
    fresh.store().SetInt(CompositeKey::LastLevelIndex(c.story), c.level);
    fresh.store().SetInt(StaticKey::LevelToPlay, c.toPlay);
    StoryLayout layout;
    layout.records = {{.title = "First", .primaryAmo = 11}, {}, {}};
    fresh.Play(layout);
    GameController& controller = fresh.Controller();
    EXPECT_EQ(controller.lastStoryIndex, 0);
    EXPECT_EQ(controller.lastLevelIndex, 0);
    EXPECT_EQ(controller.LevelToPlay, 1);
    EXPECT_TRUE(fresh.Find("/AllLevels/Level1").activeSelf());
    // 11 is the first record's ammunition, so the record was replaced along with the level.
    EXPECT_EQ(fresh.SlotAt(2).reserveAmmo, 11);
    EXPECT_EQ(fresh.LogCount("outside the content"), 1);
    fresh.Step(10);  // and nothing more is said while it plays
    // Counts every line naming the controller, so a different complaint during play would fail
    // too.
    EXPECT_EQ(fresh.LogCount("GameController"), 1);
    // The level text shows the first record's title and the enemy count of the default layout.
    EXPECT_EQ(fresh.TextOf(controller.levelText), "First : Kill 3 Enemey.");
  }
}

}  // namespace
